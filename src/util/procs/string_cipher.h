#pragma once

#include <QString>

namespace quenley {

// How passwords are kept in the configuration files and in the database. Stored values depend on every detail: AES-256
// in CBC mode from a zero vector, the SHA-256 of the key text as the key, and only the low byte of each character.

QString EncryptAES256ToBase64(const QString& plainText, const QString& keyText);

/// Empty for a wrong key or damaged text.
QString DecryptAES256FromBase64(const QString& base64, const QString& keyText);

} // namespace quenley
