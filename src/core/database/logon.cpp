#include "core/database/logon.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/rights/acl.h"
#include "core/services/process_state.h"
#include "core/services/processing_form.h"
#include "core/services/vel_services.h"
#include "platform/data/engine_backup.h"
#include "platform/data/errors.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "util/databases/dialogs/logon_dialog.h"
#include "util/procs/command_line.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

#include <optional>

namespace quenley {
namespace {

const QString kDatabaseFileName = "Quenley.fdb";

/// The name as the server reads a user name given without quotes, when that differs from the name as typed.
QString FoldedUserName(const TLogon& logon)
{
    const QString& typed = logon.LoginParams.UserName;
    if (logon.AccountType == acltWindows || typed.startsWith('"') || typed == typed.toUpper())
        return {};
    return typed.toUpper();
}

/// The engine read the file, and what it found there is no sound database: cut short, overwritten or never one.
bool IsDamaged(const TLogon& logon, const DatabaseError& error)
{
    constexpr qint64 badFormat = 335544323, corrupt = 335544335, corrupted = 335544404;
    const QFileInfo file(logon.DatabaseName);
    if (!logon.LocalConnection || !file.isFile() || !file.isReadable())
        return false;
    // Not a failure to open or to lock it, such as another program's hold on the file.
    const bool cutShort = error.code() == scIOError && error.arguments().value(0) == "read";
    return cutShort || std::ranges::any_of(error.codes(), [](qint64 code) {
               return code == badFormat || code == corrupt || code == corrupted;
           });
}

/// The client found no server at the address, or none that answered: nothing was opened, so there is nothing to
/// reconnect to, and the user is told which server it is and what to look at before logging on again.
Error UnreachableServer(const TLogon& logon, const DatabaseError& error)
{
    const QString port = logon.Port.isEmpty() ? QStringLiteral("3050") : logon.Port;
    return Error(TLogonLoop::tr("The database server %1, port %2, cannot be reached.\n\n"
                                "Check that the server is running and that the server's address and port in the "
                                "database's connection settings are right, or ask your administrator. Then log on "
                                "again.\n\nThe connection reported:\n%3")
                     .arg(logon.ServerName, port, error.message()));
}

/// The server holds no database under the name that the entry gives: no file is there, or the file there is none that
/// it reads as a database (empty, cut short, or of another kind). Told with the database's name, the file that the
/// server looked in where the name is an alias, and what puts it back; the engine's own words stay below it for the
/// administrator. Empty for any other failure, such as a file that the server may not open.
std::optional<Error> NoDatabaseOnServer(const TLogon& logon, const DatabaseError& error)
{
    constexpr qint64 badFormat = 335544323;
    const bool io = error.code() == scIOError;
    // The server's system says why it could not open the file, in its own words: POSIX's or Windows'.
    const bool missing = std::ranges::any_of(error.message().split(u'\n'), [](const QString& line) {
        return line.startsWith("No such file or directory") || line.startsWith("The system cannot find the");
    });
    const bool gone = io && error.arguments().value(0) == "open" && missing;
    // A file shorter than a database's first page, not a disk that fails to read.
    const bool cutShort =
        io && error.arguments().value(0) == "read" && error.arguments().contains("File size is less than expected");
    const bool none = cutShort || error.code() == badFormat;
    if (logon.LocalConnection || (!gone && !none))
        return std::nullopt;
    // The engine names the file that it opened; under an alias that is missing it names the alias, and only the
    // server's header service tells the file that the alias stands for.
    QString file = error.arguments().value(io ? 1 : 0).trimmed();
    if (file.isEmpty() || file == logon.DatabaseName) {
        const ServerDatabaseHeader header = readDatabaseHeader(logon.Options());
        file = !header.Unopened.isEmpty() ? header.Unopened : header.File.isEmpty() ? file : header.File;
    }
    const QString host = logon.Options().host;
    const QString database =
        file.isEmpty() || file == logon.DatabaseName
            ? TLogonLoop::tr("The database \"%1\" on the server %2").arg(logon.DatabaseName, host)
            : TLogonLoop::tr("The database \"%1\" on the server %2, the file \"%3\" on the server,")
                  .arg(logon.DatabaseName, host, file);
    const QString what =
        gone ? TLogonLoop::tr("%1 is not there: the server finds no database under that name. Its file has been "
                              "deleted or moved on the server, or the alias names a file that is not there.")
             : TLogonLoop::tr("%1 holds no database: the file is there, but it is empty, cut short, or a file of "
                              "another kind.");
    return Error(what.arg(database) +
                 TLogonLoop::tr("\n\nHave the server's administrator restore the database from a backup in its place, "
                                "or, where the name is an alias, correct it in the server's aliases file, "
                                "databases.conf, to name the database's file. Then log on again.\n\nThe server "
                                "reported:\n%1")
                     .arg(error.message()));
}

bool RefusesTheAccount(const DatabaseError& error)
{
    return error.kind() == DatabaseError::Kind::LoginRefused || error.code() == scLogin ||
           error.kind() == DatabaseError::Kind::NoPermission || error.code() == scNoPrivilege;
}

/// For embedded databases and offline copies. None is built in.
/// The folder of the database's offline copies; none for an entry without an ID or with one that cannot name a folder,
/// so that such a database still opens and only taking engagements offline is refused.
QString OfflineFolderOf(const TDatabaseItem& entry)
{
    try {
        return entry.BaseOfflineFolder();
    } catch (const Error&) {
        return {};
    }
}

QString AdministratorPassword()
{
    return QSettings().value("Databases/AdministratorPassword").toString();
}

} // namespace

QString StandaloneDatabaseFile()
{
    return productFolder(StandardFolder::UserData) + '/' + kDatabaseFileName;
}

bool TLogonLoop::Run()
{
    const TSwitches switches = ParseCommandLine();
    const bool standalone = switches.contains("standalone") && !switches.contains("embdb");
    const QString givenFile = standalone ? StandaloneDatabaseFile() : switches.value("embdb");
    do {
        try {
            if (standalone) {
                EnsureDatabase(givenFile);
                ListStandaloneFile(givenFile);
            }
            Open(givenFile.isEmpty() ? AskForLogon() : LogonToFile(givenFile));
        } catch (const Abort&) {
            VelDM->CloseDatabase();
            return false;
        } catch (const std::exception&) {
            VelDM->CloseDatabase();
            reportError();
        }
    } while (!VelDM->IsLoggedOn() && givenFile.isEmpty());
    return VelDM->IsLoggedOn();
}

/// Throws Abort when the user gives up.
TLogon TLogonLoop::AskForLogon()
{
    const QByteArray before = DatabaseList->SaveToStream();
    TFDLogonDialog dialog(*DatabaseList);
    const TDatabaseItem* entry = dialog.exec() == QDialog::Accepted ? DatabaseList->DefaultDatabase() : nullptr;
    if (!entry) {
        // Given up: what the dialog changed is kept, and a list it left as it was is not written over the files.
        if (DatabaseList->SaveToStream() != before)
            DatabaseList->Save();
        throw Abort();
    }

    TLogon logon{.ID = entry->DatabaseID,
                 .Name = entry->Name,
                 .DatabaseName = entry->DatabaseName,
                 .ServerName = entry->ServerName,
                 .Port = entry->Port,
                 .LocalConnection = entry->LocalConnection,
                 .LoginParams = {dialog.LoginName(), dialog.Password()},
                 .AccountType = dialog.IsWindowsAuth() ? acltWindows : acltFirebird,
                 .DefaultBackupOptions = entry->DefaultBackupOptions,
                 .OfflineID = entry->OfflineID,
                 .OfflineName = entry->OfflineName,
                 .OfflineUsername = dialog.LoginName(),
                 .BaseOfflineFolder = OfflineFolderOf(*entry)};

    OfflineDatabase = logon.OfflineID > 0;
    if (OfflineDatabase) {
        logon.Name = tr("%1 - %2").arg(entry->Name, entry->OfflineName);
        logon.LocalConnection = true;
        logon.DatabaseName = logon.OfflineFolder() + kDatabaseFileName;
        logon.LoginParams.UserName = kDBAdministrator;
        logon.AccountType = acltFirebird;
        PrepareOfflineCopy(logon);
    }
    if (logon.LocalConnection) {
        logon.ServerName = logon.Port = {};
        logon.LoginParams.Password = AdministratorPassword();
    }
    return logon;
}

TLogon TLogonLoop::LogonToFile(const QString& fileName)
{
    const QFileInfo file(fileName);
    return {.Name = file.fileName(),
            .DatabaseName = file.absoluteFilePath(),
            .LoginParams = {kDBAdministrator, AdministratorPassword()}};
}

/// A marker in the copy's folder says that its database has been returned: that one is set aside for a new one.
void TLogonLoop::PrepareOfflineCopy(const TLogon& logon)
{
    QFile marker(logon.OfflineFolder() + "disable_database");
    QFile database(logon.DatabaseName);
    if (marker.exists()) {
        // The old copy keeps the second it was set aside in its name; one set aside in the same second as an
        // earlier one is told apart by a number after it, so that no copy is written over or stops the start.
        const QString aside =
            logon.DatabaseName + "disabled-" + QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
        QString name = aside;
        for (int n = 2; QFileInfo::exists(name); ++n)
            name = aside + "-" + QString::number(n);
        if (database.exists() && !database.rename(name))
            throw Error(tr("Cannot move %1: %2").arg(logon.DatabaseName, database.errorString()));
        if (!marker.remove())
            throw Error(tr("Cannot delete %1: %2").arg(marker.fileName(), marker.errorString()));
    }
    EnsureDatabase(logon.DatabaseName);
}

/// Opened without the logon dialog, the user's own database is still one of the list, whose tools back it up.
void TLogonLoop::ListStandaloneFile(const QString& fileName)
{
    const int known = DatabaseList->Count();
    DatabaseList->LocalEntryFor(tr("My database"), fileName);
    if (DatabaseList->Count() != known)
        DatabaseList->Save();
}

void TLogonLoop::EnsureDatabase(const QString& fileName)
{
    if (QFile::exists(fileName))
        return;
    const TVelFormProcessing processing(tr("Creating database..."));
    makeFolder(QFileInfo(fileName).path());
    if (!TDatabaseItem().CreateLocalDatabaseFromFDB(fileName))
        throw Error(tr("The empty database is missing from the installation."));
}

/// The database tools can restore the last backup in the damaged file's place, or set another database up.
void TLogonLoop::OfferTools(const TLogon& logon, const DatabaseError& error)
{
    const QString question = tr("The database \"%1\" is damaged and cannot be opened:\n%2\n\nOpen the database tools, "
                                "where a backup can be restored in its place?")
                                 .arg(logon.DatabaseName, error.message());
    if (!confirm(question, MessageKind::Warning))
        return;
    const QList<TDatabaseItem*> entries = DatabaseList->Items();
    if (std::ranges::any_of(entries, [&](const TDatabaseItem* entry) {
            return entry->LocalConnection && QFileInfo(entry->DatabaseName) == QFileInfo(logon.DatabaseName);
        })) {
        if (DatabaseList->Edit())
            DatabaseList->Save();
        return;
    }
    TDatabaseList alone("Default");
    alone.ReadOnly = true;
    TDatabaseItem& entry = alone.Add();
    entry.Name = QFileInfo(logon.DatabaseName).fileName();
    entry.DatabaseName = logon.DatabaseName;
    entry.SetUserName(kDBAdministrator);
    alone.Edit();
}

bool TLogonLoop::OfferCreation(const TLogon& logon)
{
    showWarning(tr("The database does not exist."));
    TDatabaseItem entry;
    entry.DatabaseName = logon.DatabaseName;
    entry.SetUserName(kDBAdministrator);
    return entry.CreateDatabase();
}

/// The name is tried as typed, so that a login made in quotes with small letters is found. A name that no account
/// has in that spelling is then read as the server reads any name given without quotes, in capitals: "harlow" is
/// HARLOW. A server refuses the login of an unknown name; an embedded file lets any name in, with no employee.
void TLogonLoop::Open(TLogon logon)
{
    const QString folded = FoldedUserName(logon);
    try {
        OpenOrCreate(logon);
        if (folded.isEmpty() || !VelDM->IsLoggedOn() || VelServices->GetUser().GetDatabaseUser())
            return;
    } catch (const DatabaseError& error) {
        if (folded.isEmpty() || !RefusesTheAccount(error))
            throw;
    }
    VelDM->CloseDatabase();
    logon.LoginParams.UserName = logon.OfflineUsername = folded;
    OpenOrCreate(logon);
}

/// Leaves the database closed when its file is missing and the user does not have it created.
void TLogonLoop::OpenOrCreate(const TLogon& logon)
{
    FDescription.Describe(logon);
    try {
        VelDM->OpenDatabase(logon.Options());
    } catch (const DatabaseError& error) {
        if (logon.AccountType == acltWindows && error.kind() == DatabaseError::Kind::LoginRefused)
            std::throw_with_nested(Error(tr("The server does not accept Windows authentication from this computer.\n"
                                            "Log in with a Firebird account.")));
        constexpr qint64 networkError = 335544721;
        if (!logon.LocalConnection && std::ranges::count(error.codes(), networkError) > 0)
            throw UnreachableServer(logon, error);
        if (const std::optional<Error> missing = NoDatabaseOnServer(logon, error))
            throw *missing;
        if (IsDamaged(logon, error)) {
            VelDM->CloseDatabase();
            OfferTools(logon, error);
            return;
        }
        if (!logon.LocalConnection || error.code() != scIOError || QFile::exists(logon.DatabaseName))
            throw;
        if (!OfferCreation(logon))
            return;
        VelDM->OpenDatabase(logon.Options());
    }
    VelServices->GetACL().SetACLEnabled(!FDescription.Embedded() || FDescription.IsOffline());
}

} // namespace quenley
