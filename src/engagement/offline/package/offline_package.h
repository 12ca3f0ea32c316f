#pragma once

#include <QCoreApplication>
#include <QString>

#include <vector>

namespace quenley {

class TXMLOfflineEngagements;

/// The names of an offline package's parts, below the database's base offline folder. A package is the folder named by
/// its number; the offline copy's working database lies there too once the package is installed.
namespace offline_package {
inline constexpr auto kEngagementsFile = "engagements.xml";
inline constexpr auto kInbox = "Inbox";
inline constexpr auto kInboxDone = "Inbox.done";
inline constexpr auto kTickmarksFile = "tickmarks";
inline constexpr auto kMethodFile = "method.brm";
inline constexpr auto kCommonFile = "common.xml";
inline constexpr auto kOutbox = "Outbox";
inline constexpr auto kReturnListFile = "return.xml";
inline constexpr auto kReturnEngagementsFile = "engagements.return.xml";
/// Its presence makes the next logon set the copy's database aside for a new, empty one.
inline constexpr auto kDisableMarker = "disable_database";
/// The attribute of engagements.xml that names the database the package came from.
inline constexpr auto kDatabaseIDAttribute = "DatabaseID";
/// The longest package name that the database keeps.
inline constexpr int kNameLength = 30;
} // namespace offline_package

/// Takes engagements offline as one package and, when a file name is given, packs it into that portable file.
/// Engagements that the user does not see, completed ones and planned ones are left out. True when at least one was
/// written. A failure leaves no package behind: no row, no folder, no entry in the list of offline copies.
class TOfflinePackageWriter
{
    Q_DECLARE_TR_FUNCTIONS(TOfflinePackageWriter)

public:
    static bool GetOfflineData(const QString& name, std::vector<qint64> auditIDs, const QString& fileName);
};

/// Installs the package that waits in an offline copy's Inbox into its new database.
class TOfflinePackageInstaller
{
    Q_DECLARE_TR_FUNCTIONS(TOfflinePackageInstaller)

public:
    /// False when nothing waits. True when the package was installed, after which the program restarts, or when its
    /// list is missing. A failure leaves the marker that makes the next start begin again on a fresh database, and
    /// is raised.
    static bool CheckDataInit();
    /// The team member of the package's list who has that database login, in any letter case; -1 for none.
    static qint64 OfflineUserID(const TXMLOfflineEngagements& list, const QString& login);
};

} // namespace quenley
