#pragma once

#include <QString>

namespace quenley {

// How passwords are kept in the configuration files and in the database. Stored values depend on every detail: AES-256
// in CBC mode from a zero vector, the SHA-256 of the key text as the key, and the low byte of each character. A text
// with a character beyond U+00FF, which one byte cannot hold, is kept as UTF-8 after its byte-order mark instead, so
// that a Cyrillic or Lithuanian password comes back as it was typed while every other keeps its stored form.

QString EncryptAES256ToBase64(const QString& plainText, const QString& keyText);

/// Empty for a wrong key or damaged text.
QString DecryptAES256FromBase64(const QString& base64, const QString& keyText);

} // namespace quenley
