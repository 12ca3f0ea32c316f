/*
 * Writes one engagement to raw files in a package folder and installs such a folder on a copy,
 * sharing one base path that every file name is appended to. Export checks the folder, writes the
 * engagement's own rows, lets each registered family write its files, and ends with the folder
 * keys. Installation takes two calls: ImportEngagementRows first, then ImportEngagementData for
 * the families.
 */
#include "engagement/offline/raw/offline_raw_files.h"

#include "core/database/raw_sections.h"
#include "core/modules/engagement_manager.h"
#include "engagement/offline/raw/engagement_rows.h"
#include "engagement/offline/raw/working_papers.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quenley {
namespace {

QString Tr(const char* text)
{
    // Translations are looked up under this fixed context, so changing the string loses them.
    return QCoreApplication::translate("TAuditDataOfflineRawFiles", text);
}

/// The engagement's folder of the package, which must be there.
QString FolderOf(const QString& folder)
{
    // A plain file of that name fails too, as QDir::exists holds only for directories.
    if (!QDir(folder).exists())
        throw Error(Tr("The folder %1 is missing.").arg(folder));
    // absolutePath ends without a slash, so one is added: "/data/p" becomes "/data/p/" and later
    // "/data/p/Engagement".
    return QDir(folder).absolutePath() + "/";
}

/// The folder that a copy installs from came from outside: a link in it could make the installation read what lies
/// elsewhere, and a pipe keep it waiting, so such a folder is refused before anything is read.
QString InstalledFolderOf(const QString& folder)
{
    const QString base = FolderOf(folder);
    // Without QDir::System, pipes and broken links would be left out of the listing and pass
    // unnoticed.
    for (const QFileInfo& entry : QDir(base).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (entry.isSymLink() || (!entry.isFile() && !entry.isDir()))
            throw Error(Tr("%1 is not a file of the package: it leads out of its folder.").arg(entry.fileName()));
    return base;
}

} // namespace

void TAuditDataOfflineRawFiles::ExportEngagement(Transaction& read, qint64 auditID, const QString& folder,
                                                 const TOfflineDataProgress& progress)
{
    const QString base = FolderOf(folder);
    ExportEngagementDataToRawFile(read, auditID, base + "Engagement");
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(auditID);
    ForEachFamilyByPart(RawFileFamilies(), progress,
                        [&](const TRawFileFamily& family) { family.Export(engagement, read, family.BaseIn(base)); });
    WriteFolderKeys(read, base + "Engagement");
}

void TAuditDataOfflineRawFiles::ImportEngagementRows(Transaction& write, qint64 auditID, const QString& folder)
{
    // Each import call checks the folder itself, relying on no earlier check.
    ImportEngagementDataFromRawFile(write, auditID, InstalledFolderOf(folder) + "Engagement");
}

void TAuditDataOfflineRawFiles::ImportEngagementData(Transaction& write, qint64 auditID, const QString& folder,
                                                     const TOfflineDataProgress& progress)
{
    const QString base = InstalledFolderOf(folder);
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(auditID);
    InstallWholeEngagement(write, auditID, [&] {
        ForEachFamilyByPart(RawFileFamilies(), progress, [&](const TRawFileFamily& family) {
            // A family may leave Import unset, and is then passed over.
            if (family.Import)
                family.Import(engagement, write, family.BaseIn(base));
        });
    });
}

void RegisterOfflineRawFiles()
{
    RegisterModule<IAuditDataOfflineRawFiles, TAuditDataOfflineRawFiles>();
    RegisterWorkingPaperRawFiles();
    // These families carry a copy's later changes back, through ExportOffline and the ImportNew,
    // ImportUpdated and ImportDeleted steps.
    RegisterWorkingPaperChanges();
}

} // namespace quenley
