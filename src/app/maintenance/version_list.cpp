/*
 * Fetches the list of released versions, picks the newest and installs a chosen one.
 * RefreshVersions fills a map sorted by version, and CheckForAvailableVersion only reads that map,
 * so a refresh has to come first. Install is static and does not consult the map, so its caller
 * decides which version is acceptable.
 */
#include "app/maintenance/version_list.h"

#include "platform/data/data_set.h"
#include "platform/data/table_file.h"
#include "platform/system/error.h"
#include "util/downloads/download.h"
#include "util/downloads/publisher.h"
#include "util/procs/versions.h"

#include <QBuffer>

namespace quenley {

namespace {

// File names are appended directly, so the closing slash must stay.
const QString kUpdatesFolder = "/Quenley/updates/";
/// The list is held in memory. A row for each release is a few hundred bytes.
constexpr qint64 kVersionListLimit = 1024 * 1024;

/// Puts `message` in front of whatever stops the work, except the user's cancelling it.
void Explained(const QString& message, const std::function<void()>& work)
{
    try {
        work();
    } catch (const Abort&) {
        // Caught ahead of Error, so a cancellation travels on unchanged, without a failure
        // message.
        throw;
    } catch (const Error&) {
        // The original error stays nested inside the new one, so its details are not lost.
        // Exceptions of other types pass through unwrapped.
        std::throw_with_nested(Error(message));
    }
}

} // namespace

void TVelUpdateDM::RefreshVersions()
{
    const QUrl address = TPublisher::DownloadAddress(kUpdatesFolder + "versions.free.xml");
    // Emptied before the download, so after a failed one CheckForAvailableVersion reports nothing
    // instead of an outdated release.
    FChangesURLs.clear();
    Explained(tr("Unable to check for update."), [&] {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        // The limit of 1,048,576 bytes bounds what the buffer may take up in memory.
        DownloadToStream(address, file, address.toDisplayString(), kVersionListLimit);
        DataSet versions;
        fromTableXml(versions, file.data());
        for (const Row& row : versions.rows()) {
            const QVersionNumber version(row["MAJOR_VERSION"].toInt(), row["MINOR_VERSION"].toInt(),
                                         row["RELEASE_VERSION"].toInt());
            // If two rows carry the same version, the later row's URL replaces the earlier one.
            FChangesURLs[version] = row["CHANGES_URL"].toString();
        }
    });
}

std::optional<TVelUpdateDM::TRelease> TVelUpdateDM::CheckForAvailableVersion() const
{
    // The empty test must come first, because lastKey() may not be called on an empty map. Keys
    // compare by number, so 3.10.0 ranks above 3.9.0; an equal version counts as no update.
    if (FChangesURLs.isEmpty() || FChangesURLs.lastKey() <= QVersionNumber::fromString(ApplicationVersionText()))
        return std::nullopt;
    return TRelease{FChangesURLs.lastKey(), FChangesURLs.last()};
}

void TVelUpdateDM::Install(const QVersionNumber& version)
{
    TPublisher::PublicKey(); // Without it the download would be in vain.
    // Version 3.2.0 gives QuenleyUpdate-Win64-3.2.0.exe, the name used both on the server and in
    // the local folder.
    const QString name = QString("QuenleyUpdate-Win64-%1.exe").arg(version.toString());
    const QString installer = TPublisher::InstallerFolder() + '/' + name;
    Explained(tr("Unable to open the update file."), [&] { TPublisher::Download(kUpdatesFolder + name, installer); });
    // Reached only if the download returned normally. It stands outside Explained, so a failure to
    // start keeps its own message.
    TPublisher::StartInstaller(installer);
}

} // namespace quenley
