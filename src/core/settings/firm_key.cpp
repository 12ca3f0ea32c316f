/*
 * Encrypts and decrypts shared secrets with a key from the settings, which is made on first use.
 */
#include "core/settings/firm_key.h"

#include "util/procs/string_cipher.h"

#include <QRandomGenerator>
#include <QSettings>

namespace quenley {
namespace {

constexpr const char* kFirmKeySetting = "Messaging/AccountPasswordKey";
constexpr int kKeyBytes = 36; // 48 Base64 characters

} // namespace

QString FirmKey()
{
    QSettings settings;
    QByteArray stored = settings.value(kFirmKeySetting).toString().toLatin1();
    // Covers a missing setting as well as text that decodes to no bytes.
    if (QByteArray::fromBase64(stored).isEmpty()) {
        QByteArray random(kKeyBytes, Qt::Uninitialized);
        // Fills whole 32-bit words, 36 / 4 = 9 of them, so kKeyBytes must stay a multiple of 4.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), kKeyBytes / 4);
        stored = random.toBase64();
        settings.setValue(kFirmKeySetting, QString::fromLatin1(stored));
    }
    // Latin-1 turns each byte into exactly one character, so no key byte is lost.
    return QString::fromLatin1(QByteArray::fromBase64(stored));
}

QString EncryptFirmSecret(const QString& plain)
{
    return plain.isEmpty() ? QString() : EncryptAES256ToBase64(plain, FirmKey());
}

QString DecryptFirmSecret(const QString& stored)
{
    return stored.isEmpty() ? QString() : DecryptAES256FromBase64(stored, FirmKey());
}

} // namespace quenley
