#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "support/app/test_app.h"
#include "support/benchmark.h"
#include "support/large_methodology/large_methodology.h"

namespace quenley::bench {
namespace {

const QString kSearched = "3";

// What the search window runs for its papers and its questions, with its "Search in" boxes as they start: codes,
// names and descriptions. The window's data sets sort the rows by code and name.
const Sql kDocuments{"select I.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE, "
                     "I.ACTUAL_ACCESS_LEVEL as ACCESS_LEVEL, F.FOUND_IN "
                     "from (select ITEM_ID, cast(list(FOUND_IN, ',') as varchar(30)) as FOUND_IN "
                     "from SEARCH_DOCUMENTS(:AUDIT_ID, :SEARCH_STRING, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0) "
                     "group by ITEM_ID) F "
                     "join VIEW_USER_AUDIT_CHOOSE_ITEM I on I.ITEM_ID = F.ITEM_ID and I.AUDIT_ID = :AUDIT_ID"};
const Sql kChecklists{"select ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_VALUE, ITEM_NOTE, STEPITEM_ID, "
                      "STEPITEM_NAME, FOUND_IN from SEARCH_CHECKLISTS(:AUDIT_ID, :SEARCH_STRING, 1, 1, 1, 0)"};
const QString kFoundOrder = "ITEM_SHIF;ITEM_NAME";

/// The yardstick: the same rows in one query over the engagement's own tables, the employee's access rows joined.
/// A paper is found once, a question once for each place that holds the text.
const Sql kBare{
    "with READABLE as (select I.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE, "
    "coalesce(L.ACCESS_LEVEL, 0) as ACCESS_LEVEL from AS_AUDIT_STEP_ITEMS I "
    "join AUDIT_TEAMS T on T.AUDIT_ID = I.AUDIT_ID and T.EMPLOYEE_ID = :EMPLOYEE_ID "
    "left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID "
    "and L.EMPLOYEE_ID = :EMPLOYEE_ID "
    "where I.AUDIT_ID = :AUDIT_ID and I.ITEM_ACTIVE = 1 and coalesce(L.ACTUAL_ACCESS_LEVEL, 1) > 1), "
    "PLACES (FOUND_IN) as (select 0 from RDB$DATABASE union all select 1 from RDB$DATABASE "
    "union all select 2 from RDB$DATABASE) "
    "select P.ITEM_ID, P.ITEM_SHIF, P.ITEM_NAME, P.ITEM_DESC, cast(null as smallint) as ITEM_VALUE, "
    "cast(null as blob sub_type text) as ITEM_NOTE from READABLE P "
    "where P.ITEM_SHIF containing cast(:SEARCH_STRING as varchar(255)) or P.ITEM_NAME containing :SEARCH_STRING "
    "or P.ITEM_DESC containing :SEARCH_STRING "
    "union all "
    "select Q.ITEM_ID, Q.ITEM_SHIF, Q.ITEM_NAME, Q.ITEM_DESCRIPTION, D.ITEM_VALUE, D.ITEM_NOTE from READABLE P "
    "join AS_IT_CHECKLIST_ITEMS Q on Q.STEPITEM_ID = P.ITEM_ID and Q.AUDIT_ID = :AUDIT_ID "
    "left join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID "
    "cross join PLACES F "
    "where Q.ITEM_ACTIVE = 1 and (F.FOUND_IN = 0 and Q.ITEM_SHIF containing cast(:SEARCH_STRING as varchar(255)) "
    "or F.FOUND_IN = 1 and Q.ITEM_NAME containing :SEARCH_STRING "
    "or F.FOUND_IN = 2 and Q.ITEM_DESCRIPTION containing :SEARCH_STRING)"};

/// On the server: an engagement on the large methodology, 5,000 papers with 20,000 questions, and a member of its
/// team who may read every section but is denied the papers of the areas whose codes begin with 1.
struct Engagement
{
    Engagement()
    {
        test::TestDatabase& db = app.database();
        questions = addQuestions(db, method);
        const qint64 leader = db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT").toInt64();
        audit = db.scalar("insert into AUDIT_AUDITS (AUDIT_NAME, AUDIT_TYPE, AUDIT_STEP_ID, AUDIT_TEAM_LEADER) "
                          "values ('Annual audit', 0, :METHOD, :LEADER) returning AUDIT_ID",
                          {{"METHOD", method}, {"LEADER", leader}})
                    .toInt64();
        for (const qint64 member : {leader, searcher})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 0)",
                       {{"A", audit}, {"E", member}});
        db.execute("execute procedure COPY_METHOD(:METHOD, :A)", {{"METHOD", method}, {"A", audit}});
        db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", audit}});
        const Params member{{"A", audit}, {"E", searcher}};
        db.execute("update AS_ACL_STEPS set ACCESS_LEVEL = 2 where AUDIT_ID = :A and EMPLOYEE_ID = :E", member);
        db.execute("update AS_ACL_STEP_ITEMS L set ACCESS_LEVEL = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E "
                   "and exists (select 1 from AS_AUDIT_STEP_ITEMS I where I.ITEM_ID = L.ITEM_ID "
                   "and I.AUDIT_ID = L.AUDIT_ID and I.ITEM_SHIF starting with '1')",
                   member);
    }

    test::TestApp app{test::TestServices::Server};
    qint64 method = buildMethodology(kSections, "S", "Search benchmark");
    qint64 searcher = app.addUser("SEARCHER", {{"Audits", aclRead}});
    qint64 questions = 0;
    qint64 audit = -1;
};

int rowsOf(Transaction& transaction, const Sql& sql, const Params& params, const QString& sort = {})
{
    DataSet rows(transaction);
    rows.define({.select = sql});
    rows.setSort(sort);
    rows.open(params);
    return rows.rowCount();
}

Measurement searching()
{
    Engagement data;
    Connection asMember(data.app.database().options("SEARCHER"));
    Connection asAdministrator(data.app.database().options());
    Transaction member(asMember, Transaction::ReadOnly);
    Transaction administrator(asAdministrator, Transaction::ReadOnly);
    const Params params{{"AUDIT_ID", data.audit}, {"SEARCH_STRING", kSearched}, {"EMPLOYEE_ID", data.searcher}};

    int found = 0;
    const Side ours{.work = [&] {
        found = rowsOf(member, kDocuments, params, kFoundOrder) + rowsOf(member, kChecklists, params, kFoundOrder);
    }};
    int foundBare = 0;
    const Side bare{.work = [&] { foundBare = rowsOf(administrator, kBare, params); }};
    ours.work();
    bare.work();
    const qint64 denied = administrator
                              .scalar(Sql{"select count(*) from AS_ACL_STEP_ITEMS where AUDIT_ID = :AUDIT_ID "
                                          "and EMPLOYEE_ID = :EMPLOYEE_ID and ACTUAL_ACCESS_LEVEL = 1"},
                                      params)
                              .toInt64();
    // The areas 1 and 10 to 19: 11 of 50, of 100 papers each.
    expectCount("papers denied to the member", denied, 1100);
    expectCount("questions of the engagement", data.questions,
                qint64(kSections) * kItemsPerSection / 2 * kQuestionsPerChecklist);
    expectCount("papers and questions found, as the bare query finds them", found, foundBare);
    if (found < 1000)
        throw Error(QString("The search found %1 rows").arg(found));
    return compare(ours, bare);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Searching applies the rights of the employee as the query does: a join over the engagement's access rows.
    return {{"search", 1.5, searching}};
}

} // namespace quenley::bench
