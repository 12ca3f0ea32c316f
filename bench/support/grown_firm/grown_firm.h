#pragma once

#include "support/database/test_database.h"

#include <QTemporaryDir>

namespace quenley::bench {

/// What the grown firm holds: the sample firm, grown by engagements, employees and clients.
constexpr int kGrownEngagements = 20'000;
/// Of them, copies of the sample engagement with its papers, answers, attached files and team.
constexpr int kWorkedEngagements = 300;
constexpr int kGrownEmployees = 200;
constexpr int kGrownClients = 10'000;
/// The user whose teams the grown firm's user benchmarks work on, on the teams of every worked engagement and of
/// bare ones up to this many.
constexpr int kUserTeams = 2'000;
inline const QString kGrownUser = "BENCHUSER";
/// The employees that a benchmark puts on the team of an engagement it makes, in both firms alike: first name "Staff".
constexpr int kTeam = 30;

/// A database file of its own, copied from the grown firm. The grown firm is written once per run of the benchmarks:
/// into the folder named by QUENLEY_BENCH_CACHE when it is set, which the benchmark programs of one run share, or else
/// once per program. It is written through the program's own model and procedures, and its rows are counted before a
/// copy is handed out.
class GrownFirm
{
public:
    GrownFirm();

    QString fileName() const { return m_folder.filePath("grown.fdb"); }
    /// Through the embedded engine.
    ConnectionOptions options(const QString& login = "SYSDBA") const { return {.database = fileName(), .user = login}; }

    /// Puts a copy of the grown firm in the place of that database file, which nothing may have open.
    static void copyInto(const QString& fileName);

    /// Throws unless the database holds what the grown firm should.
    static void checkCounts(test::TestDatabase& db);

private:
    QTemporaryDir m_folder;
};

/// Every kind of working data that a copy may take along, as the copy dialog offers them: "ATTACHMENTS;CHKLSTIT;" and
/// so on. The modules must be registered.
QString everyCopyOption();

/// `count` employees of first name "Staff", as on a firm's staff. Returns their keys.
std::vector<qint64> addStaff(test::TestDatabase& db, int count);

/// The keys of the first kTeam employees of first name "Staff".
std::vector<qint64> teamOf(test::TestDatabase& db);

/// The number of rows of `table` that belong to the engagement.
qint64 rowsOfEngagement(test::TestDatabase& db, const QString& table, qint64 auditID);

} // namespace quenley::bench
