#include "util/downloads/publisher.h"

#include "platform/system/crypto.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "platform/widgets/messages.h"
#include "util/downloads/download.h"

#include <QFileInfo>
#include <QSettings>

namespace quenley {

namespace {

QString RequiredSetting(const char* key, const QString& whenMissing)
{
    const QSettings settings;
    const QString value = settings.value(key).toString();
    if (value.isEmpty())
        throw Error(whenMissing + '\n' + TPublisher::tr("Set %1 in %2.").arg(key, settings.fileName()));
    return value;
}

} // namespace

QUrl TPublisher::DownloadAddress(const QString& path)
{
    QString server = RequiredSetting(DownloadServerKey, tr("The address of the download server is not set."));
    if (server.endsWith('/'))
        server.chop(1);
    return QUrl(server + path);
}

QByteArray TPublisher::PublicKey()
{
    return readFile(
        RequiredSetting(PublicKeyFileKey, tr("The publisher's key is not set, so no download can be trusted.")));
}

bool TPublisher::IsSigned(const QString& fileName, const QByteArray& signature)
{
    return verifyFileSignature(fileName, signature, PublicKey());
}

bool TPublisher::KeepIfSigned(const QString& fileName)
{
    const QString signatureFile = fileName + SignatureSuffix;
    if (QFile::exists(fileName) && QFile::exists(signatureFile) && IsSigned(fileName, readFile(signatureFile)))
        return true;
    QFile::remove(fileName);
    QFile::remove(signatureFile);
    return false;
}

void TPublisher::Download(const QString& path, const QString& fileName, const QByteArray& userAgent)
{
    // A signature is some hundred bytes, whatever it signs.
    constexpr qint64 kSignatureLimit = 64 * 1024;
    for (const auto& [suffix, limit] : {std::pair{QString(SignatureSuffix), kSignatureLimit}, {"", kNoDownloadLimit}}) {
        const QUrl address = DownloadAddress(path + suffix);
        replaceFile(fileName + suffix, [&](QIODevice& target) {
            DownloadToStream(address, target, QFileInfo(fileName).fileName(), limit, userAgent);
        });
    }
}

QString TPublisher::InstallerFolder()
{
    return makeFolder(productFolder(StandardFolder::UserData) + "/Updates");
}

bool TPublisher::Start(const QString& fileName, const QStringList& arguments)
{
    return QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
           startDetached({.program = fileName, .arguments = arguments, .workingFolder = programFolder()});
}

void TPublisher::StartInstaller(const QString& fileName)
{
    const QString failure = tr("Unable to open the update file.");
    if (!KeepIfSigned(fileName))
        throw Error(failure);
    showInformation(tr("Close the application to proceed with the update."));
    if (!Start(fileName, {"--UPDATE-CURRENT"}))
        throw Error(failure);
}

} // namespace quenley
