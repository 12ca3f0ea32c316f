/*
 * Tests the stored procedures and views that assess control activities, using SQL alone. The
 * fixture creates an engagement with one activity, its weights and four papers, and the helpers
 * answer the five questions, add a paper as a test and read the result back as one string. An
 * activity's own score comes from its answers and weights, and its test scores come from the
 * papers that test it; the two are ranked on different scales. The view gives neither until the
 * activity has been answered, so the tests call answer() before they check any score.
 */
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// One control activity of an engagement whose weights give 20 points for each yes and none for a no, and three of
/// its papers with the scores 80, 70 and 50.
class ControlAssessment : public testing::Test
{
protected:
    ControlAssessment()
    {
        // Papers scored by their document score: neither checklists nor questionnaires.
        for (const QString& item : db.rows("select first 4 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and "
                                           "ITEM_TYPE not in ('sitChecklist', 'sitQuestionnaire') order by ITEM_ID",
                                           {{"A", audit}}))
            papers.push_back(item.toLongLong());
        // The procedure returns the key of the new activity, which the helpers below pass on as
        // :C.
        control = db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Reconciliation')", {{"A", audit}})
                      .toInt64();
        // Replaces the engagement's row of weights if there is one and adds it otherwise. Only the
        // points for a yes are written here; two yeses and three noes give 40 below, so a no adds
        // nothing.
        db.execute("update or insert into AUDIT_CONTROL_ACTIONS_AS_WEI (AUDIT_ID, IS_APPROPRIATELY_PLANNED_Y, "
                   "IS_PERSON_SUITABLE_Y, IS_EMBEDDED_Y, IS_PERFORMED_IN_SERIES_Y, IS_EFFECTIVE_Y) "
                   "values (:A, 20, 20, 20, 20, 20) matching (AUDIT_ID)",
                   {{"A", audit}});
        // Stops at three on purpose of the tests below: papers[3] is left without a score and
        // stands for a test that cannot be counted in an average.
        for (int i = 0; i < 3; ++i)
            db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_SCORE) values (:I, :A, "
                       ":S) matching (ITEM_ID, AUDIT_ID)",
                       {{"I", papers[i]}, {"A", audit}, {"S", std::array{80, 70, 50}[i]}});
    }

    // The answers follow the order of the weights: planned, suitable, embedded, performed in
    // series, effective. The last argument is stored as TEST_CONTROL and does not enter the score.
    // Answering again overwrites the earlier answers, so one test can run through several sets.
    void answer(const std::array<int, 5>& answers, int test = 0)
    {
        db.execute("execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, :P, :S, :E, :R, :F, :T)", {{"C", control},
                                                                                                    {"A", audit},
                                                                                                    {"P", answers[0]},
                                                                                                    {"S", answers[1]},
                                                                                                    {"E", answers[2]},
                                                                                                    {"R", answers[3]},
                                                                                                    {"F", answers[4]},
                                                                                                    {"T", test}});
    }

    void test(qint64 paper) const
    {
        db.execute("execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                   {{"C", control}, {"I", paper}, {"A", audit}});
    }

    // Takes an SQL expression, not just a column name, so several values can be joined and checked
    // at once. The query filters by engagement alone and reads a single value, so it suits only an
    // engagement with one activity; the test that adds a second one compares whole rows instead.
    QString assessed(const QString& columns)
    {
        return db
            .scalar("select " + columns + " from VIEW_CONTROL_ACTIONS_ASSESSMENT where AUDIT_ID = :A", {{"A", audit}})
            .toString();
    }

    // The order of these members is that of their initialisation: the services come first because
    // db is theirs, and the engagement needs both db and the methodology.
    TestServices services;
    TestDatabase& db = services.database();
    qint64 method = addSampleMethodology();
    qint64 audit = addBareEngagement(db, method);
    std::vector<qint64> papers;
    qint64 control = -1;
};

// Reads as score/result/accepted/caption. In SQL, joining a null to a string makes the whole
// string null, so each column that can be empty is replaced by a dash.
constexpr const char* kControlScore =
    "coalesce(CONTROL_SCORE, '-') || '/' || coalesce(CONTROL_SCORE_RESULT, '-') || '/' || "
    "coalesce(CONTROL_SCORE_ACCEPTED, '-') || '/' || coalesce(CONTROL_SCORE_CAPTION, '-')";

TEST_F(ControlAssessment, TheAnswersAreScoredByTheWeightsAndRankedByTheControlLevels)
{
    // Nothing is scored before the first answer, though a paper tests it already.
    test(papers[0]);
    // The activity has a row in the view before it is answered: its flags show as 0, but the
    // scores are empty, and so is the count of tests although one has just been added.
    EXPECT_EQ(assessed("IS_EFFECTIVE || '/' || TEST_CONTROL || '/' || coalesce(CONTROL_TESTS_COUNT, '-') || '/' || " +
                       QString(kControlScore)),
              "0/0/-/-/-/-/-");

    // Each yes is worth 20, so four of them give 80, which is level 4 and accepted. The lowest
    // level, 1, covers 40 as well as 0.
    const std::pair<std::array<int, 5>, const char*> cases[] = {
        {{1, 1, 1, 1, 1}, "100/5/1/Satisfying"},
        {{1, 1, 1, 1, 0}, "80/4/1/Acceptable"},
        {{0, 1, 0, 1, 0}, "40/1/0/No control"},
        {{0, 0, 0, 0, 0}, "0/1/0/No control"},
    };
    for (const auto& [answers, expected] : cases) {
        answer(answers, 1);
        EXPECT_EQ(assessed(kControlScore), expected) << expected;
    }
    // The answers by design, which only the methodology gives, stay 0 and score with the same weights.
    EXPECT_EQ(assessed("TEST_CONTROL || '/' || IS_EFFECTIVE_BD || '/' || CONTROL_SCORE_BD || '/' || "
                       "CONTROL_SCORE_BD_CAPTION"),
              "1/0/0/No control");

    // The bounds of the levels: 75 still needs improvement, 76 is acceptable.
    db.execute("update AUDIT_CONTROL_ACTIONS_AS_WEI set IS_APPROPRIATELY_PLANNED_Y = 15, IS_PERSON_SUITABLE_Y = 60, "
               "IS_EMBEDDED_Y = 1 where AUDIT_ID = :A",
               {{"A", audit}});
    // Two yeses give 15 + 60 = 75. The third one below adds its single point, and 76 moves the
    // result from 3 to 4 and turns accepted from 0 to 1.
    answer({1, 1, 0, 0, 0});
    EXPECT_EQ(assessed(kControlScore), "75/3/0/Needs improvement");
    answer({1, 1, 1, 0, 0});
    EXPECT_EQ(assessed(kControlScore), "76/4/1/Acceptable");

    // Without weights every assessed activity scores 0.
    db.execute("delete from AUDIT_CONTROL_ACTIONS_AS_WEI where AUDIT_ID = :A", {{"A", audit}});
    // Five yeses score 0 here, not an empty value: the activity is assessed, it just earns no
    // points.
    answer({1, 1, 1, 1, 1});
    EXPECT_EQ(assessed(kControlScore), "0/1/0/No control");
}

TEST_F(ControlAssessment, TheTestsAreScoredByThePapersThatAreActive)
{
    // The answer has to come first, since an activity without one shows no count of tests.
    answer({1, 1, 1, 1, 1});
    for (int i = 0; i < 4; ++i)
        test(papers[i]);
    // The fourth paper has no score: it counts as a test but not in the scores.
    const char* tests =
        "CONTROL_TESTS_COUNT || ':' || CONTROL_TESTS_AVG || '/' || CONTROL_TESTS_AVG_SCORE_RESULT || '/' || "
        "CONTROL_TESTS_AVG_SCORE_CAPTION || ':' || CONTROL_TESTS_MIN || '/' || CONTROL_TESTS_MIN_SCORE_ACCEPT || '/' || "
        "CONTROL_TESTS_MIN_SCORE_CAPTION || ':' || CONTROL_TESTS_MAX || '/' || CONTROL_TESTS_MAX_SCORE_ACCEPT || '/' || "
        "CONTROL_TESTS_MAX_SCORE_CAPTION";
    // The average is (80 + 70 + 50) / 3 = 66.67, cut to 66 rather than rounded, and the paper
    // without a score is not in the divisor. Average, least and greatest are each ranked
    // separately, so 50 does not comply while 80 is complete.
    EXPECT_EQ(assessed(tests), "4:66/3/Partially comply:50/0/Do not comply:80/1/Complete");

    // An inactive paper counts as a test, and not in the scores.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", audit}, {"I", papers[2]}});
    // Without the 50 the average is (80 + 70) / 2 = 75 and the least is 70, while the count stays
    // 4. For tests 75 is already complete, though the same number only means needs improvement for
    // an activity's answers.
    EXPECT_EQ(assessed(tests), "4:75/5/Complete:70/0/Partially comply:80/1/Complete");

    // Removing the tests leaves none and no scores.
    for (int i = 0; i < 4; ++i)
        db.execute("execute procedure DELETE_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                   {{"C", control}, {"I", papers[i]}, {"A", audit}});
    // The count is 0 and not empty, because the activity is still answered.
    EXPECT_EQ(assessed("CONTROL_TESTS_COUNT || '/' || coalesce(CONTROL_TESTS_AVG, '-') || '/' || "
                       "coalesce(CONTROL_TESTS_AVG_SCORE_CAPTION, '-')"),
              "0/-/-");
}

// A section's assessment holds, once each, the activities identified in its papers and in those of the sections below
// it, with every column of the engagement's.
TEST_F(ControlAssessment, ASectionsAssessmentHoldsTheActivitiesFoundInItsPapersWithTheEngagementsColumns)
{
    const qint64 elsewhere =
        db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Access review')", {{"A", audit}}).toInt64();
    const auto identify = [&](qint64 action, qint64 paper) {
        db.execute("insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)",
                   {{"C", action}, {"I", paper}, {"A", audit}});
    };
    const auto stepOf = [&](qint64 paper) {
        return db.scalar("select STEP_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I",
                         {{"A", audit}, {"I", paper}});
    };
    // The papers outside the first paper's section and those below it.
    const QStringList others = db.rows(
        "select I.ITEM_ID from AS_AUDIT_STEP_ITEMS I where I.AUDIT_ID = :A and not exists (select 1 from "
        "AS_AUDIT_STEP_LINKS L where L.AUDIT_ID = I.AUDIT_ID and L.ID_FROM = I.STEP_ID and L.ID_TO = :S) order by 1",
        {{"A", audit}, {"S", stepOf(papers[0])}});
    // The paper taken from this list must lie outside the first paper's section, or the two
    // sections could not differ in what they hold.
    ASSERT_FALSE(others.isEmpty());
    identify(control, papers[0]);
    // The same activity is identified in two papers, so the root section would list it twice if
    // the procedure returned a row for each paper.
    identify(control, others[0].toLongLong());
    identify(elsewhere, others[0].toLongLong());
    answer({1, 1, 1, 1, 0}, 1);
    // Gives the test columns a value, so that the comparison of whole rows covers them too. The
    // second activity stays unanswered and covers the empty ones.
    test(papers[1]);

    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", audit}});
    const auto section = [&](const Value& step) {
        return db.rows("select * from GET_USER_STEP_CA_ASSESSMENT(:S, :A)", {{"S", step}, {"A", audit}});
    };
    // The condition is put behind an existing where, so it has to be empty or begin with and.
    const auto engagementRows = [&](const QString& where) {
        return db.rows("select * from VIEW_CONTROL_ACTIONS_ASSESSMENT where AUDIT_ID = :A " + where +
                           " order by ACTION_NAME",
                       {{"A", audit}, {"C", control}});
    };
    // Lists are compared in order and with all their columns. The procedure therefore has to
    // return the view's columns in the same sequence and its rows by activity name, here Access
    // review before Reconciliation.
    EXPECT_EQ(section(root), engagementRows({}));
    EXPECT_EQ(section(stepOf(papers[0])), engagementRows("and ACTION_ID = :C"));
    ASSERT_EQ(section(stepOf(papers[0])).size(), 1);
    // Four yeses at 20 points give 80. In the row the accepted flag 1 stands before the result 4,
    // the other way round than in kControlScore. The size check above protects the index.
    EXPECT_TRUE(section(stepOf(papers[0]))[0].contains("|80|1|4|Acceptable|"));
    EXPECT_EQ(section(stepOf(others[0].toLongLong())).size(), 2);
}

// A paper scores as its kind does: a checklist its points, a questionnaire its score, any other paper its document
// score. The only test's score is the average, least and greatest, and a score of 0 is one; a paper without a score
// leaves them empty. The control tests list shows the same score of each.
TEST_F(ControlAssessment, EachTestScoresAsItsKindDoesAndAZeroIsAScore)
{
    const auto paperOf = [&](const char* kind) {
        return db
            .scalar("select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_TYPE = :T "
                    "order by ITEM_ID",
                    {{"A", audit}, {"T", kind}})
            .toInt64();
    };
    // The sample methodology has to supply a questionnaire and two checklists, the second of which
    // is left without answers.
    const qint64 checklist = paperOf("sitChecklist"), questionnaire = paperOf("sitQuestionnaire");
    const qint64 unanswered = db.scalar("select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and "
                                        "ITEM_TYPE = 'sitChecklist' and ITEM_ID <> :I order by ITEM_ID",
                                        {{"A", audit}, {"I", checklist}})
                                  .toInt64();
    // Two questions of 30 points for a yes and 10 for a no, one answered yes and one no: 40 points. Neither a
    // checklist's nor a questionnaire's document score counts.
    for (const int question : {1, 2}) {
        db.execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME, "
                   "ITEM_WEIGHT_ON_Y, ITEM_WEIGHT_ON_N, ITEM_DEFAULT_VALUE) values (:Q, :A, :I, :Q, 'Question', 30, "
                   "10, -1)",
                   {{"Q", 900000 + question}, {"A", audit}, {"I", checklist}});
        // The first question is answered yes for 30 points and the second no for 10, which makes
        // the 40 expected below.
        db.execute("update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE) values (:Q, :A, :V) "
                   "matching (ITEM_ID, AUDIT_ID)",
                   {{"Q", 900000 + question}, {"A", audit}, {"V", question == 1 ? 1 : 0}});
    }
    db.execute("update or insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_SCORE) "
               "values (:I, :A, 75) matching (ITEM_ID, AUDIT_ID)",
               {{"I", questionnaire}, {"A", audit}});
    // All three get a document score of 90, so a view that used it for the wrong kind of paper
    // would show 90 instead of 40, a dash or 75.
    for (const qint64 paper : {checklist, unanswered, questionnaire})
        db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_SCORE) values (:I, :A, 90) "
                   "matching (ITEM_ID, AUDIT_ID)",
                   {{"I", paper}, {"A", audit}});
    db.execute("update AD_AUDIT_STEP_ITEMS set DOCUMENT_SCORE = 0 where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", audit}, {"I", papers[1]}});
    answer({1, 1, 1, 1, 1});

    // The expected text is count:average/result/caption:least:greatest, followed after the bar by
    // the score in the list of tests. A score of 0 gets the result 1 and a caption, while a paper
    // without a score still counts as one test but has dashes everywhere else.
    const std::pair<qint64, const char*> cases[] = {
        {papers[1], "1:0/1/Do not comply:0:0|0"},     {papers[3], "1:-/-/-:-:-|-"},
        {checklist, "1:40/1/Do not comply:40:40|40"}, {unanswered, "1:-/-/-:-:-|-"},
        {questionnaire, "1:75/5/Complete:75:75|75"},
    };
    for (const auto& [paper, expected] : cases) {
        test(paper);
        const QString listed =
            db.scalar("select coalesce(DOCUMENT_SCORE, '-') from VIEW_USER_CA_CONTROLTESTS where AUDIT_ID = :A",
                      {{"A", audit}})
                .toString();
        EXPECT_EQ(assessed("CONTROL_TESTS_COUNT || ':' || coalesce(CONTROL_TESTS_AVG, '-') || '/' || "
                           "coalesce(CONTROL_TESTS_AVG_SCORE_RESULT, '-') || '/' || "
                           "coalesce(CONTROL_TESTS_AVG_SCORE_CAPTION, '-') || ':' || coalesce(CONTROL_TESTS_MIN, '-') "
                           "|| ':' || coalesce(CONTROL_TESTS_MAX, '-')") +
                      '|' + listed,
                  QString(expected));
        // Each paper is removed before the next is added, which keeps it the only test. The count
        // of 1 depends on that, and so does the list query, which reads one value for the whole
        // engagement.
        db.execute("execute procedure DELETE_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                   {{"C", control}, {"I", paper}, {"A", audit}});
    }
}

TEST_F(ControlAssessment, AnAnswerOrTestForAnotherEngagementsActivityOrOnACompletedOneIsRefused)
{
    const qint64 other = addBareEngagement(db, method);
    // The activity and the paper exist but belong to the first engagement, so only the pairing
    // with :A is wrong.
    const Params foreign{{"C", control}, {"A", other}, {"I", papers[0]}};
    EXPECT_THAT(
        errorOf([&] { db.execute("execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 1, 1, 1, 1, 1)", foreign); }),
        HasSubstr("ERRCONTROLACTIONNOTFOUND"));
    EXPECT_THAT(errorOf([&] { db.execute("execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)", foreign); }),
                HasSubstr("ERRCONTROLACTIONNOTFOUND"));

    // The answers and the test must be stored before the engagement is marked as finished, because
    // afterwards the same procedures refuse them.
    answer({1, 0, 0, 0, 0});
    test(papers[0]);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", audit}});
    // This paper is not yet a test, so an addition that got through would raise the count to 2.
    // The deletion is refused even though there is nothing to delete.
    const Params on{{"C", control}, {"A", audit}, {"I", papers[1]}};
    for (const char* change : {"UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 1, 1, 1, 1, 1)",
                               "ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)", "DELETE_AD_CA_CONTROL_TESTS(:C, :I, :A)"})
        EXPECT_THAT(errorOf([&] { db.execute(QString("execute procedure ") + change, on); }),
                    HasSubstr("ERRAUDITISCOMPLETED"))
            << change;
    // The refused calls have left the data alone: an update that got through would have turned the
    // second answer into 1 and the text into 11.
    EXPECT_EQ(assessed("IS_APPROPRIATELY_PLANNED || IS_PERSON_SUITABLE || '/' || CONTROL_TESTS_COUNT"), "10/1");
}

} // namespace
} // namespace quenley::test
