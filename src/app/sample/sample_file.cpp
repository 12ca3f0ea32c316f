/*
 * Builds a database holding the sample firm, with a method package and an engagement file folder
 * beside it, both named after the database. WriteSampleCopy clears the previous set from the
 * user's data folder, then calls WriteSampleFile, which starts the program's framework on a new
 * empty database, fills it and exports from it. Scope guards stop the framework, restore the
 * shared program arguments and, on failure, delete what was written.
 */
#include "app/sample/sample_file.h"

#include "app/sample/sample_firm.h"
#include "app/startup/framework.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/archive/archive_writer.h"
#include "engagement/model/audit_data_method.h"
#include "methodology/model/root/audit_method.h"
#include "platform/data/connection.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "util/databases/database_item.h"
#include "util/procs/command_line.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace quenley {
namespace {

const char* const kSampleFileName = "Sample.fdb";

QString tr(const char* text)
{
    return QCoreApplication::translate("SampleFile", text);
}

} // namespace

QString SamplePackageOf(const QString& fileName)
{
    const QFileInfo file(fileName);
    // Only the last extension is replaced: "Harlow.2025.fdb" gives "Harlow.2025.brm".
    return file.absolutePath() + '/' + file.completeBaseName() + ".brm";
}

QString SampleEngagementFileOf(const QString& fileName)
{
    const QFileInfo file(fileName);
    return file.absolutePath() + '/' + file.completeBaseName() + " engagement file";
}

void WriteSampleFile(const QString& fileName)
{
    const QFileInfo file(fileName);
    const QString package = SamplePackageOf(fileName);
    const QString engagementFile = SampleEngagementFileOf(fileName);
    // This must come before the guard below, which deletes these same three names and would
    // otherwise take files that were there before the call.
    for (const QString& name : {file.absoluteFilePath(), package, engagementFile}) {
        if (QFileInfo::exists(name))
            throw Error(tr("%1 exists already.").arg(name));
    }
    makeFolder(file.absolutePath());
    if (!TDatabaseItem().CreateLocalDatabaseFromFDB(file.absoluteFilePath()))
        throw Error(tr("The empty database is missing from the installation."));
    // Declared outside the inner block, so on an exception it runs after the framework has been
    // stopped.
    auto removeFiles = qScopeGuard([&] {
        QFile::remove(file.absoluteFilePath());
        QFile::remove(package);
        QDir(engagementFile).removeRecursively();
    });

    // The file is written at one go and thrown away when that fails, so it needs no flush after each of its many
    // commits; once written it keeps forced writes, as every user's database does.
    const ConnectionOptions administrator{.database = file.absoluteFilePath(), .user = "SYSDBA"};
    Connection(administrator).setForcedWrites(false);
    {
        // The program logs on to the new file as it would to one named on its command line.
        QStringList& arguments = ProgramArguments();
        // A copy, since the next line overwrites the shared list that `arguments` refers to.
        const QStringList given = arguments;
        arguments = {given.value(0), "--embdb=" + file.absoluteFilePath()};
        // Set before the start, so that a failure of StartAudit still stops what StartVel began.
        const auto stop = qScopeGuard([&] {
            TFramework::StopAudit();
            TFramework::StopVel();
            arguments = given;
        });
        if (!TFramework::StartVel() || !TFramework::StartAudit())
            throw Abort();
        // No passwords are passed: addAccounts demands them only for a connection to a server.
        const SampleFirm firm = writeSampleFirm(VelDM->cnVel, {}, SampleScope::WholeYear, SampleYearsForToday());
        TAuditStructMethods::GetMethod(firm.method)->ExportMethod(package);
        auto& engagement = dynamic_cast<TAuditDataMethod&>(AuditApp->Audits().OpenAudit(firm.engagement));
        // Problems reported here are logged and do not undo the file; only an exception does.
        for (const QString& problem : WriteAuditArchive(engagement, {.Folder = engagementFile}, nullptr))
            qWarning().noquote() << problem;
    }
    // Comes before the dismissal, so a failure here still removes everything.
    Connection(administrator).setForcedWrites(true);
    removeFiles.dismiss();
}

QString WriteSampleCopy()
{
    const QString fileName = productFolder(StandardFolder::UserData) + '/' + kSampleFileName;
    // WriteSampleFile throws if any of the three names exists, so all must go first; the
    // engagement file is a folder and is removed separately below.
    for (const QString& name : {fileName, SamplePackageOf(fileName)}) {
        QFile old(name);
        if (old.exists() && !old.remove())
            throw Error(tr("Cannot delete %1: %2").arg(name, old.errorString()));
    }
    const QString engagementFile = SampleEngagementFileOf(fileName);
    if (QFileInfo::exists(engagementFile) && !QDir(engagementFile).removeRecursively())
        throw Error(tr("Cannot delete %1.").arg(engagementFile));
    WriteSampleFile(fileName);
    return fileName;
}

} // namespace quenley
