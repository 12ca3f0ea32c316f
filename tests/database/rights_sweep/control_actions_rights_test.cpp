#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

#include <thread>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The control activities of Calder Mills, changed by members under their own logins: NAIR has full access at the
/// root, READER may only read, DENIED is denied the whole engagement, OUTSIDER is on no team.
class ControlActionRightsOnServer : public RightsSweepOnServer
{
protected:
    ControlActionRightsOnServer()
    {
        db.execute("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME) "
                   "values (:A, 9301, 'E', 'Existence')",
                   {{"A", engagement}});
        risk = db.scalar("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                         "values (:A, 'Cut-off', 3, 4) returning RISK_ID",
                         {{"A", engagement}})
                   .toInt64();
        control =
            db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Reconciliation')", {{"A", engagement}})
                .toInt64();
    }

    /// Every change of the activities, as `login`, naming the activity `key` (by default `control`); the outcomes in
    /// order.
    QStringList writeAll(const QString& login, qint64 key = -1)
    {
        const Params on{{"A", engagement}, {"C", key < 0 ? control : key}, {"R", risk}, {"I", letter}};
        QStringList outcomes;
        for (const char* sql : {"execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Access review')",
                                "execute procedure UPDATE_AUDIT_CONTROL_ACTION(:C, 'Renamed')",
                                // Naming the one column it changes, as the editor's save does.
                                "execute procedure UPDATE_AUDIT_CONTROL_ACTION(:C, 'Renamed', null, 0, 0, 0, null, "
                                "null, null, null, 0, 0, ',ACTION_NAME,')",
                                "execute procedure UPDATE_AD_CA_ASSERTS(:C, :A, 9301, 1)",
                                "execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                                "execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 1, 1, 1, 1, 1)",
                                "execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 1, 1, 1, 1, 1, "
                                "',IS_EFFECTIVE,')",
                                "execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                                "execute procedure DELETE_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                                "execute procedure ADD_AD_STEPITEM_CA_IDENTIFY(null, :A, :I, 'Found in the letter')",
                                "execute procedure DELETE_AUDIT_CONTROL_ACTION(:C)"})
            outcomes << QString::fromStdString(runAs(login, sql, on));
        return outcomes;
    }

    QStringList stored()
    {
        const Params on{{"A", engagement}, {"R", risk}, {"C", control}};
        return db.rows("select ACTION_NAME from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A and ACTION_NAME in "
                       "('Reconciliation', 'Renamed', 'Access review', 'Found in the letter') order by 1",
                       on) +
               db.rows("select count(*) from AD_CA_ASSERTS where AUDIT_ID = :A and ASSERTION_ID = 9301", on) +
               db.rows("select count(*) from AD_RISK_CONTROL_ACTIONS where AUDIT_ID = :A and RISK_ID = :R", on) +
               db.rows("select count(*) from AUDIT_CONTROL_ACTIONS_ASSESS where AUDIT_ID = :A and ACTION_ID = :C", on) +
               db.rows("select count(*) from AD_CA_CONTROL_TESTS where AUDIT_ID = :A and ACTION_ID = :C", on);
    }

    qint64 risk = -1;
    qint64 control = -1;
};

TEST_F(ControlActionRightsOnServer, OnlyAMemberWithFullAccessChangesThemAndTheTeamReadsThem)
{
    for (const auto& [login, refusal] : {std::pair{"READER", "ERRNOPERMISSIONS"}, {"OUTSIDER", "ERRNOTATEAMMEMBER"}})
        for (const QString& outcome : writeAll(login))
            EXPECT_THAT(outcome.toStdString(), HasSubstr(refusal)) << login;
    // DENIED reaches no row of the engagement: an activity that he names by its key alone is answered as a key that no
    // activity has, and the rest is refused.
    const QStringList denied = writeAll("DENIED"), none = writeAll("DENIED", 1999999999);
    for (int i = 0; i < std::ssize(denied); ++i)
        EXPECT_THAT(denied[i].toStdString(),
                    testing::AnyOf(HasSubstr("ERRNOPERMISSIONS"), testing::Eq(none[i].toStdString())))
            << i;
    EXPECT_EQ(stored(), QStringList({"Reconciliation", "0", "0", "0", "0"}));

    const char* read = "select ACTION_NAME from VIEW_USER_CONTROL_ACTIONS where AUDIT_ID = :A and ACTION_ID = :C";
    EXPECT_EQ(rowsAs("READER", read, {{"A", engagement}, {"C", control}}), QStringList{"Reconciliation"});
    EXPECT_TRUE(rowsAs("OUTSIDER", read, {{"A", engagement}, {"C", control}}).isEmpty());

    // The letter A2 was completed by the administrator: NAIR may not add what she found to it.
    const QStringList outcomes = writeAll("NAIR");
    EXPECT_EQ(outcomes.mid(0, 9), QStringList(9, "no error"));
    EXPECT_THAT(outcomes[9].toStdString(), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(outcomes[10], "no error");
    EXPECT_EQ(stored(), QStringList({"Access review", "0", "0", "0", "0"}));
}

// A paper tests an activity for the members who may read it: MEMBER, with full access at the root and denied section A,
// neither links one of A's papers nor takes one off the activity's tests, by the procedure or in a return; he does
// both with a paper of B. The number of tests and their scores that his colleagues read stay as they were.
TEST_F(ControlActionRightsOnServer, APaperIsLinkedOrUnlinkedAsATestOnlyByAMemberWhoMayReadIt)
{
    const Value denied = paper(engagement, "A2");
    const Value readable = paper(engagement, "B11");
    const Params on{{"A", engagement}, {"C", control}, {"D", denied}, {"B", readable}};
    const auto tests = [&] {
        return db.rows("select I.ITEM_SHIF from AD_CA_CONTROL_TESTS T join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = "
                       "T.AUDIT_ID and I.ITEM_ID = T.ITEM_ID where T.AUDIT_ID = :A and T.ACTION_ID = :C order by 1",
                       on);
    };
    db.execute("execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 1, 1, 1, 1, 1)", on);
    EXPECT_THAT(runAs("MEMBER", "execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :D, :A)", on),
                HasSubstr("ERRNOPERMISSIONS"));
    db.execute("execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :D, :A)", on);
    EXPECT_THAT(runAs("MEMBER", "execute procedure DELETE_AD_CA_CONTROL_TESTS(:C, :D, :A)", on),
                HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(
        runAs("MEMBER", "delete from VIEW_USER_AD_CA_SP_S where ACTION_ID = :C and AUDIT_ID = :A and ITEM_ID = :D", on),
        "no error");
    EXPECT_EQ(tests(), QStringList{"A2"});
    EXPECT_EQ(runAs("MEMBER", "execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :B, :A)", on), "no error");
    EXPECT_EQ(tests(), QStringList({"A2", "B11"}));
    EXPECT_EQ(runAs("MEMBER", "execute procedure DELETE_AD_CA_CONTROL_TESTS(:C, :B, :A)", on), "no error");
    EXPECT_EQ(runAs("MEMBER", "execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :B, :A)", on), "no error");
    EXPECT_EQ(
        runAs("MEMBER", "delete from VIEW_USER_AD_CA_SP_S where ACTION_ID = :C and AUDIT_ID = :A and ITEM_ID = :B", on),
        "no error");
    EXPECT_EQ(tests(), QStringList{"A2"});
    EXPECT_EQ(rowsAs("NAIR",
                     "select CONTROL_TESTS_COUNT from VIEW_CONTROL_ACTIONS_ASSESSMENT where AUDIT_ID = :A and "
                     "ACTION_ID = :C",
                     on),
              QStringList{"1"});
}

// A test paper's score is what was found in it: a member denied the paper counts it among the tests and leaves it out
// of the scores, and his list of tests does not name it. MEMBER is denied A2 (actual level 1, above the inherited 0
// that no member holds); NAIR reads both.
TEST_F(ControlActionRightsOnServer, ATestPaperThatTheMemberIsDeniedCountsButDoesNotScore)
{
    const Params on{{"A", engagement}, {"C", control}, {"D", paper(engagement, "A2")}, {"B", paper(engagement, "B11")}};
    db.execute("execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 1, 1, 1, 1, 1)", on);
    for (const auto& [item, score] : {std::pair{"D", 90}, {"B", 40}}) {
        db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_SCORE) values (:I, :A, :S) "
                   "matching (ITEM_ID, AUDIT_ID)",
                   {{"I", on[item]}, {"A", engagement}, {"S", score}});
        db.execute("execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                   {{"C", control}, {"I", on[item]}, {"A", engagement}});
    }
    ASSERT_EQ(db.scalar("select ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :D and "
                        "EMPLOYEE_ID = (select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'MEMBER')",
                        on)
                  .toString(),
              "1");
    const char* scores = "select CONTROL_TESTS_COUNT || ':' || coalesce(CONTROL_TESTS_AVG, '-') || '/' || "
                         "coalesce(CONTROL_TESTS_MIN, '-') || '/' || coalesce(CONTROL_TESTS_MAX, '-') from "
                         "VIEW_CONTROL_ACTIONS_ASSESSMENT where AUDIT_ID = :A and ACTION_ID = :C";
    const char* list = "select ITEM_ID || ':' || coalesce(DOCUMENT_SCORE, '-') from VIEW_USER_CA_CONTROLTESTS where "
                       "AUDIT_ID = :A and ACTION_ID = :C and ITEM_ID = :D";
    for (const auto& [login, assessed, listed] :
         {std::tuple{"NAIR", "2:65/40/90", QStringList{on["D"].toString() + ":90"}}, {"MEMBER", "2:40/40/40", {}}}) {
        EXPECT_EQ(scalarAs(login, scores, on), assessed) << login;
        EXPECT_EQ(rowsAs(login, list, on), listed) << login;
    }
}

// The activities belong to the whole engagement: read access at its root reads all of them, whatever the member's level
// on a section (MEMBER is denied section A), and a member denied the root reads none, though he is on the team.
TEST_F(ControlActionRightsOnServer, ReadingNeedsReadAccessAtTheRoot)
{
    const Value paper = this->paper(engagement, "B11");
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
    const Params on{{"A", engagement}, {"C", control}, {"R", risk}, {"I", paper}, {"S", root}};
    for (const char* link :
         {"execute procedure UPDATE_AD_CA_ASSERTS(:C, :A, 9301, 1)",
          "execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
          "execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 1, 0, 0, 1, 1)",
          "execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)",
          "insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)"})
        db.execute(link, on);
    const QStringList reads{"select count(*) from VIEW_USER_CONTROL_ACTIONS where AUDIT_ID = :A",
                            "select count(*) from VIEW_USER_AD_CA_ASSERTS where AUDIT_ID = :A",
                            "select count(*) from VIEW_USER_CA_ASSERTIONS where AUDIT_ID = :A",
                            "select count(*) from VIEW_USER_RISK_CONTROL_ACTIONS where AUDIT_ID = :A",
                            "select count(*) from VIEW_USER_CONTROL_ACTION_RISKS where AUDIT_ID = :A",
                            "select count(*) from VIEW_USER_AD_CA_CONTROL_TESTS where AUDIT_ID = :A",
                            "select count(*) from VIEW_USER_AD_DOCUMENT_CA_IDENT where AUDIT_ID = :A",
                            "select count(*) from VIEW_USER_AUDIT_STEP_ITEMS_CA where AUDIT_ID = :A",
                            "select count(*) from VIEW_USER_AUDIT_STEPITEM_CA where AUDIT_ID = :A and ITEM_ID = :I",
                            "select count(*) from GET_USER_STEP_CONTROL_ACTIONS(:S, :A)",
                            "select count(*) from VIEW_AUDIT_CONTROL_SCORES where AUDIT_ID = :A",
                            "select count(*) from VIEW_CONTROL_ACTIONS_ASSESSMENT where AUDIT_ID = :A",
                            "select count(*) from VIEW_AUDIT_CONTROL_ACTION_ASSE where AUDIT_ID = :A"};
    for (const QString& read : reads) {
        const QString all = db.scalar(read, on).toString();
        EXPECT_NE(all, "0") << read.toStdString();
        for (const auto& [login, expected] : {std::pair{"READER", all}, {"MEMBER", all}, {"DENIED", QString("0")}})
            EXPECT_EQ(scalarAs(login, read, on), expected) << login << ": " << read.toStdString();
    }

    // What a paper he may not read found stays hidden from him, in the paper and in its section.
    db.execute("insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)",
               {{"A", engagement}, {"C", control}, {"I", letter}});
    const Params inLetter{{"A", engagement}, {"I", letter}, {"S", section(engagement, "A")}};
    for (const char* read : {"select count(*) from VIEW_USER_AUDIT_STEPITEM_CA where AUDIT_ID = :A and ITEM_ID = :I",
                             "select count(*) from VIEW_USER_AD_DOCUMENT_CA_IDENT where AUDIT_ID = :A and ITEM_ID = :I",
                             "select count(*) from GET_USER_STEP_CONTROL_ACTIONS(:S, :A) where :I > 0"}) {
        EXPECT_EQ(scalarAs("READER", read, inLetter), "1") << read;
        EXPECT_EQ(scalarAs("MEMBER", read, inLetter), "0") << read;
    }

    // Nor does a member link a paper that he may not read as a test of it.
    EXPECT_THAT(runAs("MEMBER", "execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                      {{"A", engagement}, {"C", control}, {"I", letter}}),
                HasSubstr("ERRNOPERMISSIONS"));
}

TEST_F(ControlActionRightsOnServer, ACompletedEngagementRefusesWithItsMessage)
{
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    for (const QString& outcome : writeAll("NAIR"))
        EXPECT_THAT(outcome.toStdString(), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(stored(), QStringList({"Reconciliation", "0", "0", "0", "0"}));
}

// A key named by the caller could be the one the generator hands out next, and another member's activity would then
// fail: the server draws it. Deleting an activity takes it out of every paper that found it, which is writing in each:
// NAIR may not change the checked A1 nor B21, which another member completed, and MEMBER may not change A2 of his
// denied section. A refused delete keeps the activity with its links.
TEST_F(ControlActionRightsOnServer, TheServerDrawsTheKeyAndAnActivityIsDeletedOnlyWhereEveryPaperThatFoundItAllows)
{
    const Params next{{"A", engagement},
                      {"K", db.scalar("select NEXT_KEY('GEN_AUDIT_CONTROL_ACTIONS_ID', 0) + 1 from RDB$DATABASE")},
                      {"I", paper(engagement, "C1")}};
    for (const char* add : {"execute procedure ADD_AUDIT_CONTROL_ACTION(:K, :A, 'Forged')",
                            "execute procedure ADD_AD_STEPITEM_CA_IDENTIFY(:K, :A, :I, 'Forged')"})
        EXPECT_THAT(runAs("NAIR", add, next), HasSubstr("ERRINCORRECTOPERATION")) << add;
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS where ACTION_NAME = 'Forged'").toInt(), 0);
    EXPECT_EQ(rowsAs("NAIR",
                     "select NEW_ACTION_ID - cast(:K as bigint) from ADD_AUDIT_CONTROL_ACTION(null, :A, 'Drawn')",
                     next),
              QStringList{"0"})
        << "the key that the caller named is the one the generator hands out next";

    const QString remove = "execute procedure DELETE_AUDIT_CONTROL_ACTION(:C)";
    const auto identify = [&](const char* code) {
        db.execute("insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)",
                   {{"C", control}, {"I", paper(engagement, code)}, {"A", engagement}});
    };
    const QString foundIn = "select I.ITEM_SHIF from AD_DOCUMENT_CA_IDENTIFIED L join AS_AUDIT_STEP_ITEMS I "
                            "on I.AUDIT_ID = L.AUDIT_ID and I.ITEM_ID = L.ITEM_ID where L.ACTION_ID = :C order by 1";
    identify("C1");
    for (const auto& [login, code] : {std::pair{"NAIR", "A1"}, {"NAIR", "B21"}, {"MEMBER", "A2"}}) {
        SCOPED_TRACE(std::string(login) + " " + code);
        identify(code);
        EXPECT_THAT(runAs(login, remove, {{"C", control}}), HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.rows(foundIn, {{"C", control}}), QStringList({code, "C1"}));
        db.execute("delete from AD_DOCUMENT_CA_IDENTIFIED where ACTION_ID = :C and ITEM_ID = :I",
                   {{"C", control}, {"I", paper(engagement, code)}});
    }
    identify("B11");
    EXPECT_EQ(runAs("NAIR", remove, {{"C", control}}), "no error") << "her own completed paper and an open one";
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS where ACTION_ID = :C", {{"C", control}}).toInt(),
              0);
}

// A member links a risk to an activity, or moves a link to another activity, while another takes that link away:
// the later one waits on the delete, and once it is committed he is told that another changed it, never the engine's
// words, and no link is said to stand.
// The view through which a return writes the activities back keeps each activity's key: a change of it would write one
// under a key that the generator has not handed out yet, which another member's next activity would then meet, or
// write over another activity. The change in place is taken.
TEST_F(ControlActionRightsOnServer, AReturnKeepsTheKeyOfEveryActivityItChanges)
{
    const Params on{{"A", engagement}, {"C", control}};
    const QString others = "select ACTION_ID from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A and ACTION_ID <> :C";
    const Value other = db.scalar("select max(ACTION_ID) from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A "
                                  "and ACTION_ID <> :C",
                                  on);
    ASSERT_FALSE(other.isNull());
    const QStringList before = db.rows(others + " order by 1", on);
    for (const QString& key : {QString("NEXT_KEY('GEN_AUDIT_CONTROL_ACTIONS_ID', 0) + 1000"), other.toString()})
        EXPECT_EQ(
            runAs("NAIR",
                  "update VIEW_USER_AUDIT_CA_S set ACTION_ID = " + key + ", ACTION_NAME = 'Moved' where ACTION_ID = :C",
                  on),
            "no error")
            << key.toStdString();
    EXPECT_EQ(db.rows(others + " order by 1", on), before);
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS where ACTION_NAME = 'Moved'").toInt(), 0);
    EXPECT_EQ(runAs("NAIR", "update VIEW_USER_AUDIT_CA_S set ACTION_NAME = 'Renamed' where ACTION_ID = :C", on),
              "no error");
    EXPECT_EQ(stored().front(), "Renamed");
}

TEST_F(ControlActionRightsOnServer, LinkingWhileAnotherTakesTheLinkAwayIsToldAsAConflict)
{
    const qint64 other =
        db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Access review')", {{"A", engagement}})
            .toInt64();
    const Params on{{"A", engagement}, {"C", control}, {"R", risk}, {"O", other}};
    const char* count = "select count(*) from AD_RISK_CONTROL_ACTIONS where AUDIT_ID = :A and RISK_ID = :R";
    for (const char* linking : {"execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                                "execute procedure UPDATE_AD_RISK_CONTROL_ACTIONS(:R, :O, :A, null, :C)"}) {
        SCOPED_TRACE(linking);
        db.execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)", on);
        ASSERT_EQ(db.scalar(count, on), 1);
        Connection nair(db.options("NAIR"));
        Transaction removal(nair);
        removal.execute(SqlText::dynamic("execute procedure DELETE_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)"), on);
        std::string later;
        std::thread okafor([&] {
            Connection connection(db.options("OKAFOR"));
            later = errorOf([&] {
                Transaction link(connection);
                link.execute(SqlText::dynamic(linking), on);
                link.commit();
            });
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        removal.commit();
        okafor.join();
        EXPECT_THAT(later, HasSubstr("ERRCHANGEDBYANOTHERUSER"));
        EXPECT_EQ(db.scalar(count, on), 0);
    }
}

// Two members who make the same paper a risk's substantive procedure or an activity's test, or give an activity its
// first answer, at the same moment: the later is told to try again, in place of the engine's key violation, and the
// first's stands.
TEST_F(ControlActionRightsOnServer, TwoWhoLinkAPaperOrAnswerFirstAtTheSameMomentAreToldSo)
{
    const Params on{{"A", engagement}, {"C", control}, {"R", risk}, {"I", paper(engagement, "C1")}};
    const struct
    {
        const char* first;
        const char* later;
        const char* stored;
        const char* expected;
    } writes[] = {{"execute procedure ADD_AD_RISK_SUBSTANTIVEPROC(:R, :I, :A)",
                   "execute procedure ADD_AD_RISK_SUBSTANTIVEPROC(:R, :I, :A)",
                   "select count(*) from AD_RISK_SUBSTANTIVE_PROCEDURES where RISK_ID = :R and ITEM_ID = :I", "1"},
                  {"execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                   "execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                   "select count(*) from AD_CA_CONTROL_TESTS where ACTION_ID = :C and ITEM_ID = :I", "1"},
                  {"execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 0, 0, 0, 0, 1, 0, ',IS_EFFECTIVE,')",
                   "execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 0, 0, 0, 0, 0, 1, ',TEST_CONTROL,')",
                   "select IS_EFFECTIVE || '|' || TEST_CONTROL from AUDIT_CONTROL_ACTIONS_ASSESS where ACTION_ID = :C",
                   "1|0"}};
    for (const auto& [first, later, stored, expected] : writes) {
        SCOPED_TRACE(later);
        Connection nair(db.options("NAIR"));
        Transaction firstWrite(nair);
        firstWrite.execute(SqlText::dynamic(first), on);
        std::string told;
        std::thread member([&] { told = runAs("MEMBER", later, on); });
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        firstWrite.commit();
        member.join();
        EXPECT_THAT(told, HasSubstr("ERRCHANGEDBYANOTHERUSER"));
        EXPECT_EQ(db.scalar(stored, on).toString(), expected);
    }
}

TEST_F(ControlActionRightsOnServer, AReturnChangesAnAssessmentOrALinkOnlyUnderItsOwnKeys)
{
    const Params on{{"A", engagement},
                    {"C", control},
                    {"R", risk},
                    {"O", db.scalar("select max(ACTION_ID) from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A "
                                    "and ACTION_ID <> :C",
                                    {{"A", engagement}, {"C", control}})},
                    {"C1", paper(engagement, "C1")},
                    {"B12", paper(engagement, "B12")}};
    const auto linked = [&] {
        return db.rows(
            "select 'assessed', ACTION_ID - cast(:C as bigint), IS_EFFECTIVE from AUDIT_CONTROL_ACTIONS_ASSESS "
            "where AUDIT_ID = :A and ACTION_ID in (:C, :O) union all "
            "select 'tested', ACTION_ID - cast(:C as bigint), ITEM_ID - cast(:C1 as bigint) from AD_CA_CONTROL_TESTS "
            "where AUDIT_ID = :A and ACTION_ID = :C union all "
            "select 'identified', RISK_ID - cast(:R as bigint), ITEM_ID - cast(:C1 as bigint) from AD_DOCUMENT_RISK_IDENTIFIED "
            "where AUDIT_ID = :A and RISK_ID = :R order by 1, 2",
            on);
    };
    ASSERT_EQ(
        skippedAs("NAIR",
                  {"insert into VIEW_USER_AUDIT_CA_ASSESS_S (ACTION_ID, AUDIT_ID, IS_EFFECTIVE) values (:C, :A, 1)",
                   "insert into VIEW_USER_AUDIT_CA_ASSESS_S (ACTION_ID, AUDIT_ID, IS_EFFECTIVE) values (:O, :A, 0)",
                   "insert into VIEW_USER_AD_CA_SP_S (ACTION_ID, AUDIT_ID, ITEM_ID) values (:C, :A, :C1)",
                   "insert into VIEW_USER_AD_DOCT_RISK_IDENT_S (RISK_ID, AUDIT_ID, ITEM_ID) values (:R, :A, :C1)"},
                  on),
        QStringList{});
    const QStringList returned = linked();
    ASSERT_EQ(returned.size(), 4);

    // A changed activity would write over the other activity's assessment and leave its own; a link moved to another
    // paper would add a second link and leave the first.
    EXPECT_EQ(
        skippedAs("NAIR",
                  {"update VIEW_USER_AUDIT_CA_ASSESS_S set ACTION_ID = :O where ACTION_ID = :C and AUDIT_ID = :A",
                   "update VIEW_USER_AD_CA_SP_S set ITEM_ID = :B12 where ACTION_ID = :C and AUDIT_ID = :A",
                   "update VIEW_USER_AD_DOCT_RISK_IDENT_S set ITEM_ID = :B12 where RISK_ID = :R and AUDIT_ID = :A"},
                  on),
        QStringList({"VIEW_USER_AUDIT_CA_ASSESS_S|1", "VIEW_USER_AD_CA_SP_S|1", "VIEW_USER_AD_DOCT_RISK_IDENT_S|1"}));
    EXPECT_EQ(linked(), returned);
}

// A checklist that tests the activity scores its points for those who may read it: in the assessment's average and in
// the list of tests. A member denied the engagement sees neither the test nor the assessment.
TEST_F(ControlActionRightsOnServer, AChecklistsPointsScoreTheTestOnlyForThoseWhoMayReadIt)
{
    const Value checklist = paper(engagement, "C1");
    const Params on{{"A", engagement}, {"C", control}, {"I", checklist}};
    // Every question of C1 answered yes, at 30 points each.
    db.execute("update AS_IT_CHECKLIST_ITEMS set ITEM_WEIGHT_ON_Y = 30 where AUDIT_ID = :A and STEPITEM_ID = :I", on);
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 1, ITEM_IS_ENABLED = 1 where AUDIT_ID = :A and ITEM_ID "
               "in (select ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :I)",
               on);
    const QString points = db.scalar("select POINTS || '' from VIEW_AD_CHECKLIST_POINTS where AUDIT_ID = :A and "
                                     "STEPITEM_ID = :I",
                                     on)
                               .toString();
    ASSERT_GT(points.toInt(), 0);
    db.execute("execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 1, 1, 1, 1, 1)", on);
    db.execute("execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)", on);

    const char* assessed = "select CONTROL_TESTS_COUNT || ':' || coalesce(CONTROL_TESTS_AVG, '-') from "
                           "VIEW_CONTROL_ACTIONS_ASSESSMENT where AUDIT_ID = :A and ACTION_ID = :C";
    const char* listed = "select ITEM_SHIF || ':' || coalesce(DOCUMENT_SCORE, '-') from VIEW_USER_CA_CONTROLTESTS "
                         "where AUDIT_ID = :A and ACTION_ID = :C";
    for (const char* login : {"NAIR", "READER"}) {
        EXPECT_EQ(rowsAs(login, assessed, on), QStringList{"1:" + points}) << login;
        EXPECT_EQ(rowsAs(login, listed, on), QStringList{"C1:" + points}) << login;
    }
    EXPECT_TRUE(rowsAs("DENIED", assessed, on).isEmpty());
    EXPECT_TRUE(rowsAs("DENIED", listed, on).isEmpty());
    EXPECT_TRUE(rowsAs("OUTSIDER", listed, on).isEmpty());
}

// A paper's score is its content: the engagement's tree lists every paper to the team, but shows a document's and a
// questionnaire's score only to those who may read the paper, as the control tests list does, whether the member is
// denied the paper's section or the whole engagement.
TEST_F(ControlActionRightsOnServer, ATreeShowsAPapersScoreOnlyToThoseWhoMayReadIt)
{
    const Value questionnaire = paper(engagement, "A11");
    db.execute("update or insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_SCORE) values (:I, "
               ":A, 75) matching (ITEM_ID, AUDIT_ID)",
               {{"A", engagement}, {"I", questionnaire}});
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_SCORE) values (:I, :A, 80) "
               "matching (ITEM_ID, AUDIT_ID)",
               {{"A", engagement}, {"I", letter}});
    const char* listed = "select ITEM_SHIF || ':' || coalesce(DOCUMENT_SCORE, '-') from VIEW_USER_AUDIT_STEP_ITEMS_NC "
                         "where AUDIT_ID = :A and ITEM_SHIF in ('A11', 'A2') order by ITEM_SHIF";
    const Params on{{"A", engagement}};
    for (const char* login : {"NAIR", "READER"})
        EXPECT_EQ(rowsAs(login, listed, on), QStringList({"A11:75", "A2:80"})) << login;
    // MEMBER is denied section A, where both papers are; DENIED the whole engagement.
    for (const char* login : {"MEMBER", "DENIED"})
        EXPECT_EQ(rowsAs(login, listed, on), QStringList({"A11:-", "A2:-"})) << login;
    EXPECT_TRUE(rowsAs("OUTSIDER", listed, on).isEmpty());
}

} // namespace
} // namespace quenley::test
