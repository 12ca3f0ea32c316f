#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

// Ciphers and signatures. For plain digests and HMAC, QCryptographicHash and QMessageAuthenticationCode serve.

namespace quenley {

/// A key for AES-256 in CBC mode with PKCS #7 padding.
struct AesKey
{
    QByteArray key;                  ///< 32 bytes.
    QByteArray initializationVector; ///< 16 bytes.
};

QByteArray aesEncrypt(const QByteArray& plain, const AesKey& key);
/// Nothing when the data is damaged or was not made with this key, as far as the padding can tell.
std::optional<QByteArray> aesDecrypt(const QByteArray& cipher, const AesKey& key);

/// Whether `signature` was made over the SHA-256 digest of the rest of `data` with the RSA or EC key whose public half
/// is given, as `openssl dgst -sha256 -sign` makes it. Throws when the key is not a public key in PEM form.
bool verifySignature(QIODevice& data, const QByteArray& signature, const QByteArray& publicKeyPem);
bool verifyFileSignature(const QString& path, const QByteArray& signature, const QByteArray& publicKeyPem);

} // namespace quenley
