/*
 * Encrypts text to Base64 and back. The text becomes bytes in one of two forms, and the mark at
 * the front tells PlainText which one to undo.
 */
#include "util/procs/string_cipher.h"

#include "platform/system/crypto.h"

#include <QCryptographicHash>

namespace quenley {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Key text takes this path whatever its characters are, and must go on doing so, or stored values
// could no longer be read.
QByteArray LowBytes(const QString& text)
{
    QByteArray bytes;
    for (const QChar character : text)
        bytes += char(character.cell());
    return bytes;
}

bool FitsLowBytes(const QString& text)
{
    return std::ranges::all_of(text, [](QChar character) { return character.unicode() <= 0xFF; });
}

QByteArray PlainBytes(const QString& text)
{
    return FitsLowBytes(text) ? LowBytes(text) : kUtf8Mark + text.toUtf8();
}

QString PlainText(const QByteArray& bytes)
{
    return bytes.startsWith(kUtf8Mark) ? QString::fromUtf8(bytes.mid(3)) : QString::fromLatin1(bytes);
}

AesKey SymmetricKeyFromText(const QString& keyText)
{
    return {QCryptographicHash::hash(LowBytes(keyText), QCryptographicHash::Sha256), QByteArray(16, '\0')};
}

} // namespace

QString EncryptAES256ToBase64(const QString& plainText, const QString& keyText)
{
    return QString::fromLatin1(aesEncrypt(PlainBytes(plainText), SymmetricKeyFromText(keyText)).toBase64());
}

QString DecryptAES256FromBase64(const QString& base64, const QString& keyText)
{
    const auto plain = aesDecrypt(QByteArray::fromBase64(base64.toLatin1()), SymmetricKeyFromText(keyText));
    // A failed decryption becomes an empty text, which the caller cannot tell from an encrypted
    // empty one.
    return PlainText(plain.value_or(QByteArray()));
}

} // namespace quenley
