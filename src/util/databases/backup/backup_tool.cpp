#include "util/databases/backup/backup_tool.h"

#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "util/databases/backup/log_window.h"
#include "util/databases/dialogs/credential_prompt.h"
#include "util/procs/file_procs.h"

#include <QDateTime>
#include <QFileInfo>

namespace quenley {

namespace {

struct BackupTool
{
    Q_DECLARE_TR_FUNCTIONS(BackupTool)
};

constexpr auto kPageSize = "16384";

template <class Option>
QStringList SwitchesFor(QFlags<Option> options, std::initializer_list<std::pair<Option, const char*>> table)
{
    QStringList switches;
    for (const auto& [option, name] : table) {
        if (options.testFlag(option))
            switches << name;
    }
    return switches;
}

QString Operand(const QString& name)
{
    if (name.trimmed().isEmpty() || name.startsWith(u'-'))
        throw Error(BackupTool::tr("\"%1\" is not a valid file name.").arg(name));
    return name;
}

/// How the tool reaches the database and the backup file: by itself, or through the server's service manager.
struct TRoute
{
    QStringList Service;
    QString Database;
    QString File;
};

TRoute RouteFor(const TDatabaseItem& database, const QString& fileName, bool localBackup)
{
    // A standalone database has no server to ask. An absolute path cannot be taken for "stdout" or "stdin".
    if (localBackup || database.LocalConnection)
        return {{}, Operand(database.DatabaseString()), QFileInfo(Operand(fileName)).absoluteFilePath()};
    return {{"-service", database.ServerAndPort() + ":service_mgr"}, Operand(database.DatabaseName), Operand(fileName)};
}

/// Accounts keep their letter case, as at logon, which takes quotes. The administrator is known in any case.
QString ExactUserName(const QString& name)
{
    const bool needsQuotes = !name.isEmpty() && !name.startsWith(u'"') && name.toUpper() != "SYSDBA";
    return needsQuotes ? u'"' + QString(name).replace("\"", "\"\"") + u'"' : name;
}

/// The tool with its login, but no arguments yet.
Command PrepareTool(const TDatabaseItem& database)
{
    const QString tool = findProgram("gbak");
    if (tool.isEmpty())
        throw Error(BackupTool::tr("GBAK.EXE not found"));

    QMap<QString, QString> login;
    if (database.NoLogonDlg)
        login = database.Parameters;
    else if (TFDLogonLTDlg(login).exec() != QDialog::Accepted)
        throw Abort();

    Connection::prepareEnvironment();
    return {.program = tool,
            .environment = {{"ISC_USER", ExactUserName(login.value("user_name"))},
                            {"ISC_PASSWORD", login.value("password")}}};
}

bool RunWithLog(const Command& command, const QString& firstLine)
{
    TFDLogResult log;
    log.AppendString(firstLine);
    log.show();

    ProcessResult result;
    try {
        const WaitCursor wait;
        result = runProcess(command, [&](const QString& line) { log.AppendString(line); });
    } catch (const Error& error) {
        log.hide();
        showError(error.message());
        return false;
    }
    log.AppendString(result.succeeded() ? BackupTool::tr("Process completed.") : BackupTool::tr("Process failed."));
    log.hide();
    log.exec();
    return result.succeeded();
}

} // namespace

QStringList BackupArguments(const TDatabaseItem& database, const QString& fileName, TBackupOptions options,
                            bool verbose, bool localBackup)
{
    const TRoute route = RouteFor(database, fileName, localBackup);
    QStringList arguments{"-b"};
    // The one option that takes a switch away.
    arguments << SwitchesFor(options ^ boNonTransportable, {{boIgnoreChecksums, "-IG"},
                                                            {boIgnoreLimbo, "-L"},
                                                            {boMetadataOnly, "-M"},
                                                            {boNoGarbageCollection, "-G"},
                                                            {boOldDescriptions, "-OL"},
                                                            {boNonTransportable, "-T"},
                                                            {boConvertExternalTables, "-CO"}});
    if (verbose)
        arguments << "-V";
    return arguments << route.Service << route.Database << route.File;
}

QStringList RestoreArguments(const TDatabaseItem& database, const QString& fileName, TRestoreOptions options,
                             bool verbose, bool localBackup)
{
    const TRoute route = RouteFor(database, fileName, localBackup);
    QStringList arguments = options.testFlag(roReplace) ? QStringList{"-r", "o"} : QStringList{"-c"};
    arguments << SwitchesFor(options, {{roDeactivateIndexes, "-i"},
                                       {roNoValidityCheck, "-n"},
                                       {roOneRelationAtATime, "-o"},
                                       {roUseAllSpace, "-use_all_space"},
                                       {roMetadataOnly, "-m"}});
    if (verbose)
        arguments << "-V";
    return arguments << QStringList{"-p", kPageSize} << route.Service << route.File << route.Database;
}

bool TDatabaseItem::Backup(QString fileName, TBackupOptions options, bool verbose, bool localBackup) const
{
    Command command = PrepareTool(*this);
    if (fileName.isEmpty()) {
        fileName = askSaveFile({.title = tr("Choose file name to save DB backup"),
                                .filter = tr("Firebird backup (*.fbk)|*.fbk"),
                                .extension = "fbk"});
    }
    if (fileName.isEmpty())
        return false;
    if (!localBackup && !LocalConnection) {
        // The server writes the file on its own disk, where no name of ours can be swapped in.
        command.arguments = BackupArguments(*this, fileName, options, verbose, localBackup);
        return RunWithLog(command, tr("Creating backup..."));
    }
    // The tool writes its file in place, so a full disk or a killed run would leave the last good backup cut short.
    return replaceFileBy(Operand(fileName), [&](const QString& partial) {
        command.arguments = BackupArguments(*this, partial, options, verbose, localBackup);
        return RunWithLog(command, tr("Creating backup..."));
    });
}

bool TDatabaseItem::Restore(const QString& fileName, TRestoreOptions options, bool verbose, bool localBackup) const
{
    Command command = PrepareTool(*this);
    command.arguments = RestoreArguments(*this, fileName, options, verbose, localBackup);
    return RunWithLog(command, tr("Restoring backup..."));
}

bool TDatabaseItem::DefaultBackup() const
{
    // The server's paths may be of another system than ours.
    const QString fileStem = QFileInfo(QString(DatabaseName).replace(u'\\', u'/')).completeBaseName();
    const QString stem = DefaultBackupOptions.UseDBIDAsName && !DatabaseID.isEmpty() ? DatabaseID : fileStem;
    const QString name = safeFileName(stem + QDateTime::currentDateTime().toString("-yyyyMMdd-HHmmss") + ".fbk");
    return Backup(IncludeTrailingDelimiter(DefaultBackupOptions.BackupFolder) + name, {}, false,
                  DefaultBackupOptions.UseGbak);
}

} // namespace quenley
