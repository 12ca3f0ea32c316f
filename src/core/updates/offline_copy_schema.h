#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <vector>

namespace quenley {

class Connection;

/// The schema of an offline copy's database, which the program made from the empty database that it shipped then and
/// which stays on the laptop while the program is updated under it. When the program opens a copy that another build
/// made, it brings the copy up to its own schema, which the build ships beside the empty database: what the copy lacks
/// of stored objects is added and all its code (views, procedures, functions, triggers, their grants) is made again as
/// this build defines it, in one transaction and before anything else reads the copy, so that the copy is either as
/// it was or brought up whole. A copy made by a program of a later revision is refused and left untouched.
class TOfflineCopySchema
{
    Q_DECLARE_TR_FUNCTIONS(TOfflineCopySchema)

public:
    /// The revision of the way a copy is brought up (the parameter OFFLINE_SCHEMA); which build's objects a copy holds
    /// is the digest of that build's schema (OFFLINE_SCHEMA_BUILD), and the version of the program that brought it up
    /// is OFFLINE_SCHEMA_VERSION (a copy made from the shipped empty database has its DB_VERSION).
    static constexpr int kRevision = 2;

    /// One statement of the build's copy schema. One that names an object runs only where the copy lacks it.
    struct TEntry
    {
        QString Kind;      // domain, exception, generator, table, column, constraint, index; code, rows
        QStringList Names; // the object, or the table and the column
        QString Statement;
    };
    struct TSchema
    {
        QString Digest;
        std::vector<TEntry> Entries;
    };

    /// What a copy's database records of the program that made or last brought it up, against this program: its
    /// build's (`Current`), another build's of this version or an earlier one (`Other`), or a later revision's or
    /// version's (`Newer`), whose objects this build would turn back to its own. A revision that is no whole number,
    /// which no program writes, reads as newer, and so leaves the copy as it is.
    enum class TState { Current, Other, Newer };
    static TState State(Connection& connection);
    /// Brings the copy's database to this build's schema; raises an error, changing nothing, when it is newer.
    static void BringUp(Connection& connection);
    /// Brings the copy up to the given schema, whatever it records.
    static void BringUp(Connection& connection, const TSchema& schema);
    /// The revision recorded in the copy's database: 0 for one made before the revision was recorded.
    static int Revision(Connection& connection);
    /// The build's own copy schema, shipped beside the empty database.
    static const TSchema& Shipped();
    static TSchema Read(const QString& fileName);
};

} // namespace quenley
