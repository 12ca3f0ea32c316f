#include "util/databases/backup/backup_tool.h"

#include "platform/data/engine_backup.h"
#include "platform/data/errors.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "util/databases/backup/log_window.h"
#include "util/databases/dialogs/credential_prompt.h"
#include "util/procs/file_procs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QLockFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace quenley {

namespace {

struct BackupTool
{
    Q_DECLARE_TR_FUNCTIONS(BackupTool)
};

constexpr auto kPageSize = "16384";

const Sql kOtherAttachments{"select count(*) from MON$ATTACHMENTS"
                            " where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0"};
// The file on the server's disk, which an alias stands for.
const Sql kDatabaseFile{"select MON$DATABASE_NAME from MON$DATABASE"};
// The tool restores a database shut down for all but itself, and brings it online only at its end.
const Sql kShutdownMode{"select MON$SHUTDOWN_MODE from MON$DATABASE"};
// The topics of the backup and restore dialogs, which the log of each run follows.
constexpr int kBackupHelp = 9103;
constexpr int kRestoreHelp = 9104;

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
    QStringList Role;
    QStringList Service;
    QString Database;
    QString File;
};

TRoute RouteFor(const TDatabaseItem& database, const QString& fileName, bool localBackup)
{
    // An administrator's powers come with this role, as at logon, so that a second administrator backs up and
    // restores too; the server ignores it for everybody else. A standalone database has no server to ask.
    const QStringList role = database.LocalConnection ? QStringList() : QStringList{"-role", "RDB$ADMIN"};
    // An absolute path cannot be taken for "stdout" or "stdin".
    if (localBackup || database.LocalConnection)
        return {role, {}, Operand(database.DatabaseString()), QFileInfo(Operand(fileName)).absoluteFilePath()};
    return {role,
            {"-service", database.ServerAndPort() + ":service_mgr"},
            Operand(database.DatabaseName),
            Operand(fileName)};
}

/// Accounts keep their letter case, as at logon, which takes quotes. The administrator is known in any case.
QString ExactUserName(const QString& name)
{
    const bool needsQuotes = !name.isEmpty() && !name.startsWith(u'"') && name.toUpper() != "SYSDBA";
    return needsQuotes ? u'"' + QString(name).replace("\"", "\"\"") + u'"' : name;
}

/// The entry's own login, or the one the user gives. Throws Abort when the user cancels.
QMap<QString, QString> LoginFor(const TDatabaseItem& database)
{
    QMap<QString, QString> login;
    if (database.NoLogonDlg)
        login = database.Parameters;
    else if (TFDLogonLTDlg(login).exec() != QDialog::Accepted)
        throw Abort();
    return login;
}

/// The tool with its login, but no arguments yet.
Command PrepareTool(const TDatabaseItem& database, QMap<QString, QString>* given = nullptr)
{
    const QString tool = findProgram("gbak");
    if (tool.isEmpty())
        throw Error(BackupTool::tr("GBAK.EXE not found"));

    const QMap<QString, QString> login = LoginFor(database);
    if (given)
        *given = login;
    Connection::prepareEnvironment();
    return {.program = tool,
            .environment = {{"ISC_USER", ExactUserName(login.value("user_name"))},
                            {"ISC_PASSWORD", login.value("password")}}};
}

/// Shuts the entry's database on the server for everybody, the administrator too, once nobody is attached, and
/// refuses while anybody is; or opens it again to all. Whether the server did so.
bool ShutDown(const TDatabaseItem& database, const QMap<QString, QString>& login, bool shut)
{
    const QString tool = findProgram("gfix");
    if (tool.isEmpty())
        return false;
    QStringList arguments = shut ? QStringList{"-shut", "full", "-attach", "0"} : QStringList{"-online", "normal"};
    if (!database.LocalConnection)
        arguments << "-role"
                  << "RDB$ADMIN";
    arguments << Operand(database.DatabaseString());
    try {
        return runProcess({.program = tool,
                           .arguments = arguments,
                           .environment = {{"ISC_USER", ExactUserName(login.value("user_name"))},
                                           {"ISC_PASSWORD", login.value("password")}}})
            .succeeded();
    } catch (const Error&) {
        return false;
    }
}

/// The one name of the trial database beside a database on another computer's server.
constexpr auto kTrialSuffix = ".restore.partial";

QString TrialNameBeside(const QString& file)
{
    return file + kTrialSuffix;
}

/// Whether a server's database is named by its file, not by an alias.
bool NamesItsFile(const QString& database)
{
    return database.contains(u'/') || database.contains(u'\\');
}

/// Where this computer keeps the file that an alias of a server stands for.
QString AliasFileKey(const ConnectionOptions& database)
{
    // An entry may give the port after the server's name, as the server's own tools write it.
    const QString server = database.port ? QString("%1/%2").arg(database.host).arg(database.port) : database.host;
    const QString alias = server.toLower() + u':' + database.database;
    return "Databases/FilesOfAliases/" + QString::fromLatin1(QUrl::toPercentEncoding(alias));
}

void RememberFileOfAlias(const ConnectionOptions& database, const QString& file)
{
    if (!database.isEmbedded() && !NamesItsFile(database.database) && NamesItsFile(file) &&
        QSettings().value(AliasFileKey(database)).toString() != file)
        QSettings().setValue(AliasFileKey(database), file);
}

bool IsThisComputer(const QString& host)
{
    if (host.isEmpty())
        return false;
    if (host.compare("localhost", Qt::CaseInsensitive) == 0 || host.compare(computerName(), Qt::CaseInsensitive) == 0)
        return true;
    QList<QHostAddress> addresses{QHostAddress(host)};
    if (addresses.front().isNull())
        addresses = QHostInfo::fromName(host).addresses();
    const QList<QHostAddress> ours = QNetworkInterface::allAddresses();
    return !addresses.isEmpty() && std::ranges::all_of(addresses, [&](const QHostAddress& address) {
        return address.isLoopback() || ours.contains(address);
    });
}

/// The server writes its backup in place. Here it writes a new file beside the last backup, which this program puts
/// in the last one's place only when the server reports the new one whole, so that a failed run loses nothing.
bool ReplaceThroughServer(const QString& target, const std::function<bool(const QString& partial)>& write)
{
    const QString partial = partialNameBeside(target);
    bool written = false;
    const auto cleanUp = qScopeGuard([&] {
        if (!written)
            QFile::remove(partial);
    });
    if (!write(partial))
        return false;
    written = true;
    if (!QFileInfo(partial).isFile()) {
        showWarning(BackupTool::tr("The database server reports the backup made, but \"%1\" cannot be found on this "
                                   "computer: it is on the server's own disk. \"%2\" was left as it was.")
                        .arg(partial, target));
        return true;
    }
    if (const QString failure = moveIntoPlace(partial, target); !failure.isEmpty()) {
        showWarning(BackupTool::tr("The backup is whole in \"%1\", but it cannot take the place of \"%2\": %3. "
                                   "\"%2\" was left as it was.")
                        .arg(partial, target, failure));
    }
    return true;
}

/// Where each backup writing a new file on this computer's disk notes that file while it runs, for the start after a
/// program killed under it: a backup named outside the entry's backup folder is found by no other means.
QString BackupsUnderWayFolder()
{
    return productFolder(StandardFolder::UserData) + "/Backups under way";
}

/// The note of a backup under way: the path of its new file, beside a lock that this program holds for as long as the
/// run lasts and that the system frees when the program dies, which tells a run going on from one cut off.
class TBackupUnderWay
{
public:
    explicit TBackupUnderWay(const QString& partial)
    {
        // A note that cannot be written costs only the cleaning after a kill, never the backup.
        const QString folder = BackupsUnderWayFolder();
        if (!QDir().mkpath(folder))
            return;
        FName = folder + '/' + QFileInfo(partial).fileName();
        FLock.emplace(FName + ".lock");
        FLock->setStaleLockTime(0);
        if (!FLock->tryLock(0)) {
            FLock.reset();
            return;
        }
        QFile note(FName + ".path");
        if (note.open(QIODevice::WriteOnly | QIODevice::Truncate))
            note.write(QFileInfo(partial).absoluteFilePath().toUtf8());
    }

    ~TBackupUnderWay()
    {
        if (!FLock)
            return;
        QFile::remove(FName + ".path");
        FLock->unlock();
    }

    TBackupUnderWay(const TBackupUnderWay&) = delete;
    TBackupUnderWay& operator=(const TBackupUnderWay&) = delete;

private:
    QString FName;
    std::optional<QLockFile> FLock;
};

/// Removes the new files of the backups that a program killed under them left: those whose lock no program holds.
/// Only a file that a backup's own name beside its target (partialNameBeside) gives is removed.
void RemoveBackupsCutOff()
{
    const QDir folder(BackupsUnderWayFolder());
    static const QRegularExpression partialName(R"(^.+\.[A-Za-z0-9]{6}\.partial$)");
    for (const QFileInfo& note : folder.entryInfoList({"*.partial.path"}, QDir::Files)) {
        const QString name = note.absoluteFilePath().chopped(int(qstrlen(".path")));
        QLockFile lock(name + ".lock");
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        QFile file(note.absoluteFilePath());
        const QString partial = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        file.close();
        const QFileInfo left(partial);
        if (partialName.match(left.fileName()).hasMatch() && left.fileName() == QFileInfo(name).fileName() &&
            left.isFile() && !left.isSymLink() && !isFileInUse(partial))
            QFile::remove(partial);
        QFile::remove(note.absoluteFilePath());
    }
}

/// The log of one run, which the user reads once the run's file is in its place.
class TLoggedRun
{
public:
    TLoggedRun(const QString& firstLine, int helpContext) : FLog(helpContext), FRestores(helpContext == kRestoreHelp)
    {
        FLog.AppendString(firstLine);
        FLog.show();
    }

    /// Whether the tool ran and succeeded. One that cannot start at all is reported at once, with no log to read.
    /// A restore through the server's service manager ends as if it had succeeded when its backup is cut short, so
    /// there it runs with its full log and must reach its last line; what the user did not ask to see is not shown.
    bool Tool(const Command& command, bool mustReachTheEnd = false, bool showProgress = true)
    {
        ProcessResult result;
        // The backup tool asks for another volume when its file cannot grow: the disk, or the file, is full. A
        // restore asks the same when the backup ends before its end.
        bool noRoom = false;
        bool reachedTheEnd = false;
        // The server's words for a login that is not the database's administrator, which name no remedy.
        bool notAdministrator = false;
        try {
            const WaitCursor wait;
            result = runProcess(command, [&](const QString& line) {
                noRoom = noRoom || line.contains("Done with volume");
                FFoundInTheWay = FFoundInTheWay || line.contains("already exists");
                reachedTheEnd = reachedTheEnd || line.contains("finishing, closing, and going home");
                notAdministrator = notAdministrator || line.contains("must be either SYSDBA or owner") ||
                                   line.contains("no permission for CREATE access");
                if (showProgress || !line.startsWith("gbak:") || line.contains("ERROR"))
                    FLog.AppendString(line);
            });
        } catch (const Error& error) {
            FLog.hide();
            showError(error.message());
            return false;
        }
        FFoundInTheWay = !result.succeeded() && FFoundInTheWay;
        const bool cutShort = result.succeeded() ? mustReachTheEnd && !reachedTheEnd : noRoom;
        if (cutShort) {
            FLog.AppendString(FRestores
                                  ? BackupTool::tr("The backup file ends before the backup does: it is cut short.")
                                  : BackupTool::tr("The disk is full: the backup does not fit on it."));
        }
        // On lines short enough for the log to show whole.
        if (!result.succeeded() && notAdministrator) {
            FLog.AppendString(BackupTool::tr("Only the database's administrator may do this."));
            FLog.AppendString(BackupTool::tr("Run it again as SYSDBA, or as an employee whom the server makes an "
                                             "administrator too."));
        }
        return Finish(result.succeeded() && !cutShort);
    }

    /// The same for work of the database engine of this program.
    bool Engine(const std::function<void(const std::function<void(const QString&)>&)>& work)
    {
        try {
            const WaitCursor wait;
            work([this](const QString& line) { FLog.AppendString(line); });
        } catch (const DatabaseError& error) {
            FLog.AppendString(error.message());
            return Finish(false);
        }
        return Finish(true);
    }

    /// Whether the last run of the tool failed as its database was there already, so that it made none.
    bool FoundInTheWay() const { return FFoundInTheWay; }

    /// Appends a line of this program's own.
    void Note(const QString& line) { FLog.AppendString(line); }

    /// Until the user closes it. Once.
    void Show()
    {
        if (!std::exchange(FFinished, false))
            return;
        FLog.hide();
        FLog.Flush();
        FLog.exec();
    }

private:
    bool Finish(bool succeeded)
    {
        FFinished = true;
        FLog.AppendString(succeeded ? BackupTool::tr("Process completed.") : BackupTool::tr("Process failed."));
        FLog.Flush();
        return succeeded;
    }

    TFDLogResult FLog;
    const bool FRestores;
    bool FFinished = false;
    bool FFoundInTheWay = false;
};

/// Removes the files of `folder` whose whole name `left` matches, unless a program has one open or `inUse` says that
/// one is written still.
void RemoveLeftIn(const QDir& folder, const QString& pattern, const QRegularExpression& left,
                  const std::function<bool(const QFileInfo&)>& inUse = {})
{
    for (const QFileInfo& partial : folder.entryInfoList({pattern}, QDir::Files)) {
        if (left.match(partial.fileName()).hasMatch() && !partial.isSymLink() &&
            !isFileInUse(partial.absoluteFilePath()) && !(inUse && inUse(partial)))
            QFile::remove(partial.absoluteFilePath());
    }
}

/// A backup tool writing its new file holds no lock on it, and a backup folder is shared: another program of this user
/// may be backing up there, whose note of the run is locked still, or a program on another computer or the server
/// itself, which leave no note here. A run going on writes its file all the while, so a file written to within the
/// last hour is taken for one; a backup cut off waits for a later start.
constexpr qint64 kBackupQuietSeconds = 60 * 60;

bool BackupIsWrittenStill(const QFileInfo& partial)
{
    const QString lockName = BackupsUnderWayFolder() + '/' + partial.fileName() + ".lock";
    QLockFile note(lockName);
    note.setStaleLockTime(0);
    if (QFileInfo::exists(lockName) && !note.tryLock(0))
        return true;
    return partial.lastModified().secsTo(QDateTime::currentDateTime()) < kBackupQuietSeconds;
}

/// What restores cut off left beside a database file: the names that partialNameBeside gives them, and no other. The
/// trial that a restore from another computer keeps beside its server's database stays: its replace may have stopped
/// part way, and then it is the backup whole beside half a database, which the next restore drops once it is no
/// longer needed.
void RemoveRestoresLeftBeside(const QString& database)
{
    const QFileInfo file(database);
    RemoveLeftIn(file.absoluteDir(), file.fileName() + ".*.partial",
                 QRegularExpression('^' + QRegularExpression::escape(file.fileName()) +
                                    R"(\.(?!restore\.partial$)[A-Za-z0-9]{6,8}\.partial$)"));
}

} // namespace

bool DatabaseFileExists(const TDatabaseItem& database)
{
    if (database.LocalConnection)
        return QFileInfo(database.DatabaseName).isFile();
    return ServerFileIsReachable(database, database.DatabaseName) && QFileInfo(database.DatabaseName).isFile();
}

bool ServerFileIsReachable(const TDatabaseItem& database, const QString& fileName)
{
    if (!QDir::isAbsolutePath(fileName) || !IsThisComputer(database.ServerName))
        return false;
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    return folder.isDir() && folder.isWritable();
}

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
    return arguments << route.Role << route.Service << route.Database << route.File;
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
    return arguments << QStringList{"-p", kPageSize} << route.Role << route.Service << route.File << route.Database;
}

bool TDatabaseItem::Backup(QString fileName, TBackupOptions options, bool verbose, bool localBackup) const
{
    // A standalone file may be open in this very program, whose engine alone can then reach it.
    Command command;
    QMap<QString, QString> login;
    if (LocalConnection)
        login = LoginFor(*this);
    else
        command = PrepareTool(*this);
    if (fileName.isEmpty()) {
        fileName = askSaveFile({.title = tr("Choose file name to save DB backup"),
                                .filter = tr("Firebird backup (*.fbk)|*.fbk"),
                                .extension = "fbk"});
    }
    if (fileName.isEmpty())
        return false;
    // The backup would take the database's place and leave only itself. A server elsewhere is known only by the name
    // of the file, in its own spelling.
    const auto serverPath = [](QString path) { return path.replace(u'\\', u'/').toLower(); };
    const QFileInfo target(fileName), database(DatabaseName);
    if ((DatabaseFileExists(*this) && target.exists() && target.canonicalFilePath() == database.canonicalFilePath()) ||
        (!localBackup && !LocalConnection && serverPath(fileName) == serverPath(DatabaseName)))
        throw Error(tr("\"%1\" is the database itself. Choose another file for its backup.").arg(fileName));

    TLoggedRun run(tr("Creating backup..."), kBackupHelp);
    const auto showLog = qScopeGuard([&] { run.Show(); });
    const auto backUpTo = [&](const QString& file) {
        if (LocalConnection) {
            const ConnectionOptions database{.database = DatabaseName,
                                             .user = ExactUserName(login.value("user_name")),
                                             .password = login.value("password")};
            return run.Engine(
                [&](const auto& log) { backUpWithOwnEngine(database, file, options.toInt(), verbose, log); });
        }
        command.arguments = BackupArguments(*this, file, options, verbose, localBackup);
        return run.Tool(command);
    };
    // The tool writes its file in place, so a full disk or a killed run would leave the last good backup cut short.
    const auto backUpBeside = [&](const QString& partial) {
        const TBackupUnderWay underWay(partial);
        return backUpTo(partial);
    };
    if (localBackup || LocalConnection)
        return replaceFileBy(Operand(fileName), backUpBeside);
    if (ServerFileIsReachable(*this, Operand(fileName)))
        return ReplaceThroughServer(fileName, backUpBeside);
    // On another computer the server alone can reach the file, and it has no way to rename one.
    if (backUpTo(fileName))
        return true;
    run.Show();
    // The tool reaches the database before it creates the file, and a run that fails after that point leaves the
    // file cut short, or removes it.
    showWarning(tr("The database server did not finish the backup. If it had begun to write \"%1\", a backup that "
                   "was there under this name is lost: the server writes the file in place on its own disk, and a "
                   "failed run leaves it cut short or removes it.")
                    .arg(fileName));
    return false;
}

/// The tool's own replace drops the database before it has read a page of the backup, so a file that is no backup, or
/// one cut short, would leave no database, or half of one. The backup is first restored as a new database beside the
/// old one, which keeps its place until that has succeeded.
bool TDatabaseItem::Restore(const QString& fileName, TRestoreOptions options, bool verbose, bool localBackup) const
{
    // Another engine that has the file open would find its database overwritten under it.
    if (options.testFlag(roReplace) && LocalConnection && isFileInUse(DatabaseName)) {
        throw Error(tr("The database \"%1\" is open in a program, perhaps in this one. A backup can be restored in its "
                       "place only when no program has it open: close it there, or log on to another database, and "
                       "restore again.")
                        .arg(DatabaseName));
    }
    const bool byService = !LocalConnection && !localBackup;
    QMap<QString, QString> login;
    Command command = PrepareTool(*this, &login);
    TLoggedRun run(tr("Restoring backup..."), kRestoreHelp);
    const auto showLog = qScopeGuard([&] { run.Show(); });
    const auto restoreAsNew = [&](const QString& newFile) {
        TDatabaseItem beside;
        beside.Assign(*this);
        beside.DatabaseName = newFile;
        command.arguments = RestoreArguments(beside, fileName, TRestoreOptions(options).setFlag(roReplace, false),
                                             verbose || byService, localBackup);
        return run.Tool(command, byService, verbose);
    };
    // Only the server reaches its files, so a database is looked for, and what a failed restore made of one dropped,
    // through it.
    const auto connect = [&](const QString& database) {
        return std::make_unique<Connection>(ConnectionOptions{.database = database,
                                                              .host = LocalConnection ? QString() : ServerName,
                                                              .port = Port.toInt(),
                                                              .user = ExactUserName(login.value("user_name")),
                                                              .password = login.value("password"),
                                                              .role = LocalConnection ? QString() : "RDB$ADMIN"});
    };
    const auto drop = [&](const QString& database) {
        try {
            connect(database)->drop();
        } catch (const Error&) {
            // The tool stopped before it had made the database.
        }
    };
    // A new database that failed to restore is half of one, which would be opened as the firm's or stand in the way
    // of the next try. One that was there already is left, whatever stopped the tool: a backup that it cannot open
    // stops it before it looks for the database.
    if (!options.testFlag(roReplace)) {
        bool wasThere = true;
        try {
            connect(DatabaseName);
        } catch (const Error&) {
            wasThere = LocalConnection && QFileInfo::exists(DatabaseName);
        }
        if (restoreAsNew(DatabaseName))
            return true;
        if (!wasThere && !run.FoundInTheWay())
            drop(DatabaseName);
        return false;
    }
    if (LocalConnection)
        return replaceFileBy(DatabaseName, restoreAsNew);
    // An alias names no folder, but the server knows the file that it stands for. A database that the server cannot
    // open keeps the name it was given.
    QString file = DatabaseName;
    const auto asAdministrator = [&] {
        ConnectionOptions options = GetConnectionOptions();
        options.user = ExactUserName(login.value("user_name"));
        options.password = login.value("password");
        return options;
    };
    try {
        file = connect(DatabaseName)->defaultTransaction().scalar(kDatabaseFile).toString().trimmed();
        // A replace through the alias that stops part way leaves it a half database that the logon cannot look into.
        RememberFileOfAlias(GetConnectionOptions(), file);
    } catch (const Error&) {
        // One shut down, as a restore cut off at its rename leaves it, still tells its file from its header.
        if (const QString told = readDatabaseHeader(asAdministrator()).File; !told.isEmpty())
            file = told;
    }
    // A database on this computer's disk is restored as a new database beside it, which takes its place by a rename
    // once the tool has restored it whole: at any moment the name holds either the old database or the new one.
    if (ServerFileIsReachable(*this, file) && QFileInfo(file).isFile()) {
        // The start-up finds those beside the databases of the list by their names, which an alias does not give.
        RemoveRestoresLeftBeside(file);
        const QString beside = partialNameBeside(QFileInfo(file).absoluteFilePath());
        const auto dropBeside = qScopeGuard([&] { drop(beside); });
        if (!restoreAsNew(beside))
            return false;
        // The tool's own replace is refused while anybody works in the database, which would go on in the old file
        // once it had lost its name.
        const auto inUse = [&] {
            try {
                return connect(DatabaseName)->defaultTransaction().scalar(kOtherAttachments).toInt() > 0;
            } catch (const Error&) {
                // A file that the server cannot open as a database is nobody's work.
                return isFileInUse(DatabaseName);
            }
        };
        // A colleague who logs on after that look would still be let in until the rename, and work on in the old file
        // once it had lost its name: the server shuts the database for everybody first, which it refuses while
        // anybody is attached, and the file that loses its name stays shut.
        // A database that is shut for everybody already, as a restore cut off after the shutdown leaves it, is
        // nobody's work, and the server refuses to shut it again.
        if (inUse() || (!ShutDown(*this, login, true) && !readDatabaseHeader(asAdministrator()).ShutFully)) {
            run.Note(tr("The database is in use: it was left as it was. Restore it again when nobody works in it."));
            return false;
        }
        if (const QString failure = moveIntoPlace(beside, file); !failure.isEmpty()) {
            run.Note(tr("The restored database cannot take the place of \"%1\": %2. \"%1\" was left as it was.")
                         .arg(file, failure));
            if (!ShutDown(*this, login, false))
                run.Note(tr("The server did not open \"%1\" to its users again: have its administrator bring it "
                            "online (gfix -online).")
                             .arg(file));
            return false;
        }
        run.Note(tr("The restored database has taken the place of the old one."));
        return true;
    }
    // The server alone reaches a database on another computer's disk, and its service manager renames nothing: there
    // the tool replaces the database itself. An alias of a database that the server cannot open names no folder to
    // hold a trial database beside it.
    if (!file.contains(u'/') && !file.contains(u'\\')) {
        command.arguments = RestoreArguments(*this, fileName, options, verbose || byService, localBackup);
        return run.Tool(command, byService, verbose);
    }

    // The replace runs from a backup that has shown itself whole, and the trial database stays until the replace has
    // succeeded: the tool drops the database before it restores, so a replace that fails part way leaves the backup
    // whole on the server under the trial's name, and nothing of it is lost. Its name is always the same, so that a
    // trial left by a program stopped during it, which no one on this computer can see, is dropped by the next
    // restore; one that another restore is making now cannot be dropped, and stops this one as found in the way.
    const QString trial = TrialNameBeside(file);
    drop(trial);
    const bool whole = restoreAsNew(trial);
    if (run.FoundInTheWay()) {
        run.Note(tr("\"%1\", beside the database on the server, is in the way of the trial restore, and the server "
                    "cannot drop it: another restore may be making it now. Otherwise it is what a restore stopped "
                    "part way left: have it removed from the server's disk, then restore again. The database was left "
                    "as it was.")
                     .arg(trial));
        return false;
    }
    if (!whole) {
        drop(trial);
        return false;
    }
    run.Note(tr("The backup is whole: it now replaces the database."));
    command.arguments = RestoreArguments(*this, fileName, options, verbose || byService, localBackup);
    if (run.Tool(command, byService, verbose)) {
        drop(trial);
        return true;
    }
    // The tool refuses to drop a database in which somebody works, and then leaves it as it was, open to all: one that
    // it made anew stays shut down until its very end. The trial is then no more than an old copy, which put in the
    // database's place would undo what was done since the backup.
    const auto leftAsItWas = [&] {
        try {
            return connect(DatabaseName)->defaultTransaction().scalar(kShutdownMode).toInt() == 0;
        } catch (const Error&) {
            return false;
        }
    };
    if (leftAsItWas()) {
        drop(trial);
        run.Note(tr("The database was left as it was. Restore it again when nobody works in it."));
        return false;
    }
    run.Note(tr("The database could not be replaced, and what the server holds under its name may be no database or "
                "half of one. The backup is restored whole beside it, as \"%1\" on the server: have the server's "
                "administrator put that file in the place of \"%2\", or restore again.")
                 .arg(trial, file));
    return false;
}

QString NoteFileOfAlias(const ConnectionOptions& database, Connection& open)
{
    if (database.isEmbedded() || NamesItsFile(database.database))
        return {};
    try {
        const QString file = Transaction(open, Transaction::ReadOnly).scalar(kDatabaseFile).toString().trimmed();
        RememberFileOfAlias(database, file);
        return file;
    } catch (const Error&) {
        return {};
    }
}

QString TrialRestoredBeside(const ConnectionOptions& database, const QString& file)
{
    if (database.isEmbedded())
        return {};
    // Under an alias, the server tells the file that it stands for from the database's header, also to a login that
    // it keeps out, and names it as a file that it cannot open where a replace has dropped the database; this
    // computer's note of it stands in where it does not.
    QString known = !file.isEmpty() ? file : NamesItsFile(database.database) ? database.database : QString();
    if (known.isEmpty()) {
        const ServerDatabaseHeader header = readDatabaseHeader(database);
        known = !header.File.isEmpty() ? header.File : header.Unopened;
    }
    if (!NamesItsFile(known))
        known = QSettings().value(AliasFileKey(database)).toString();
    if (!NamesItsFile(known))
        return {};
    ConnectionOptions trial = database;
    trial.database = TrialNameBeside(known);
    try {
        // A trial that is itself still being restored, or was cut off, is no backup to put back.
        Connection connection(trial);
        return connection.defaultTransaction().scalar(kShutdownMode).toInt() == 0 ? trial.database : QString();
    } catch (const Error&) {
        return {};
    }
}

Error RestoreStoppedPartWay(const ConnectionOptions& database, const QString& trial)
{
    // Under an alias the server's administrator needs the file that it stands for, which the trial's name gives.
    const QString file = trial.endsWith(kTrialSuffix) ? trial.chopped(int(qstrlen(kTrialSuffix))) : database.database;
    return Error(
        BackupTool::tr("The database \"%1\" on the server %2 is not whole: a restore in its place is under way, "
                       "or it stopped part way, and the server holds no more than half of the database under "
                       "its name.\n\nNothing of the backup is lost: it stands restored whole beside the "
                       "database, as \"%3\" on the server. Once no restore is under way, restore the backup "
                       "in the database's place again (Databases, the database's entry, Restore, \"Replace "
                       "database\"), or have the server's administrator put \"%3\" in the place of \"%4\". "
                       "Then log on again.")
            .arg(database.database, database.host, trial, file));
}

std::optional<Error> DatabaseShutDown(const ConnectionOptions& database)
{
    const ServerDatabaseHeader header = readDatabaseHeader(database);
    if (!header.ShutDown)
        return std::nullopt;
    return Error(
        BackupTool::tr("The database \"%1\" on the server %2 is shut down: the server lets nobody log on to it.\n\n"
                       "A restore in its place that was cut off as the restored database took its name leaves it so, "
                       "whole; so does an administrator who shut it on purpose. Have an administrator restore the "
                       "backup in its place again (Databases, the database's entry, Restore, \"Replace database\"), "
                       "or bring it online on the server: gfix -online normal \"%3\". Then log on again.")
            .arg(database.database, database.host, header.File.isEmpty() ? database.database : header.File));
}

void RemoveRestoresLeftBehind(const TDatabaseList& list)
{
    RemoveBackupsCutOff();
    for (const TDatabaseItem* item : list.Items()) {
        // A backup cut off in the entry's backup folder, beside the last one (partialNameBeside), where the folder is
        // this computer's: a server elsewhere names a folder of its own disk.
        const QString backups = item->DefaultBackupOptions.BackupFolder;
        const bool backupsHere = item->LocalConnection || item->DefaultBackupOptions.UseGbak ||
                                 ServerFileIsReachable(*item, IncludeTrailingDelimiter(backups) + "backup.fbk");
        if (!backups.isEmpty() && QDir::isAbsolutePath(backups) && backupsHere)
            RemoveLeftIn(QDir(backups), "*.fbk.*.partial", QRegularExpression(R"(^.+\.fbk\.[A-Za-z0-9]{6}\.partial$)"),
                         BackupIsWrittenStill);

        const QString& database = item->DatabaseName;
        if (database.isEmpty() || !(item->LocalConnection || ServerFileIsReachable(*item, database)))
            continue;
        RemoveRestoresLeftBeside(database);
    }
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
