#include "util/procs/string_cipher.h"

#include "platform/system/crypto.h"

#include <QCryptographicHash>

namespace quenley {

namespace {

QByteArray LowBytes(const QString& text)
{
    QByteArray bytes;
    for (const QChar character : text)
        bytes += char(character.cell());
    return bytes;
}

AesKey SymmetricKeyFromText(const QString& keyText)
{
    return {QCryptographicHash::hash(LowBytes(keyText), QCryptographicHash::Sha256), QByteArray(16, '\0')};
}

} // namespace

QString EncryptAES256ToBase64(const QString& plainText, const QString& keyText)
{
    return QString::fromLatin1(aesEncrypt(LowBytes(plainText), SymmetricKeyFromText(keyText)).toBase64());
}

QString DecryptAES256FromBase64(const QString& base64, const QString& keyText)
{
    const auto plain = aesDecrypt(QByteArray::fromBase64(base64.toLatin1()), SymmetricKeyFromText(keyText));
    return QString::fromLatin1(plain.value_or(QByteArray()));
}

} // namespace quenley
