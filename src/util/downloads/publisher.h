#pragma once

#include <QCoreApplication>
#include <QUrl>

namespace quenley {

/// The publisher's servers and key. None is built in: they are this computer's settings, in the group [Services].
///
/// Whatever is downloaded to be run comes with a detached signature, made with `openssl dgst -sha256 -sign`, at its
/// own address followed by ".sig". Nothing is started before that signature verifies against the publisher's key.
class TPublisher
{
    Q_DECLARE_TR_FUNCTIONS(TPublisher)

public:
    static constexpr auto DownloadServerKey = "Services/DownloadServer";
    /// The path of a PEM file with the public key.
    static constexpr auto PublicKeyFileKey = "Services/PublisherKeyFile";
    static constexpr auto WebSiteKey = "Services/WebSite";
    static constexpr auto EmailKey = "Services/Email";
    static constexpr auto PhoneKey = "Services/Phone";
    /// An address with "{page}" in place of the topic.
    static constexpr auto OnlineHelpKey = "Services/OnlineHelp";

    static constexpr auto SignatureSuffix = ".sig";

    /// These raise an error that names the setting when it is missing.
    static QUrl DownloadAddress(const QString& path);
    static QByteArray PublicKey();

    static bool IsSigned(const QString& fileName, const QByteArray& signature);
    /// By the signature kept beside the file. A file that fails is deleted.
    static bool KeepIfSigned(const QString& fileName);

    /// Fetches a file of the download server with its signature; see DownloadToStream. Check it before use.
    static void Download(const QString& path, const QString& fileName, const QByteArray& userAgent = "Quenley");

    /// Where installers are put. It is the user's own, since the program's folder seldom can be written.
    static QString InstallerFolder();
    /// Starts a file whose signature has been checked. False when it cannot be run.
    static bool Start(const QString& fileName, const QStringList& arguments = {});
    /// Checks the installer as KeepIfSigned does, tells the user to close the program, and starts it, or raises an
    /// error.
    static void StartInstaller(const QString& fileName);
};

} // namespace quenley
