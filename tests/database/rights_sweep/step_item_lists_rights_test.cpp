#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The lists of papers that the risk windows and the statement assessments embed, and the statement lines that a lead
/// schedule covers, read and written under the members' own logins on Calder Mills.
class StepItemListsOnServer : public RightsSweepOnServer
{
protected:
    void complete()
    {
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A",
                   {{"A", engagement}});
    }
};

// A risk's substantive procedures and the papers that a risk or a line of the income statement activates list, for
// the team, each paper by its code, open or completed; a login off the team lists none, and one that stands for no
// employee may not ask.
TEST_F(StepItemListsOnServer, TheListsOfARiskAndALineShowTheTeamTheirPapersAndNobodyElse)
{
    const Value risk = db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R1', 'Stock miscounted', null, "
                                 "3, 4, 0, 0, 0, 0, null, 0, 1, 0, null, null)",
                                 {{"A", engagement}});
    const Value line =
        db.scalar("select min(ITEM_ID) from AS_AUDIT_ACCOUNT_ISITEMS where AUDIT_ID = :A", {{"A", engagement}});
    ASSERT_FALSE(line.isNull());
    const Params at{{"A", engagement},
                    {"R", risk},
                    {"L", line},
                    {"B11", paper(engagement, "B11")},
                    {"C1", paper(engagement, "C1")}};
    db.execute("insert into AD_RISK_SUBSTANTIVE_PROCEDURES (RISK_ID, ITEM_ID, AUDIT_ID) values (:R, :B11, :A)", at);
    db.execute("insert into AD_RISK_ISITEMS (RISK_ID, ACCOUNTISITEM_ID, AUDIT_ID) values (:R, :L, :A)", at);
    // C1 is to be active on risk, for a significant risk of the line.
    db.execute("update or insert into AS_AUDIT_ACTIVATOR_OBJECTS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, ACTIVATED_ON_RISK) "
               "values (:C1, 2, :A, 1) matching (OBJECT_ID, OBJECT_TYPE, AUDIT_ID)",
               at);
    db.execute(
        "insert into AS_AUDIT_ACTIVATOR_ISITEMS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, ITEM_ID, IS_RISK_SIGNIFICANT) "
        "values (:C1, 2, :A, :L, 1)",
        at);

    const struct
    {
        const char* list;
        const char* code;
    } lists[] = {
        {"select ITEM_SHIF from VIEW_USER_RISK_SUBSTANTIVEPROC where RISK_ID = :R and AUDIT_ID = :A", "B11"},
        {"select ITEM_SHIF from VIEW_USER_RISK_ACTIVATED_ITEMS where RISK_ID = :R and AUDIT_ID = :A", "C1"},
        {"select ITEM_SHIF from VIEW_USER_IS_R_ACTIVATED_ITS where ACCOUNTISITEM_ID = :L and AUDIT_ID = :A", "C1"},
    };
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "completed" : "open");
        if (completed)
            complete();
        for (const auto& [list, code] : lists) {
            SCOPED_TRACE(list);
            for (const char* login : {"READER", "NAIR", "OKAFOR"})
                EXPECT_THAT(rowsAs(login, list, at), ElementsAre(code)) << login;
            // A member denied the engagement reads none of the risk or the line itself; the papers that they
            // activate are the engagement's approach, which its tree lists to the whole team, but a risk's
            // substantive procedure is written in the paper, which he may not read.
            if (QString(list).contains("SUBSTANTIVEPROC"))
                EXPECT_THAT(rowsAs("DENIED", list, at), IsEmpty());
            else
                EXPECT_THAT(rowsAs("DENIED", list, at), ElementsAre(code));
            EXPECT_THAT(rowsAs("OUTSIDER", list, at), IsEmpty());
            EXPECT_THAT(runAs("NOBODY", list, at), HasSubstr("no permission"));
        }
    }
}

// That a paper is a risk's substantive procedure or tests a control activity is written in the paper: the risk's and
// the activity's lists name the papers that a return's views of those links show, and no other, open or completed.
// MEMBER is denied section A, where the letter A2 is; DENIED the whole engagement. Taking a paper he may not read off
// the tests is refused alike, whether it tests the activity or not.
TEST_F(StepItemListsOnServer, ARisksAndAnActivitysPapersAreListedAsAReturnsViewsShowThem)
{
    const Value risk = db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R1', 'Stock miscounted', null, "
                                 "3, 4, 0, 0, 0, 0, null, 0, 1, 0, null, null)",
                                 {{"A", engagement}});
    const Value control =
        db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Reconciliation')", {{"A", engagement}});
    const Params at{{"A", engagement},
                    {"R", risk},
                    {"C", control},
                    {"A2", paper(engagement, "A2")},
                    {"A11", paper(engagement, "A11")},
                    {"C1", paper(engagement, "C1")}};
    for (const char* item : {"A2", "C1"}) {
        const Params link{{"A", engagement}, {"R", risk}, {"C", control}, {"I", at[item]}};
        db.execute("execute procedure ADD_AD_RISK_SUBSTANTIVEPROC(:R, :I, :A)", link);
        db.execute("execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)", link);
    }
    const QString a2 = at["A2"].toString(), c1 = at["C1"].toString();
    const struct
    {
        const char* list;
        const char* returned;
    } pairs[] = {
        {"select ITEM_ID from VIEW_USER_RISK_SUBSTANTIVEPROC where RISK_ID = :R and AUDIT_ID = :A order by 1",
         "select ITEM_ID from VIEW_USER_AD_RISK_SP_S where RISK_ID = :R and AUDIT_ID = :A order by 1"},
        {"select ITEM_ID from VIEW_USER_CA_CONTROLTESTS where ACTION_ID = :C and AUDIT_ID = :A order by 1",
         "select ITEM_ID from VIEW_USER_AD_CA_SP_S where ACTION_ID = :C and AUDIT_ID = :A order by 1"},
        // The tests as the engagement's list of control activities shows them beside its approach.
        {"select ITEM_ID from VIEW_USER_AD_CA_CONTROL_TESTS where ACTION_ID = :C and AUDIT_ID = :A order by 1",
         "select ITEM_ID from VIEW_USER_AD_CA_SP_S where ACTION_ID = :C and AUDIT_ID = :A order by 1"},
    };
    const std::pair<const char*, QStringList> shown[] = {
        {"NAIR", {a2, c1}}, {"READER", {a2, c1}}, {"MEMBER", {c1}}, {"DENIED", {}}, {"OUTSIDER", {}}};
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "completed" : "open");
        if (completed)
            complete();
        for (const auto& [list, returned] : pairs) {
            SCOPED_TRACE(list);
            for (const auto& [login, papers] : shown) {
                EXPECT_EQ(rowsAs(login, returned, at), papers) << login;
                EXPECT_EQ(rowsAs(login, list, at), papers) << login;
            }
        }
        if (completed)
            break;
        for (const char* item : {"A2", "A11"})
            EXPECT_THAT(
                runAs("MEMBER", QString("execute procedure DELETE_AD_CA_CONTROL_TESTS(:C, :%1, :A)").arg(item), at),
                HasSubstr("ERRNOPERMISSIONS"))
                << item;
    }
}

// The statement lines that a lead schedule covers are a part of the engagement's approach: the team reads them; a
// member who may edit the approach and change the paper chooses them while the engagement is open and the paper is not
// signed off; nobody writes the table itself.
TEST_F(StepItemListsOnServer, ALeadSchedulesLinesAreChosenOnlyByAMemberWhoMayChangeItsApproach)
{
    const Value b12 = paper(engagement, "B12");
    const Value fsLine = db.scalar("select min(ITEM_ID) from AS_AUDIT_ACCOUNT_FSITEMS F where AUDIT_ID = :A "
                                   "and not exists (select 1 from AS_IT_LEADSCHEDULE_FSITEMS L where L.AUDIT_ID = "
                                   "F.AUDIT_ID and L.ITEM_ID = :I and L.FSITEM_ID = F.ITEM_ID)",
                                   {{"A", engagement}, {"I", b12}});
    ASSERT_FALSE(fsLine.isNull());
    const Params at{{"A", engagement}, {"I", b12}, {"F", fsLine}};
    const QString choose = "execute procedure UPDATE_AS_IT_LS_FSITEMS(:I, :A, :F, 1)";
    const QString chosen = "select count(*) from AS_IT_LEADSCHEDULE_FSITEMS where AUDIT_ID = :A and ITEM_ID = :I "
                           "and FSITEM_ID = :F";
    const QString read = "select count(*) from VIEW_USER_AS_IT_LS_FSITEMS where AUDIT_ID = :A and ITEM_ID = :I";
    const QString lines = db.scalar(read, at).toString();
    ASSERT_NE(lines, "0");

    EXPECT_EQ(scalarAs("READER", read, at), lines);
    EXPECT_EQ(scalarAs("OUTSIDER", read, at), "0");
    for (const char* login : {"READER", "NAIR"})
        EXPECT_THAT(runAs(login, choose, at), HasSubstr("ERRNOPERMISSIONS")) << login;
    EXPECT_THAT(runAs("NOBODY", choose, at), HasSubstr("no permission"));
    EXPECT_THAT(runAs("OUTSIDER", choose, at), HasSubstr("ERRNOTATEAMMEMBER"));
    EXPECT_THAT(runAs("MEMBER",
                      "insert into AS_IT_LEADSCHEDULE_FSITEMS (AUDIT_ID, ITEM_ID, FSITEM_ID) "
                      "values (:A, :I, :F)",
                      at),
                HasSubstr("no permission"));
    EXPECT_THAT(runAs("MEMBER", choose, at), HasSubstr("ERRNOPERMISSIONS")) << "his team row lets him not";
    EXPECT_EQ(db.scalar(chosen, at).toInt(), 0);

    letEditTheApproach({"MEMBER"});
    EXPECT_EQ(runAs("MEMBER", choose, at), "no error");
    EXPECT_EQ(db.scalar(chosen, at).toInt(), 1);

    // Checked, the paper keeps its lines; completed, so does the engagement.
    signPaper(engagement, "B12", "CHECKED", employeeOf("OKAFOR"), QDateTime::currentDateTime());
    EXPECT_THAT(runAs("MEMBER", "execute procedure UPDATE_AS_IT_LS_FSITEMS(:I, :A, :F, 0)", at),
                HasSubstr("ERRNOPERMISSIONS"));
    complete();
    EXPECT_THAT(runAs("MEMBER", "execute procedure UPDATE_AS_IT_LS_FSITEMS(:I, :A, :F, 0)", at),
                HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(db.scalar(chosen, at).toInt(), 1);
}

} // namespace
} // namespace quenley::test
