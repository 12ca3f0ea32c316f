/*
 * Encrypts and decrypts byte arrays and checks signatures through OpenSSL's EVP functions. Both
 * AES directions share one routine that reports failure as an empty optional: encryption turns it
 * into an Error, decryption hands it on to the caller. Signature checks feed the device to the
 * digest block by block, so a large file is not held in memory.
 */
#include "platform/system/crypto.h"

#include "platform/system/c_pointer.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QCoreApplication>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace quenley {

namespace {

struct Crypto
{
    Q_DECLARE_TR_FUNCTIONS(Crypto)
};

constexpr qsizetype kAesBlockSize = 16;
constexpr qsizetype kAesKeySize = 32;

enum class Direction { Decrypt, Encrypt };

const uchar* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uchar*>(bytes.constData());
}

std::optional<QByteArray> runAes(const QByteArray& input, const AesKey& key, Direction direction)
{
    // OpenSSL takes the key and the vector as bare pointers without lengths, so a shorter array
    // would be read past its end.
    if (key.key.size() != kAesKeySize || key.initializationVector.size() != kAesBlockSize)
        return std::nullopt;

    const CPointer<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> cipher(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes of input become 32, and
    // 16 become 32 as well.
    QByteArray output(input.size() + kAesBlockSize, Qt::Uninitialized);
    auto* const out = reinterpret_cast<uchar*>(output.data());
    int size = 0;
    int lastSize = 0;
    if (!EVP_CipherInit(cipher.get(), EVP_aes_256_cbc(), bytesOf(key.key), bytesOf(key.initializationVector),
                        direction == Direction::Encrypt) ||
        !EVP_CipherUpdate(cipher.get(), out, &size, bytesOf(input), int(input.size())) ||
        !EVP_CipherFinal(cipher.get(), out + size, &lastSize))
        return std::nullopt;
    return output.left(size + lastSize);
}

} // namespace

QByteArray aesEncrypt(const QByteArray& plain, const AesKey& key)
{
    if (const auto cipher = runAes(plain, key, Direction::Encrypt))
        return *cipher;
    throw Error(Crypto::tr("The data cannot be encrypted."));
}

std::optional<QByteArray> aesDecrypt(const QByteArray& cipher, const AesKey& key)
{
    return runAes(cipher, key, Direction::Decrypt);
}

bool verifySignature(QIODevice& data, const QByteArray& signature, const QByteArray& publicKeyPem)
{
    const CPointer<BIO, BIO_free> pem(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())));
    const CPointer<EVP_PKEY, EVP_PKEY_free> key(PEM_read_bio_PUBKEY(pem.get(), nullptr, nullptr, nullptr));
    const CPointer<EVP_MD_CTX, EVP_MD_CTX_free> check(EVP_MD_CTX_new());
    if (!key || EVP_DigestVerifyInit(check.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        throw Error(Crypto::tr("The publisher's key is not an RSA or EC public key in PEM form."));

    // Reading starts at the device's current position and leaves it at the end.
    readBlocks(data, [&](QByteArrayView block) { EVP_DigestVerifyUpdate(check.get(), block.data(), block.size()); });
    // The result is 1 for a match, 0 for a mismatch and possibly negative for other errors, so it
    // is compared with 1 rather than taken as a truth value.
    return EVP_DigestVerifyFinal(check.get(), bytesOf(signature), signature.size()) == 1;
}

bool verifyFileSignature(const QString& path, const QByteArray& signature, const QByteArray& publicKeyPem)
{
    QFile file(path);
    openForReading(file);
    return verifySignature(file, signature, publicKeyPem);
}

} // namespace quenley
