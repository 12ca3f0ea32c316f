#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using ServiceViewsOnServer = RightsSweepOnServer;

const QString kMyAudits{"select AUDIT_SHIF, AUDIT_COMPLETED, IS_TEAM_LEADER, IS_MANAGER, IS_PARTNER "
                        "from VIEW_USER_AUDITS order by AUDIT_SHIF"};

// Each login sees the engagements of its own teams, and its own roles on them, whether the engagement is open or
// completed; a login off every team sees none, and one that stands for no employee may not read them.
TEST_F(ServiceViewsOnServer, EachLoginSeesItsOwnEngagementsAndRoles)
{
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "completed" : "open");
        if (completed)
            db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A",
                       {{"A", engagement}});
        const QString state = completed ? "1" : "0";
        EXPECT_THAT(rowsAs("READER", kMyAudits), ElementsAre("CM-2025|" + state + "|false|false|false"));
        EXPECT_THAT(rowsAs("DENIED", kMyAudits), ElementsAre("CM-2025|" + state + "|false|false|false"));
        EXPECT_THAT(rowsAs("HARLOW", kMyAudits),
                    ElementsAre("BW-2025|0|false|false|true", "CM-2025|" + state + "|false|false|true"));
        EXPECT_THAT(rowsAs("OKAFOR", kMyAudits),
                    ElementsAre("BW-2025|0|false|true|false", "CM-2025|" + state + "|false|true|false"));
        EXPECT_THAT(rowsAs("OUTSIDER", kMyAudits), IsEmpty());
        EXPECT_THAT(runAs("NOBODY", kMyAudits), HasSubstr("no permission"));
    }
}

// The current employee is the one the login stands for; a login that stands for none may not ask.
TEST_F(ServiceViewsOnServer, TheCurrentEmployeeIsTheLoginsOwn)
{
    const QString sql = "select EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE";
    for (const char* login : {"READER", "NAIR", "OUTSIDER"})
        EXPECT_THAT(rowsAs(login, sql), ElementsAre(QString::number(employeeOf(login)))) << login;
    EXPECT_THAT(runAs("NOBODY", sql), HasSubstr("no permission"));
}

// The key pairs of a return are written only by the return's own procedures: a login that could record one would
// point a copy's key at a row of its choosing.
TEST_F(ServiceViewsOnServer, NoLoginRecordsAKeyPairOfItsOwn)
{
    for (const char* login : {"NAIR", "OUTSIDER"}) {
        EXPECT_THAT(runAs(login, "select NEW_ID from ADD_GTT_ID_PAIR(1, :A, 'AUDIT_AUDITS')", {{"A", other}}),
                    HasSubstr("no permission"))
            << login;
        EXPECT_THAT(runAs(login, "select NEW_ID from OFFLINE_MERGE_NEW_KEY(1, 'AUDIT_AUDITS')"),
                    HasSubstr("ERRNOPERMISSIONS"))
            << login;
        EXPECT_EQ(scalarAs(login, "select NEW_ID from GET_GTT_ID_PAIR_DEF(1, 'AUDIT_AUDITS', 7)"), "7") << login;
    }
}

// The level that holds for each member on a section, the own one or the one it inherits, is the caller's own; a
// login off the team reads no section.
TEST_F(ServiceViewsOnServer, EachMemberReadsHisOwnLevelOfASection)
{
    const QString sql = "select ACTUAL_ACCESS_LEVEL from VIEW_USER_AUDIT_STEPS where STEP_ID = :S and AUDIT_ID = :A";
    const Params sectionA{{"S", section(engagement, "A")}, {"A", engagement}};
    const Params sectionB{{"S", section(engagement, "B")}, {"A", engagement}};
    const std::pair<const char*, const char*> levels[] = {
        {"OKAFOR", "3|3"}, {"READER", "2|2"}, {"MEMBER", "1|3"}, {"DENIED", "1|1"}};
    for (const auto& [login, level] : levels)
        EXPECT_EQ(scalarAs(login, sql, sectionA) + "|" + scalarAs(login, sql, sectionB), QString(level)) << login;
    EXPECT_THAT(rowsAs("OUTSIDER", sql, sectionA), IsEmpty());
}

// The lists of an engagement's approach and the questions of its papers, which its activation settings read, are read
// through the team's views only: the lists by every member, as they belong to the whole engagement, the questions of a
// paper only by who may read it, and the tables by nobody. A member changes the lists only with full access at the
// root, and once the engagement is completed nobody does.
TEST_F(ServiceViewsOnServer, TheListsAndLinesOfAnEngagementsApproachAreItsTeams)
{
    const Params on{{"A", engagement}, {"A1", paper(engagement, "A1")}};
    const QString counts =
        "select (select count(*) from TM_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A) || '|' || "
        "(select count(*) from TM_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A) || '|' || "
        "(select count(*) from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :A1) from RDB$DATABASE";
    const QStringList whole = db.scalar(counts, on).toString().split('|');
    ASSERT_EQ(whole.size(), 3);
    ASSERT_NE(whole[2], "0");
    const QString all = whole.join('|');
    const QString listsOnly = whole[0] + "|" + whole[1] + "|0";
    const std::pair<const char*, QString> readers[] = {{"OKAFOR", all},       {"NAIR", all},
                                                       {"READER", all},       {"MEMBER", listsOnly},
                                                       {"DENIED", listsOnly}, {"OUTSIDER", "0|0|0"}};
    for (const auto& [login, seen] : readers)
        EXPECT_EQ(scalarAs(login, counts, on), seen) << login;
    for (const char* table : {"AUDIT_RISK_ASSERTIONS", "AS_AUDIT_RISK_ASSERTIONS", "AUDIT_ACCOUNT_ITEMS",
                              "AS_AUDIT_ACCOUNT_ITEMS", "IT_CHECKLIST_ITEMS", "AS_IT_CHECKLIST_ITEMS"})
        EXPECT_THAT(runAs("NAIR", QString("select count(*) from %1").arg(table)), HasSubstr("no permission")) << table;

    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A", on);
    const QString rename = "update TM_AUDIT_RISK_ASSERTIONS set ASSERTION_NAME = 'Renamed' where AUDIT_ID = :A";
    const QString renamed = "select count(*) from AS_AUDIT_RISK_ASSERTIONS where ASSERTION_NAME = 'Renamed'";
    for (const char* login : {"READER", "DENIED"})
        EXPECT_THAT(runAs(login, rename, on), HasSubstr("ERRNOPERMISSIONS")) << login;
    EXPECT_THAT(runAs("OUTSIDER",
                      "insert into TM_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_CODE, ASSERTION_NAME) "
                      "values (:A, 'ZZ', 'Renamed')",
                      on),
                HasSubstr("ERRNOTATEAMMEMBER"));
    EXPECT_EQ(db.scalar(renamed).toInt(), 0);

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", on);
    for (const char* login : {"OKAFOR", "NAIR", "MEMBER"}) {
        EXPECT_THAT(runAs(login, rename, on), HasSubstr("ERRAUDITISCOMPLETED")) << login;
        EXPECT_THAT(runAs(login, "update TM_AUDIT_ACCOUNT_ITEMS set ITEM_NAME = 'Renamed' where AUDIT_ID = :A", on),
                    HasSubstr("ERRAUDITISCOMPLETED"))
            << login;
    }
    EXPECT_EQ(db.scalar(renamed).toInt(), 0);
}

} // namespace
} // namespace quenley::test
