/*
 * Passes the program's installer between the database table CORE_UPDATES and a workstation, in
 * either direction and only after the user agrees. When the database is ahead, the stored
 * installer is written to a local file and started, or the search for an update is left to the
 * update service. When the stored installer is behind, a file that the user picks replaces it. The
 * signature travels with the installer both ways, as a second file named after it with a suffix.
 * The state is held by reference and has to outlive this object.
 */
#include "core/updates/stored_installer.h"

#include "core/services/app_update.h"
#include "core/services/vel_services.h"
#include "core/updates/update_package.h"
#include "platform/data/connection.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "util/downloads/publisher.h"
#include "util/procs/versions.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quenley {
namespace {

const Sql kInstaller{"select FILE_DATA, FILE_SIGNATURE from CORE_UPDATES where FILE_NAME = :FILE_NAME"};
// Changes an existing row only; OfferUpload() goes on only when the database has a version
// recorded for its installer.
const Sql kStoreInstaller{"update CORE_UPDATES set FILE_VERSION = :FILE_VERSION, FILE_DATA = :FILE_DATA,"
                          " FILE_SIGNATURE = :FILE_SIGNATURE where FILE_NAME = :FILE_NAME"};

QString InstallerPath(const QString& version)
{
    return TPublisher::InstallerFolder() + "/QuenleyUpdate-" + version + ".exe";
}

/// The text comes from the database and goes into a file name.
bool IsVersionNumber(const QString& text)
{
    // The anchors \A and \z take in the whole text, a final line break included, so "4.2.0" passes
    // while "4..2", "../4" and an empty text do not.
    return QRegularExpression(R"(\A[0-9]+(\.[0-9]+)*\z)").match(text).hasMatch();
}

} // namespace

void TStoredInstaller::OfferUpdate()
{
    const QString situation =
        tr("The database version is newer than supported.\n Database version: %1   Application version: %2")
            .arg(FState.Version, ApplicationVersionText());
    // The stored installer is offered only when its version is the database's to the letter; "4.2"
    // beside "4.2.0" leads to the search instead. FetchAndStart() relies on the check of the
    // number made here when it builds the file name.
    if (FState.InstallerVersion == FState.Version && IsVersionNumber(FState.InstallerVersion)) {
        if (confirm(situation + "\n\n" + tr("Download the update from the database server?")))
            FetchAndStart();
    } else if (confirm(situation + "\n\n" + tr("Search for appropriate update?"))) {
        VelServices->Get<IVelUpdate>().UpdateVersion(FState.Version);
    }
}

void TStoredInstaller::OfferUpload()
{
    // The comparison is positive when its second version is the later one: a stored 4.1.0 under a
    // program 4.2.0 goes on to the question, an equal or later one returns.
    if (FState.InstallerVersion.isEmpty() ||
        CompareVersionStrings(FState.InstallerVersion, ApplicationVersionText()) <= 0)
        return;
    if (!confirm(tr("Update file on the database server is old. Upload new file?")))
        return;
    const QString fileName = askOpenFile({.fileName = InstallerPath(ApplicationVersionText())});
    if (!fileName.isEmpty())
        Upload(fileName);
}

void TStoredInstaller::FetchAndStart()
{
    const QString path = InstallerPath(FState.InstallerVersion);
    {
        const WaitCursor waiting;
        Transaction reading(FConnection, Transaction::ReadOnly);
        Query installer = reading.query(kInstaller, {{"FILE_NAME", kProductModule}});
        if (!installer.next())
            return;
        // Both files are written while the query still stands on its row, and the transaction and
        // the wait cursor end with this block, before the installer starts.
        replaceFile(path, [&](QIODevice& file) { installer.readBlob("FILE_DATA", file); });
        replaceFile(path + TPublisher::SignatureSuffix, installer["FILE_SIGNATURE"].toBytes());
    }
    TPublisher::StartInstaller(path);
}

void TStoredInstaller::Upload(const QString& fileName)
{
    // Only the file's own name is searched, so numbers in its folder do not count. This version
    // goes into FILE_VERSION, whatever the file itself holds.
    const auto version = QRegularExpression(R"([0-9]+\.[0-9]+\.[0-9]+)").match(QFileInfo(fileName).fileName());
    if (!version.hasMatch())
        throw Error(tr("The name of the update file does not tell its version."));

    const WaitCursor waiting;
    QFile file(fileName);
    openForReading(file);
    Transaction writing(FConnection, Transaction::AutoCommit);
    // One statement replaces version, data and signature, so they stay a set. The signature file
    // has to lie beside the chosen installer.
    Query(writing, kStoreInstaller)
        .setStream("FILE_DATA", file)
        .execute({{"FILE_NAME", kProductModule},
                  {"FILE_VERSION", version.captured()},
                  {"FILE_SIGNATURE", readFile(fileName + TPublisher::SignatureSuffix)}});
}

} // namespace quenley
