#include "methodology/model/method_store.h"
#include "methodology/model/root/step_access.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "support/app/test_app.h"
#include "support/benchmark.h"
#include "support/database/test_server.h"
#include "support/grown_firm/grown_firm.h"
#include "support/large_methodology/large_methodology.h"

namespace quenley::bench {
namespace {

// The yardstick: what the editors read of the engagement for the member, fetched from its own tables with his access
// rows joined, as three plain statements: his level on each paper with its marks, on each section with its marks and
// parent, and the marks of the questions and procedures in the papers he reads.
const Sql kBarePapers{"select I.ITEM_ID, I.STEP_ID, coalesce(L.ACTUAL_ACCESS_LEVEL, 1) as LEVEL, D.COMPLETED, "
                      "D.COMPLETED_BY, D.CHECKED, D.CHECKED_BY_MANAGER, D.CHECKED_BY_PARTNER "
                      "from AS_AUDIT_STEP_ITEMS I "
                      "left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID "
                      "and L.EMPLOYEE_ID = :EMPLOYEE_ID "
                      "left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID "
                      "where I.AUDIT_ID = :AUDIT_ID"};
const Sql kBareSections{"select S.STEP_ID, P.ID_TO as PARENT_ID, coalesce(L.ACTUAL_ACCESS_LEVEL, 1) as LEVEL, "
                        "D.COMPLETED, D.COMPLETED_BY, D.CHECKED, D.CHECKED_BY_MANAGER, D.CHECKED_BY_PARTNER "
                        "from AS_AUDIT_STEPS S "
                        "left join AS_AUDIT_STEP_LINKS P on P.ID_FROM = S.STEP_ID and P.AUDIT_ID = S.AUDIT_ID "
                        "and P.DISTANCE = 1 "
                        "left join AS_ACL_STEPS L on L.STEP_ID = S.STEP_ID and L.AUDIT_ID = S.AUDIT_ID "
                        "and L.EMPLOYEE_ID = :EMPLOYEE_ID "
                        "left join AD_AUDIT_STEPS D on D.STEP_ID = S.STEP_ID and D.AUDIT_ID = S.AUDIT_ID "
                        "where S.AUDIT_ID = :AUDIT_ID"};
const Sql kBareMarks{"select Q.STEPITEM_ID, D.COMPLETED, D.COMPLETED_BY, D.CHECKED, D.CHECKED_BY_MANAGER, "
                     "D.CHECKED_BY_PARTNER from AD_IT_CHECKLIST_ITEMS D "
                     "join AS_IT_CHECKLIST_ITEMS Q on Q.ITEM_ID = D.ITEM_ID and Q.AUDIT_ID = D.AUDIT_ID "
                     "join AS_ACL_STEP_ITEMS L on L.ITEM_ID = Q.STEPITEM_ID and L.AUDIT_ID = D.AUDIT_ID "
                     "and L.EMPLOYEE_ID = :EMPLOYEE_ID "
                     "where D.AUDIT_ID = :AUDIT_ID and L.ACTUAL_ACCESS_LEVEL > 1 and (D.COMPLETED = 1 "
                     "or D.CHECKED = 1 or D.CHECKED_BY_MANAGER = 1 or D.CHECKED_BY_PARTNER = 1) "
                     "union all "
                     "select P.STEPITEM_ID, D.COMPLETED, D.COMPLETED_BY, D.CHECKED, D.CHECKED_BY_MANAGER, "
                     "D.CHECKED_BY_PARTNER from AD_IT_PROGRAM_ITEMS D "
                     "join AS_IT_PROGRAM_ITEMS P on P.ITEM_ID = D.ITEM_ID and P.AUDIT_ID = D.AUDIT_ID "
                     "join AS_ACL_STEP_ITEMS L on L.ITEM_ID = P.STEPITEM_ID and L.AUDIT_ID = D.AUDIT_ID "
                     "and L.EMPLOYEE_ID = :EMPLOYEE_ID "
                     "where D.AUDIT_ID = :AUDIT_ID and L.ACTUAL_ACCESS_LEVEL > 1 and (D.COMPLETED = 1 "
                     "or D.CHECKED = 1 or D.CHECKED_BY_MANAGER = 1 or D.CHECKED_BY_PARTNER = 1)"};

// The papers whose deletion would take work signed off for the member, by the rule of the server's guard: a paper or
// one of its lines bearing a review mark, or completed by another while he does not control the paper.
const QString kKeepingWork =
    "select count(*) from AS_AUDIT_STEP_ITEMS I "
    "join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID and L.EMPLOYEE_ID = :EMPLOYEE_ID "
    "where I.AUDIT_ID = :AUDIT_ID and L.ACTUAL_ACCESS_LEVEL > 1 and (exists (select 1 from AD_AUDIT_STEP_ITEMS D "
    "where D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID and (D.CHECKED = 1 or D.CHECKED_BY_MANAGER = 1 "
    "or D.CHECKED_BY_PARTNER = 1 or L.ACTUAL_ACCESS_LEVEL < 4 and D.COMPLETED = 1 "
    "and D.COMPLETED_BY <> :EMPLOYEE_ID)) "
    "or exists (select 1 from AS_IT_CHECKLIST_ITEMS Q join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID "
    "and D.AUDIT_ID = Q.AUDIT_ID where Q.STEPITEM_ID = I.ITEM_ID and Q.AUDIT_ID = I.AUDIT_ID and (D.CHECKED = 1 "
    "or D.CHECKED_BY_MANAGER = 1 or D.CHECKED_BY_PARTNER = 1 or L.ACTUAL_ACCESS_LEVEL < 4 and D.COMPLETED = 1 "
    "and D.COMPLETED_BY <> :EMPLOYEE_ID)))";

/// The grown firm on a private server, and in it the large engagement: the large methodology with its 20,000
/// questions, its team of thirty and the user on 2,000 teams, who has full access to every section and paper. A
/// colleague completed a quarter of the questions and the user another quarter; a tenth of the papers bear the
/// manager's review mark.
struct Engagement
{
    Engagement()
    {
        server.addLogin(kGrownUser);
        app.start();
        test::TestDatabase& db = app.database();
        method = buildMethodology(kSections, "A", "Approach benchmark");
        questions = addQuestions(db, method);
        team = teamOf(db);
        user = db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :L", {{"L", kGrownUser}})
                   .toInt64();
        audit = db.scalar("insert into AUDIT_AUDITS (AUDIT_NAME, AUDIT_TYPE, AUDIT_STEP_ID, AUDIT_TEAM_LEADER) "
                          "values ('Annual audit', 0, :METHOD, :LEADER) returning AUDIT_ID",
                          {{"METHOD", method}, {"LEADER", team.front()}})
                    .toInt64();
        std::vector<qint64> members = team;
        members.push_back(user);
        for (const qint64 member : members)
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
                       {{"A", audit}, {"E", member}});
        db.execute("execute procedure COPY_METHOD(:METHOD, :A)", {{"METHOD", method}, {"A", audit}});
        db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", audit}});
        const Params on{{"A", audit}, {"COLLEAGUE", team[1]}, {"USER", user}, {"MANAGER", team.front()}};
        for (const char* levels : {"AS_ACL_STEPS", "AS_ACL_STEP_ITEMS"})
            db.execute(QString("update %1 set ACCESS_LEVEL = 3, ACTUAL_ACCESS_LEVEL = 3 where AUDIT_ID = :A "
                               "and EMPLOYEE_ID = :USER")
                           .arg(levels),
                       on);
        db.execute(
            "merge into AD_IT_CHECKLIST_ITEMS D using (select ITEM_ID, AUDIT_ID, iif(mod(ITEM_ID, 4) = 0, "
            "cast(:COLLEAGUE as bigint), cast(:USER as bigint)) as BY_WHOM from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and PARENT_ID is "
            "not null and mod(ITEM_ID, 4) in (0, 1)) Q on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID "
            "when matched then update set COMPLETED = 1, COMPLETED_ON = current_timestamp, "
            "COMPLETED_BY = Q.BY_WHOM "
            "when not matched then insert (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
            "values (Q.ITEM_ID, Q.AUDIT_ID, 1, current_timestamp, Q.BY_WHOM)",
            on);
        db.execute("merge into AD_AUDIT_STEP_ITEMS D using (select ITEM_ID, AUDIT_ID from AS_AUDIT_STEP_ITEMS "
                   "where AUDIT_ID = :A and mod(ITEM_ID, 10) = 0) I on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = "
                   "I.AUDIT_ID when matched then update set CHECKED = 1, CHECKED_ON = current_timestamp, "
                   "CHECKED_BY = :MANAGER, CHECKED_BY_MANAGER = 1, CHECKED_BY_MANAGER_ON = current_timestamp, "
                   "CHECKED_BY_MANAGER_BY = :MANAGER "
                   "when not matched then insert (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON, CHECKED_BY, "
                   "CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY) values (I.ITEM_ID, I.AUDIT_ID, "
                   "1, current_timestamp, :MANAGER, 1, current_timestamp, :MANAGER)",
                   on);
        papers = db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", on).toInt64();
        marked =
            db.scalar("select count(*) from AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and COMPLETED = 1", on).toInt64();
        keepingWork = db.scalar(kKeepingWork, {{"AUDIT_ID", audit}, {"EMPLOYEE_ID", user}}).toInt64();
        const qint64 teamSize = rowsOfEngagement(db, "AUDIT_TEAMS", audit);
        const qint64 engagements = db.scalar("select count(*) from AUDIT_AUDITS").toInt64();
        if (questions != kSections * kItemsPerSection / 2 * kQuestionsPerChecklist ||
            papers != kSections * kItemsPerSection || marked < questions / 3 || teamSize != kTeam + 1 ||
            engagements != kGrownEngagements + 1 || keepingWork < papers / 4 || keepingWork == papers)
            throw Error(QString("The engagement holds %1 questions (%2 completed), %3 papers (%4 keep signed work) "
                                "and a team of %5, in a firm of %6 engagements")
                            .arg(questions)
                            .arg(marked)
                            .arg(papers)
                            .arg(keepingWork)
                            .arg(teamSize)
                            .arg(engagements));
        app.restart(kGrownUser);
    }

    QString file() const { return folder.filePath("approach.fdb"); }

    test::TestServer server;
    QTemporaryDir folder;
    test::TestApp app{(GrownFirm::copyInto(file()), server.options(file()))};
    qint64 method = -1;
    qint64 questions = 0;
    qint64 papers = 0;
    qint64 marked = 0;
    qint64 keepingWork = 0;
    std::vector<qint64> team;
    qint64 user = -1;
    qint64 audit = -1;
};

int rowsOf(Transaction& transaction, const Sql& sql, const Params& params)
{
    DataSet rows(transaction);
    rows.define({.select = sql});
    rows.open(params);
    return rows.rowCount();
}

/// What the approach editor and a paper's editor read before they grey what the server refuses for signed work: the
/// member's levels and marks on every paper and section and the marks of the lines, read once per editor session.
Measurement reading()
{
    Engagement& data = shared<Engagement>();
    std::vector<qint64> papers;
    for (const QString& id :
         data.app.database().rows("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", data.audit}}))
        papers.push_back(id.toLongLong());
    qint64 keeping = 0;
    const Side ours{.work = [&] {
        TMethodStore store(data.audit, -1);
        TStepAccess access(store);
        keeping = 0;
        for (const qint64 paper : papers)
            keeping += access.ItemKeepsSignedWork(paper) ? 1 : 0;
    }};
    Connection asAdministrator(data.app.database().options());
    Transaction administrator(asAdministrator, Transaction::ReadOnly);
    const Params params{{"AUDIT_ID", data.audit}, {"EMPLOYEE_ID", data.user}};
    int bareRows = 0;
    const Side bare{.work = [&] {
        bareRows = rowsOf(administrator, kBarePapers, params) + rowsOf(administrator, kBareSections, params) +
                   rowsOf(administrator, kBareMarks, params);
    }};
    ours.work();
    bare.work();
    if (keeping != data.keepingWork || bareRows < data.papers + data.marked)
        throw Error(QString("The editors find %1 papers that keep signed work of %2, the bare statements %3 rows")
                        .arg(keeping)
                        .arg(data.keepingWork)
                        .arg(bareRows));
    return compare(ours, bare);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The views apply the member's rights row by row as the bare statements do by a join over his access rows.
    return {{"approach-signed-work", 1.5, reading}};
}

} // namespace quenley::bench
