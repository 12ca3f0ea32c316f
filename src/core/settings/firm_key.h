#pragma once

#include <QString>

namespace quenley {

// Secrets that every user of a database must be able to read, such as the passwords of public mail accounts and the
// keys of outside services, are stored encrypted with the firm key: the setting "Messaging/AccountPasswordKey", 48
// Base64 characters that every client of one database shares. A client without one makes a random key and keeps it.
// The plain text is never logged or shown.

QString FirmKey();
/// Empty for an empty text.
QString EncryptFirmSecret(const QString& plain);
/// Empty for a value that does not decrypt with this client's key.
QString DecryptFirmSecret(const QString& stored);

} // namespace quenley
