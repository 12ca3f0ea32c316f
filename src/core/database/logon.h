#pragma once

#include "core/database/vel_db_connection.h"
#include "core/services/process_object.h"

namespace quenley {

class DatabaseError;

/// The databases that the user can log on to.
inline TProcessObject<TDatabaseList> DatabaseList;

/// The file that the switch --standalone opens, in the user's data folder.
QString StandaloneDatabaseFile();

/// Finds out which database to open, from the command line or else from the logon dialog, and opens it.
class TLogonLoop
{
    Q_DECLARE_TR_FUNCTIONS(TLogonLoop)

public:
    explicit TLogonLoop(TVelDBConnection& description) : FDescription(description) {}

    /// The dialog comes back after every failure, until the user cancels it. True when the database is open.
    bool Run();

private:
    static TLogon AskForLogon();
    static TLogon LogonToFile(const QString& fileName);
    static void PrepareOfflineCopy(const TLogon& logon);
    static void EnsureDatabase(const QString& fileName);
    static void ListStandaloneFile(const QString& fileName);
    static bool OfferCreation(const TLogon& logon);
    static void OfferTools(const TLogon& logon, const DatabaseError& error);
    void Open(TLogon logon);
    void OpenOrCreate(const TLogon& logon);

    TVelDBConnection& FDescription;
};

} // namespace quenley
