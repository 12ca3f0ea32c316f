/*
 * Runs the stored procedures for an engagement's control activities against a test database and
 * compares what the tables and views hold afterwards. The fixture builds one fully linked activity
 * before each test, so a test starts from a known snapshot, changes it through a procedure and
 * takes the snapshot again with stored(). Refusals are checked by the error code in the message
 * and, in most cases, by a snapshot showing that nothing moved. Copies are made from the fixture's
 * engagement and read through the same snapshot, which makes original and copy directly
 * comparable.
 */
#include "risk/database/engagement_lines.h"
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// An engagement with two assertions, two lines of each statement, a rated risk and one control activity that bears on
/// all of them, is assessed, tested in the first paper and identified in the second.
class ControlActivities : public testing::Test
{
protected:
    // The order matters: the assertions and statement lines come first, then the risk and the
    // activity, because the link procedures below refer to all of them by key. A test that needs
    // an empty activity has to delete these rows itself.
    ControlActivities()
    {
        // Sorting by key makes papers[0] and papers[1] the same two papers in each run. The
        // methodology has to supply at least two, since both are indexed below without a size
        // check.
        for (const QString& item :
             db.rows("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by ITEM_ID", {{"A", audit}}))
            papers.push_back(item.toLongLong());
        addAssertionsAndStatementLines(db, audit);
        risk = addRisk("Revenue cut-off", 4, 5);
        control = addControl("Monthly reconciliation");
        // One parameter map serves all five calls, although R is named only by the last. The
        // argument order differs between procedures: the assertion call takes the activity first,
        // the statement line calls take the engagement first. The two statements get different
        // lines, 9201 and 9202, so a link stored under the wrong statement would show in the
        // snapshot.
        for (const char* link : {"UPDATE_AD_CA_ASSERTS(:C, :A, 9101, 1)", "UPDATE_AD_CA_ASSERTS(:C, :A, 9102, 1)",
                                 "UPDATE_AD_CA_SFPITEM(:A, :C, 9201, 1)", "UPDATE_AD_CA_ISITEM(:A, :C, 9202, 1)",
                                 "ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)"})
            db.execute(QString("execute procedure ") + link, {{"A", audit}, {"C", control}, {"R", risk}});
        // The 1 for IS_EFFECTIVE and the 1 for TEST_CONTROL are what stored() later reads back as
        // "effective:1/1".
        db.execute("insert into AUDIT_CONTROL_ACTIONS_ASSESS (ACTION_ID, AUDIT_ID, IS_EFFECTIVE, IS_EFFECTIVE_BD, "
                   "IS_APPROPRIATELY_PLANNED_BD, IS_PERSON_SUITABLE_BD, IS_EMBEDDED_BD, IS_PERFORMED_IN_SERIES_BD, "
                   "TEST_CONTROL) values (:C, :A, 1, 1, 0, 0, 0, 0, 1)",
                   {{"A", audit}, {"C", control}});
        // The test and the identification are inserted directly and go to different papers, so the
        // two tables can't be mistaken for each other by paper.
        db.execute("insert into AD_CA_CONTROL_TESTS (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)",
                   {{"A", audit}, {"C", control}, {"I", papers[0]}});
        db.execute("insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)",
                   {{"A", audit}, {"C", control}, {"I", papers[1]}});
    }

    // Returns the new key through the returning clause. A test may later set the likelihood to 0
    // to get a risk that is not rated.
    qint64 addRisk(const QString& name, int likelihood, int impact)
    {
        return db
            .scalar("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                    "values (:A, :N, :L, :I) returning RISK_ID",
                    {{"A", audit}, {"N", name}, {"L", likelihood}, {"I", impact}})
            .toInt64();
    }

    // The arguments are positional, and stored() reads this activity back as "Monthly
    // reconciliation/CA-1/2/1/1": name, code, component, type and effect on impact. Changing a
    // number here changes the expected snapshots in several tests. The procedure also accepts just
    // its first three arguments, as other tests call it.
    qint64 addControl(const QString& name)
    {
        return db
            .scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, :N, 'Signed by the controller', 2, 1, 1, "
                    "'CA-1', null, null, null, 1, 0)",
                    {{"A", audit}, {"N", name}})
            .toInt64();
    }

    /// Everything stored of an engagement's activities and what they bear on, one line per table, by name.
    QStringList stored(qint64 engagement)
    {
        const Params a{{"A", engagement}};
        // Rows are joined with a space, so a table without rows gives an empty string, while the
        // two count queries give a row even then and read "tests:0" and "found:0". Tests pick
        // entries by position, for example [1] for assertions and [4] for risks, so a new query
        // belongs at the end of the list.
        const auto joined = [&](const QString& sql) { return db.rows(sql, a).join(' '); };
        return {
            joined("select ACTION_NAME || '/' || ACTION_CODE || '/' || ACTION_CONTROL_COMPONENT || '/' || ACTION_TYPE "
                   "|| '/' || AFFECTS_IMPACT from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A order by 1"),
            joined("select ASSERTION_ID from AD_CA_ASSERTS where AUDIT_ID = :A order by 1"),
            joined("select 'SFP' || ACCOUNTITEM_ID from AD_CA_SFPITEMS where AUDIT_ID = :A order by 1"),
            joined("select 'IS' || ACCOUNTISITEM_ID from AD_CA_ISITEMS where AUDIT_ID = :A order by 1"),
            joined("select 'risk:' || R.RISK_NAME from AD_RISK_CONTROL_ACTIONS L join AUDIT_RISK_REGISTER R on "
                   "R.RISK_ID = L.RISK_ID where L.AUDIT_ID = :A order by 1"),
            joined("select 'effective:' || IS_EFFECTIVE || '/' || TEST_CONTROL from AUDIT_CONTROL_ACTIONS_ASSESS "
                   "where AUDIT_ID = :A"),
            joined("select 'tests:' || count(*) from AD_CA_CONTROL_TESTS where AUDIT_ID = :A"),
            joined("select 'found:' || count(*) from AD_DOCUMENT_CA_IDENTIFIED where AUDIT_ID = :A"),
        };
    }

    // Copies the fixture's engagement and returns the key of the new one. The options are codes
    // that each end in a semicolon, such as "RARR;RACA;", and an empty string asks for none of the
    // optional parts.
    qint64 copy(const QString& options)
    {
        return db.scalar("execute procedure COPY_AUDIT(:A, null, null, :O)", {{"A", audit}, {"O", options}}).toInt64();
    }

    // Members are initialised in the order of declaration: the database reference needs services,
    // and the engagement needs both the database and the methodology. Moving audit above either of
    // them would use a member before it is set.
    TestServices services;
    TestDatabase& db = services.database();
    qint64 method = addSampleMethodology();
    qint64 audit = addBareEngagement(db, method);
    std::vector<qint64> papers;
    // The -1 stands until the constructor body stores the real keys.
    qint64 risk = -1;
    qint64 control = -1;
};

TEST_F(ControlActivities, LinksAreStoredOnceUntickedOnesGoAndDeletingTheActivityTakesEverythingWithIt)
{
    // Confirms the starting state first, so that the empty results further down prove a removal
    // and not a setup that never stored anything.
    EXPECT_THAT(stored(audit), ElementsAre("Monthly reconciliation/CA-1/2/1/1", "9101 9102", "SFP9201", "IS9202",
                                           "risk:Revenue cut-off", "effective:1/1", "tests:1", "found:1"));
    const Params on{{"A", audit}, {"C", control}};
    // Assertion 9101 is already linked, so ticking it again must leave one row; a second would
    // read "9101 9101". The flag 0 in the next two calls removes a link.
    db.execute("execute procedure UPDATE_AD_CA_ASSERTS(:C, :A, 9101, 1)", on);
    db.execute("execute procedure UPDATE_AD_CA_ASSERTS(:C, :A, 9102, 0)", on);
    db.execute("execute procedure UPDATE_AD_CA_SFPITEM(:A, :C, 9201, 0)", on);
    EXPECT_EQ(stored(audit)[1], "9101");
    EXPECT_EQ(stored(audit)[2], "");

    db.execute("execute procedure DELETE_AUDIT_CONTROL_ACTION(:C)", on);
    // The two counts read 0 instead of an empty string, because count(*) returns a row for an
    // empty set.
    EXPECT_THAT(stored(audit), ElementsAre("", "", "", "", "", "", "tests:0", "found:0"));
    // An activity already gone is told as gone, not deleted again in silence.
    EXPECT_THAT(errorOf([&] { db.execute("execute procedure DELETE_AUDIT_CONTROL_ACTION(:C)", on); }),
                HasSubstr("ERRROWGONE"));
}

TEST_F(ControlActivities, ALinkToAnActivityThatIsGoneOrOfAnotherEngagementIsRefusedByNameAndStoresNothing)
{
    const qint64 other = addBareEngagement(db, method);
    // This activity exists but belongs to the other engagement, while the calls below pass it
    // together with the key of audit. A check that looks for the activity key alone would let it
    // through.
    const qint64 foreign =
        db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Elsewhere')", {{"A", other}}).toInt64();
    // Deleting the activity also clears its links, so the snapshot at the end starts from empty
    // and a single stray row would be visible.
    db.execute("execute procedure DELETE_AUDIT_CONTROL_ACTION(:C)", {{"C", control}});
    // Two targets and five procedures make ten refusals. The text streamed after the expectation
    // tells which procedure failed.
    for (const qint64 target : {control, foreign})
        for (const char* link : {"UPDATE_AD_CA_ASSERTS(:C, :A, 9101, 1)", "UPDATE_AD_CA_SFPITEM(:A, :C, 9201, 1)",
                                 "UPDATE_AD_CA_ISITEM(:A, :C, 9201, 1)", "ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                                 "UPDATE_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)"})
            EXPECT_THAT(
                errorOf([&] {
                    db.execute(QString("execute procedure ") + link, {{"A", audit}, {"C", target}, {"R", risk}});
                }),
                HasSubstr("ERRCONTROLACTIONNOTFOUND"))
                << link;
    EXPECT_THAT(stored(audit), ElementsAre("", "", "", "", "", "", "tests:0", "found:0"));
}

TEST_F(ControlActivities, ChangingTheRiskOfALinkReplacesTheLink)
{
    const qint64 second = addRisk("Inventory count", 3, 3);
    // The new risk goes first and the one it replaces last. Without the replacement the snapshot
    // would list both names.
    db.execute("execute procedure UPDATE_AD_RISK_CONTROL_ACTIONS(:NEW, :C, :A, :OLD)",
               {{"NEW", second}, {"C", control}, {"A", audit}, {"OLD", risk}});
    EXPECT_EQ(stored(audit)[4], "risk:Inventory count");
    // A linked risk not rated yet is listed with its score of 0, as the editor lists it.
    db.execute("update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 0 where RISK_ID = :R", {{"R", second}});
    // The impact is still 3, yet the score reads 0 once the likelihood is 0. The row must not drop
    // out of the view for that reason.
    EXPECT_THAT(db.rows("select RISK_NAME || '|' || RISK_SCORE from VIEW_USER_CONTROL_ACTION_RISKS where AUDIT_ID = :A",
                        {{"A", audit}}),
                ElementsAre("Inventory count|0"));
}

TEST_F(ControlActivities, AnActivityFoundInAPaperKeepsItsCodeAndFrameworkAndASectionListsItOnce)
{
    // The component is inserted here so that its generated key can be passed in and compared after
    // the activity is read back.
    const qint64 component =
        db.scalar("insert into CONTROL_COMPONENTS (COMPONENT_CODE, COMPONENT_NAME) values ('CE', 'Control "
                  "environment') returning COMPONENT_ID")
            .toInt64();
    // One call both creates the activity and ties it to the paper, which is why the view below
    // finds it by ITEM_ID without another insert.
    const qint64 found =
        db.scalar("execute procedure ADD_AD_STEPITEM_CA_IDENTIFY(null, :A, :I, 'Access review', null, 3, 2, 1, "
                  "'AR-7', :COMP, null, null, 0, 1)",
                  {{"A", audit}, {"I", papers[0]}, {"COMP", component}})
            .toInt64();
    // rows() separates columns with a bar, so a component key of 7 would give "AR-7|7|1".
    EXPECT_THAT(db.rows("select ACTION_CODE, ACTION_COMPONENT, AFFECTS_LIKELIHOOD from VIEW_USER_AUDIT_STEPITEM_CA "
                        "where AUDIT_ID = :A and ITEM_ID = :I",
                        {{"A", audit}, {"I", papers[0]}}),
                ElementsAre(QString("AR-7|%1|1").arg(component)));
    // The activity now sits in two papers, which sets up the duplicate that the section list has
    // to collapse.
    db.execute("insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)",
               {{"A", audit}, {"C", found}, {"I", papers[1]}});

    // From the engagement's root step the list covers both papers: "Access review" is identified
    // in each but appears once. The query has no order by, so the expected order rests on the
    // procedure itself.
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", audit}});
    EXPECT_THAT(db.rows("select ACTION_NAME from GET_USER_STEP_CONTROL_ACTIONS(:S, :A)", {{"S", root}, {"A", audit}}),
                ElementsAre("Access review", "Monthly reconciliation"));
    // This is the section that holds the first paper. Contains is used because the other activity
    // may be listed there as well.
    const Value section = db.scalar("select STEP_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I",
                                    {{"A", audit}, {"I", papers[0]}});
    EXPECT_THAT(
        db.rows("select ACTION_NAME from GET_USER_STEP_CONTROL_ACTIONS(:S, :A)", {{"S", section}, {"A", audit}}),
        testing::Contains("Access review"));
}

TEST_F(ControlActivities, ACopyTakesTheActivitiesOnlyWithTheirOptionAndTheirRiskLinksOnlyWithTheRegister)
{
    EXPECT_THAT(stored(copy("")), ElementsAre("", "", "", "", "", "", "tests:0", "found:0"));
    // With this option alone the activity brings its assertions, lines, assessment, test and
    // identification, but the fifth entry stays empty because the copy has no risk to link to.
    const qint64 copied = copy("RACA;");
    EXPECT_THAT(stored(copied), ElementsAre("Monthly reconciliation/CA-1/2/1/1", "9101 9102", "SFP9201", "IS9202", "",
                                            "effective:1/1", "tests:1", "found:1"));
    // The copy must have an activity key of its own; sharing the original's would tie both
    // engagements to one row.
    EXPECT_NE(db.scalar("select ACTION_ID from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A", {{"A", copied}}).toInt64(),
              control);

    // The register alone brings its risks without links; with both, each link joins the two copies.
    EXPECT_THAT(stored(copy("RARR;")), ElementsAre("", "", "", "", "", "", "tests:0", "found:0"));
    const qint64 both = copy("RARR;RACA;");
    EXPECT_EQ(stored(both)[4], "risk:Revenue cut-off");
    // The name check above joins on the risk key alone and would also accept a link to the
    // original's risk. This count requires risk and activity to belong to the copied engagement,
    // so such a link would give 0 instead of 1.
    EXPECT_EQ(
        db.scalar("select count(*) from AD_RISK_CONTROL_ACTIONS L join AUDIT_RISK_REGISTER R on R.RISK_ID = "
                  "L.RISK_ID and R.AUDIT_ID = L.AUDIT_ID join AUDIT_CONTROL_ACTIONS A on A.ACTION_ID = L.ACTION_ID "
                  "and A.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A",
                  {{"A", both}})
            .toInt(),
        1);
}

// The responsible persons are the client's contact persons: they go with a copy for the same client only.
TEST_F(ControlActivities, ResponsiblePersonsGoWithACopyForTheSameClientOnly)
{
    const Value client = db.scalar("insert into CRM_CONTRACTORS (CONTRACTOR_CODE, CONTRACTOR_NAME) values "
                                   "('CALDER', 'Calder Mills Ltd') returning CONTRACTOR_ID");
    // The client has to be set before the first copy, because the rule compares the clients of the
    // two engagements.
    db.execute("update AUDIT_AUDITS set CONTRACTOR_ID = :C where AUDIT_ID = :A", {{"C", client}, {"A", audit}});
    const qint64 person = db.scalar("insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME) "
                                    "values (:C, 'Finance director') returning EMPLOYEE_ID",
                                    {{"C", client}})
                              .toInt64();
    db.execute("insert into AD_CA_RESPONSIBLE_PERSONS (ACTION_ID, AUDIT_ID, EMPLOYEE_ID) values (:C, :A, :P)",
               {{"C", control}, {"A", audit}, {"P", person}});
    // The join matches the activity by key and engagement, so a person copied with the original's
    // activity key would not be listed.
    const auto persons = [&](qint64 engagement) {
        return db.rows("select E.EMPLOYEE_NAME from AD_CA_RESPONSIBLE_PERSONS P join CRM_CONTRACTOR_EMPLOYEES E on "
                       "E.EMPLOYEE_ID = P.EMPLOYEE_ID join AUDIT_CONTROL_ACTIONS A on A.ACTION_ID = P.ACTION_ID and "
                       "A.AUDIT_ID = P.AUDIT_ID where P.AUDIT_ID = :A",
                       {{"A", engagement}});
    };
    EXPECT_THAT(persons(copy("RACA;")), ElementsAre("Finance director"));

    const qint64 other = addBareEngagement(db, method);
    const Value otherClient = db.scalar("insert into CRM_CONTRACTORS (CONTRACTOR_CODE, CONTRACTOR_NAME) values "
                                        "('OTHER', 'Other Ltd') returning CONTRACTOR_ID");
    db.execute("update AUDIT_AUDITS set CONTRACTOR_ID = :C where AUDIT_ID = :A", {{"C", otherClient}, {"A", other}});
    // Calls the procedure for activities directly, since the target must already exist with a
    // different client before anything is copied into it.
    db.execute("execute procedure COPY_AUDIT_CONTROL_ACTIONS(:O, :N, null, 0, 'RACA;')", {{"O", audit}, {"N", other}});
    // Equal counts show that the activity itself arrived, so the empty list of persons that
    // follows comes from the client rule and not from a copy that did nothing.
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A", {{"A", other}}).toInt(),
              db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A", {{"A", audit}}).toInt());
    EXPECT_THAT(persons(other), IsEmpty());

    // Deleting the activity takes its persons with it.
    db.execute("execute procedure DELETE_AUDIT_CONTROL_ACTION(:C)", {{"C", control}});
    EXPECT_THAT(persons(audit), IsEmpty());
}

TEST_F(ControlActivities, ACompletedEngagementRefusesEveryChangeWithItsMessage)
{
    // The finishing time is set only after the fixture has stored its rows, since the procedures
    // refuse changes from here on.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", audit}});
    const Params on{{"A", audit}, {"C", control}, {"R", risk}, {"I", papers[0]}};
    // The changes cover adding, renaming, identifying, deleting, unticking and unlinking. The
    // untick calls name links that exist, so each would alter the snapshot if it got through.
    for (const char* change :
         {"ADD_AUDIT_CONTROL_ACTION(null, :A, 'Late')", "UPDATE_AUDIT_CONTROL_ACTION(:C, 'Renamed')",
          "ADD_AD_STEPITEM_CA_IDENTIFY(null, :A, :I, 'Late')", "DELETE_AUDIT_CONTROL_ACTION(:C)",
          "UPDATE_AD_CA_ASSERTS(:C, :A, 9101, 0)", "UPDATE_AD_CA_SFPITEM(:A, :C, 9201, 0)",
          "DELETE_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)"})
        EXPECT_THAT(errorOf([&] { db.execute(QString("execute procedure ") + change, on); }),
                    HasSubstr("ERRAUDITISCOMPLETED"))
            << change;
    EXPECT_THAT(stored(audit), ElementsAre("Monthly reconciliation/CA-1/2/1/1", "9101 9102", "SFP9201", "IS9202",
                                           "risk:Revenue cut-off", "effective:1/1", "tests:1", "found:1"));
}

} // namespace
} // namespace quenley::test
