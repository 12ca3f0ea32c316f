#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace quenley {

class Connection;

/// What a database of any version says about itself.
struct TDatabaseState
{
    Q_DECLARE_TR_FUNCTIONS(TDatabaseState)

public:
    QString Application;
    QString Version = "0.0.0.0";
    QString FrameworkVersion = "0.0.0.0";
    QString InstallerVersion; ///< Empty when the database keeps no installer.
    /// The modules whose permissions an update left to renew, when its renewal was cut off; else empty.
    QStringList RenewalPending;

    /// Raises an error for a closed connection and for a database without the table of parameters.
    static TDatabaseState Read(Connection& connection);

    /// Whether this program works with the database as it is: its version continues the program's.
    bool IsSupported() const;
    bool IsNewerThanProgram() const;
};

void RecordModuleVersion(Connection& connection, const QString& module, const QString& version);
void RecordUpdateDate(Connection& connection);
/// Records that the permissions of these modules are to be renewed, until RecordRenewalDone().
void RecordRenewalPending(Connection& connection, const QStringList& modules);
void RecordRenewalDone(Connection& connection);

} // namespace quenley
