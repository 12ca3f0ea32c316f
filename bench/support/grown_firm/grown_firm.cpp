/*
 * Builds a large firm database once, keeps it as a file and gives benchmarks copies of it.
 * copyInto asks cachedFile for the finished file; where there is none, cachedFile copies an empty
 * database, has writeGrownFirm fill it, lets checkCounts hold it against the expected totals and
 * only then gives it its final name. The fill steps build on each other: clients come before the
 * engagements that are made for them, and the user's teams come last.
 */
#include "support/grown_firm/grown_firm.h"

#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "platform/system/error.h"
#include "support/app/test_app.h"
#include "support/benchmark.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace quenley::bench {
namespace {

/// Statements that each commit by themselves, in batches, so that no transaction holds all of the firm.
constexpr int kBatch = 1'000;

void addClients(test::TestDatabase& db, int count)
{
    for (int first = 0; first < count; first += kBatch)
        db.execute(
            "execute block (FIRST_NO int = :FIRST_NO, N int = :N) as declare I int = 0; begin "
            "while (I < N) do begin "
            "insert into CRM_CONTRACTORS (CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_STATUS) "
            "values ('G' || (:FIRST_NO + :I), 'Grown client ' || lpad(:FIRST_NO + :I, 6, '0'), "
            "'XG' || (100000000 + :FIRST_NO + :I), 1); I = I + 1; end end",
            {{"FIRST_NO", first}, {"N", std::min(kBatch, count - first)}});
}

/// Copies of the sample engagement, each for a client of its own, with its papers, answers, attached files, team
/// and levels: the program's own copy.
void addWorkedEngagements(test::TestDatabase& db, qint64 engagement, int count)
{
    // Each batch takes the next page of clients by key: with SKIPPED 100 it reads rows 101 to 200.
    // The pages do not overlap as long as no clients are added or removed between batches. Too few
    // clients would give fewer copies without an error here; checkCounts notices it.
    for (int first = 0; first < count; first += 100)
        db.execute("execute block (SOURCE bigint = :SOURCE, N int = :N, SKIPPED int = :SKIPPED, "
                   "OPTIONS varchar(1000) = :OPTIONS) as "
                   "declare I int = 0; declare CLIENT bigint; declare NEW_ID bigint; begin "
                   "for select CONTRACTOR_ID from CRM_CONTRACTORS where CONTRACTOR_CODE starting with 'G' "
                   "order by CONTRACTOR_ID rows :SKIPPED + 1 to :SKIPPED + :N into :CLIENT do "
                   "execute procedure COPY_AUDIT(:SOURCE, :CLIENT, null, :OPTIONS) returning_values :NEW_ID; end",
                   {{"SOURCE", engagement},
                    {"N", std::min(100, count - first)},
                    {"SKIPPED", first},
                    {"OPTIONS", everyCopyOption()}});
}

/// Engagements with nothing but their copy of the methodology and the administrator on the team, as a new one has.
void addBareEngagements(test::TestDatabase& db, qint64 method, int count)
{
    // Clients are taken from the newest back, the opposite end from the worked engagements. After
    // 9,000 the pages start over: SKIPPED 8000 reads rows 8001 to 9000, SKIPPED 9000 reads rows 1
    // to 1000 again, so those clients get another engagement. The batch size divides 9,000, which
    // keeps each page within that range.
    for (int first = 0; first < count; first += kBatch)
        db.execute("execute block (METHOD bigint = :METHOD, N int = :N, SKIPPED int = :SKIPPED) as "
                   "declare CLIENT bigint; declare LEADER bigint; declare A bigint; declare I int = 0; begin "
                   "select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT into :LEADER; "
                   "for select CONTRACTOR_ID from CRM_CONTRACTORS where CONTRACTOR_CODE starting with 'G' "
                   "order by CONTRACTOR_ID desc rows 1 + mod(:SKIPPED, 9000) to mod(:SKIPPED, 9000) + :N "
                   "into :CLIENT do begin "
                   "insert into AUDIT_AUDITS (AUDIT_NAME, AUDIT_TYPE, AUDIT_STEP_ID, AUDIT_TEAM_LEADER, CONTRACTOR_ID) "
                   "values ('Annual audit ' || (:SKIPPED + :I), 0, :METHOD, :LEADER, :CLIENT) returning AUDIT_ID "
                   "into :A; "
                   "insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :LEADER, 1); "
                   "execute procedure COPY_METHOD(:METHOD, :A); I = I + 1; end end",
                   {{"METHOD", method}, {"N", std::min(kBatch, count - first)}, {"SKIPPED", first}});
}

/// The user joins the team of every worked engagement, and of bare ones until kUserTeams, with the levels that
/// the program gives a team.
void addUserToTeams(test::TestDatabase& db, qint64 user)
{
    db.execute("execute block (USER_ID bigint = :USER_ID, N int = :N) as declare A bigint; begin "
               "for select AUDIT_ID from AUDIT_AUDITS order by AUDIT_ID rows :N into :A do begin "
               "insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :USER_ID, 0); "
               "execute procedure UPDATE_AUDIT_MANAGEMENT(:A); end end",
               {{"USER_ID", user}, {"N", kUserTeams}});
}

/// Writes the grown firm into `fileName`, a copy of the empty database, through the whole program logged on to it.
void writeGrownFirm(const QString& fileName)
{
    test::TestApp app(ConnectionOptions{.database = fileName, .user = "SYSDBA"});
    app.start();
    test::TestDatabase& db = app.database();
    // The engagement written here is the source of the copies and counts as a worked one itself,
    // so one copy fewer is made below. Its methodology serves the bare engagements.
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
    // The employees already there are counted, and one place is left for the user added next: were
    // the total 300 with 10 present, 289 would be added.
    const qint64 staff = db.scalar("select count(*) from EMPLOYEE").toInt64();
    addStaff(db, kGrownEmployees - int(staff) - 1);
    const qint64 user = app.addUser(kGrownUser, {{"Audits", aclWrite},
                                                 {"Contractors", aclRead},
                                                 {"Methods", aclRead},
                                                 {"HR", aclRead},
                                                 {"Nomenclatures", aclRead}});
    addClients(db, kGrownClients - 2);
    // The worked engagements come first, so that the user's teams take them all.
    addWorkedEngagements(db, firm.engagement, kWorkedEngagements - 1);
    // Counted afresh, so that the bare engagements fill exactly the gap to the total.
    const qint64 engagements = db.scalar("select count(*) from AUDIT_AUDITS").toInt64();
    addBareEngagements(db, firm.method, kGrownEngagements - int(engagements));
    addUserToTeams(db, user);
    app.stop();
}

// With QUENLEY_BENCH_CACHE set, the file outlasts the process and later runs use it; otherwise it
// lies in a temporary folder that lives as long as the process. A file that exists is returned
// without being counted again, so a change to the fill takes effect only once the kept file is
// deleted.
QString cachedFile()
{
    static std::unique_ptr<QTemporaryDir> ownFolder;
    QString folder = qEnvironmentVariable("QUENLEY_BENCH_CACHE");
    if (folder.isEmpty()) {
        if (!ownFolder)
            ownFolder = std::make_unique<QTemporaryDir>();
        folder = ownFolder->path();
    }
    const QString file = QDir(folder).filePath("grown-firm.fdb");
    if (QFile::exists(file))
        return file;

    // The final name stands for a firm that is complete and counted. A run that breaks off leaves
    // only the .part file, which the next one removes, as QFile::copy does not overwrite.
    const QString unfinished = file + ".part";
    QFile::remove(unfinished);
    {
        const test::TestDatabase empty;
        if (!QFile::copy(empty.fileName(), unfinished))
            throw Error("Cannot write " + unfinished);
    }
    writeGrownFirm(unfinished);
    {
        // The block ends this database object before the file is renamed.
        test::TestDatabase written(ConnectionOptions{.database = unfinished, .user = "SYSDBA"});
        GrownFirm::checkCounts(written);
    }
    if (!QFile::rename(unfinished, file))
        throw Error("Cannot keep the grown firm in " + file);
    return file;
}

void countInFirm(test::TestDatabase& db, const QString& what, const QString& sql, qint64 expected)
{
    expectCount(what + " of the grown firm", db.scalar(sql, {{"USER_NAME", kGrownUser}}).toInt64(), expected);
}

} // namespace

GrownFirm::GrownFirm()
{
    copyInto(fileName());
}

void GrownFirm::copyInto(const QString& fileName)
{
    // Fetched before the target is removed, so that a failure to build the firm leaves the target
    // in place.
    const QString cached = cachedFile();
    QFile::remove(fileName);
    if (!QFile::copy(cached, fileName))
        throw Error("Cannot copy the grown firm into " + fileName);
    // QFile::copy takes over the permissions of its source; a read-only cached file would
    // otherwise give a copy that cannot be written.
    QFile(fileName).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Throws at the first count that differs. The counts of answers and files must equal the worked
// engagements, so they also show that the bare ones have neither.
void GrownFirm::checkCounts(test::TestDatabase& db)
{
    countInFirm(db, "engagements", "select count(*) from AUDIT_AUDITS", kGrownEngagements);
    countInFirm(db, "employees", "select count(*) from EMPLOYEE", kGrownEmployees);
    countInFirm(db, "clients", "select count(*) from CRM_CONTRACTORS", kGrownClients);
    countInFirm(db, "engagements with answers",
                "select count(distinct AUDIT_ID) from AD_IT_CHECKLIST_ITEMS where ITEM_NOTE is not null",
                kWorkedEngagements);
    countInFirm(db, "engagements with attached files",
                "select count(distinct I.AUDIT_ID) from AD_AUDIT_STEP_ITEMS I "
                "where exists (select 1 from AD_ATTACHMENT_FILES F where F.FOLDER_ID = I.FOLDER_ID)",
                kWorkedEngagements);
    countInFirm(db, "teams of the user",
                "select count(*) from AUDIT_TEAMS T join EMPLOYEE_ACCOUNTS U on U.EMPLOYEE_ID = T.EMPLOYEE_ID "
                "where U.EMPLOYEE_ACCOUNT = :USER_NAME",
                kUserTeams);
}

// Each option is followed by a semicolon, the last one too: A and B give "A;B;". The result must
// fit the varchar(1000) that addWorkedEngagements declares for it.
QString everyCopyOption()
{
    QString options;
    for (int option = 0; option < TAuditCopyOptions::Count(); ++option)
        options += TAuditCopyOptions::GetItem(option) + ';';
    return options;
}

// Numbers start at 0 on each call. The last names are padded to four digits so that they sort as
// text in the order of their numbers, which teamOf relies on. What comes back is that team, at
// most kTeam people, not everyone added.
std::vector<qint64> addStaff(test::TestDatabase& db, int count)
{
    db.execute("execute block (N int = :N) as declare I int = 0; declare E bigint; begin "
               "while (I < N) do begin "
               "insert into VIEW_EMPLOYEE (EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME, EMPLOYEE_CODE) "
               "values ('Staff', lpad(:I, 4, '0'), 'S' || :I) returning EMPLOYEE_ID into :E; "
               "insert into VIEW_EMPLOYEE_AUDIT (EMPLOYEE_ID, SIGN_INITIALS) values (:E, 'S' || :I); "
               "I = I + 1; end end",
               {{"N", count}});
    return teamOf(db);
}

std::vector<qint64> teamOf(test::TestDatabase& db)
{
    std::vector<qint64> team;
    for (const QString& id : db.rows("select EMPLOYEE_ID from EMPLOYEE where EMPLOYEE_FIRSTNAME = 'Staff' "
                                     "order by EMPLOYEE_LASTNAME rows :N",
                                     {{"N", kTeam}}))
        team.push_back(id.toLongLong());
    return team;
}

qint64 rowsOfEngagement(test::TestDatabase& db, const QString& table, qint64 auditID)
{
    // A table name cannot be bound as a parameter, so it is joined into the text; the table needs
    // an AUDIT_ID column.
    return db.scalar("select count(*) from " + table + " where AUDIT_ID = :AUDIT_ID", {{"AUDIT_ID", auditID}})
        .toInt64();
}

} // namespace quenley::bench
