#include "platform/system/crypto.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/process.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(Signatures, OnlyThePublishersSignatureOfTheVeryFileVerifies)
{
    const QTemporaryDir folder;
    const auto openssl = [&](const QString& arguments) {
        ASSERT_TRUE(
            runProcess({.program = "openssl", .arguments = arguments.split(u' '), .workingFolder = folder.path()})
                .succeeded());
    };
    const auto verifies = [&](const QString& signature, const QString& key) {
        return verifyFileSignature(folder.filePath("setup"), readFile(folder.filePath(signature)),
                                   readFile(folder.filePath(key)));
    };
    replaceFile(folder.filePath("setup"), QByteArray(200'000, 'x'));
    openssl("genpkey -algorithm RSA -out publisher");
    openssl("genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out stranger");
    for (const QString signer : {"publisher", "stranger"}) {
        openssl(QString("pkey -in %1 -pubout -out %1.pem").arg(signer));
        openssl(QString("dgst -sha256 -sign %1 -out %1.sig setup").arg(signer));
        EXPECT_TRUE(verifies(signer + ".sig", signer + ".pem"));
    }
    EXPECT_FALSE(verifies("stranger.sig", "publisher.pem"));
    EXPECT_FALSE(verifies("publisher.sig", "stranger.pem"));
    EXPECT_THROW(verifies("publisher.sig", "setup"), Error);

    replaceFile(folder.filePath("setup"), QByteArray(199'999, 'x') + 'y');
    EXPECT_FALSE(verifies("publisher.sig", "publisher.pem"));
}

} // namespace
} // namespace quenley::test
