/*
 * Builds checklist trees in memory from hand-made rows and checks which questions are enabled, how
 * their weights add up, how they are numbered and what a member may do with them. Most cases take
 * the rows of `sample`, pass them to `BuildChecklistTree` and pick questions out of the result by
 * code with `find`. Answers are changed directly on the tree, and the next call of `Enabled` or
 * `Weight` must already reflect them. Conclusions, permissions and stored answers are tested
 * without a tree.
 */
#include "engagement/checklists/checklist_questions.h"
#include "support/error_text.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// A stored question row: its ID, its parent (0 for the root) and the columns that the case needs.
Record row(qint64 id, qint64 parent, Record columns = {})
{
    // A parent of 0 is stored as null, which is how a root row is told from a child.
    Record result{{"ITEM_ID", id}, {"PARENT_ID", parent ? Value(parent) : Value()}};
    return result.merge(columns);
}

/// The root, a caption "A" with one question "A1" switched on by No, and a question "Q" answered Yes whose children
/// are switched on by Yes ("Q1", and "Q2" with its own child "Q21") and by No ("Q3").
std::vector<Record> sample()
{
    // Parents stand before their children, an order that the tree needs to place a row.
    return {
        row(1, 0),
        row(2, 1, {{"ITEM_SHIF", "A"}, {"ITEM_INFO_CAPTION", 1}, {"ITEM_VALUE", 1}, {"ITEM_WEIGHT_ON_Y", 100}}),
        row(3, 1, {{"ITEM_SHIF", "Q"}, {"ITEM_VALUE", 1}, {"ITEM_WEIGHT_ON_Y", 1}, {"ITEM_WEIGHT_ON_N", 2}}),
        row(4, 2, {{"ITEM_SHIF", "A1"}, {"ITEM_ACTIVATION_ON", "ciaNo"}, {"ITEM_VALUE", 1}, {"ITEM_WEIGHT_ON_Y", 10}}),
        row(5, 3, {{"ITEM_SHIF", "Q1"}, {"ITEM_ACTIVATION_ON", "ciaYes"}, {"ITEM_VALUE", 0}, {"ITEM_WEIGHT_ON_N", 20}}),
        row(6, 3, {{"ITEM_SHIF", "Q2"}, {"ITEM_ACTIVATION_ON", "ciaYes"}, {"ITEM_VALUE", -1}}),
        row(7, 3, {{"ITEM_SHIF", "Q3"}, {"ITEM_ACTIVATION_ON", "ciaNo"}, {"ITEM_VALUE", 1}, {"ITEM_WEIGHT_ON_Y", 40}}),
        row(8, 6,
            {{"ITEM_SHIF", "Q21"},
             {"ITEM_VALUE", 1},
             {"ITEM_ACTIVE", 0},
             {"ITEM_DEFAULT_VALUE", 1},
             {"ITEM_WEIGHT_ON_Y", 80}})};
}

// Searches depth first and throws when the code is nowhere below `question`, so the result can be
// used without a null check.
TAuditDataItemChecklistItems& find(TAuditDataItemChecklistItems& question, const QString& code)
{
    if (question.Shif == code)
        return question;
    // A branch without the code throws. Catching that here lets the search go on with the next
    // sibling; the error leaves the outermost call once all branches have failed.
    for (int i = 0; i < question.Count(); ++i) {
        try {
            return find(question.GetItem(i), code);
        } catch (const Error&) {
        }
    }
    throw Error("no question " + code);
}

TEST(ChecklistQuestions, AnswersSwitchChildrenAndTheEnabledOnesScore)
{
    const auto root = BuildChecklistTree(sample(), false);
    ASSERT_TRUE(root);
    // A caption's children are on whatever their activation; below Q answered Yes only its Yes children are;
    // inactive Q21 still counts; the caption's own weight never does.
    const std::map<QString, bool> enabled{{"A", true},  {"A1", true},  {"Q", true},  {"Q1", true},
                                          {"Q2", true}, {"Q3", false}, {"Q21", true}};
    for (const auto& [code, expected] : enabled)
        EXPECT_EQ(find(*root, code).Enabled(), expected) << code.toStdString();
    // A1 Yes gives 10, Q Yes 1, Q1 No 20 and Q21 Yes 80, 111 in all. Q2 is answered N/A and adds
    // nothing, and Q3 is switched off, so its 40 is missing.
    EXPECT_EQ(root->Weight(), 10 + 1 + 20 + 80);

    // Q answered N/A switches off its Yes children and everything below them.
    find(*root, "Q").Value = itsNone;
    EXPECT_FALSE(find(*root, "Q2").Enabled());
    EXPECT_FALSE(find(*root, "Q21").Enabled());
    // Just A1 is left: Q itself has no weight for N/A, and Q1 and Q21 are off with it.
    EXPECT_EQ(root->Weight(), 10);
    find(*root, "Q").Value = itsNo;
    EXPECT_TRUE(find(*root, "Q3").Enabled());
    // Q now scores its weight for No, 2, and Q3 comes on with 40 in place of the Yes children.
    EXPECT_EQ(root->Weight(), 10 + 2 + 40);
}

TEST(ChecklistQuestions, TheTreeTakesRowsWhoseParentCameFirstAndForcesTheRoot)
{
    std::vector<Record> rows = sample();
    // These values contradict what a root must be. The tree has to override them: the root stays
    // an active caption, and its weight of 7 stays out of the total of 111.
    rows[0].merge({{"ITEM_WEIGHT_ON_Y", 7}, {"ITEM_VALUE", 1}, {"ACT_IS_ACTIVE", 0}, {"ITEM_INFO_CAPTION", 0}});
    // Neither the row with the unknown parent 99 nor a second row without a parent may enter the
    // tree, so the root keeps its two children A and Q.
    rows.push_back(row(9, 99, {{"ITEM_SHIF", "orphan"}}));
    rows.push_back(row(10, 0, {{"ITEM_SHIF", "second root"}}));
    rows.push_back(row(11, 8, {{"ITEM_SHIF", "Q211"}, {"ACT_IS_ACTIVE", 0}, {"ACT_IS_VISIBLE", 0}}));
    const auto root = BuildChecklistTree(rows, false);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->ID(), 1);
    EXPECT_EQ(root->Count(), 2);
    EXPECT_TRUE(root->InfoCaption);
    EXPECT_TRUE(root->IsActive);
    EXPECT_EQ(root->Weight(), 111);
    EXPECT_THAT(errorOf([&] { find(*root, "orphan"); }), testing::HasSubstr("no question"));
    EXPECT_THAT(errorOf([&] { root->GetItem(2); }), testing::HasSubstr("out of bounds"));

    const auto& q211 = find(*root, "Q211");
    EXPECT_FALSE(q211.IsActive);
    EXPECT_FALSE(q211.IsVisible);
    EXPECT_FALSE(find(*root, "Q21").IsActive); // its own flag
    // With `true` the ACT_ columns are ignored, so Q211 is active and visible again. Q21 stays
    // inactive because that comes from ITEM_ACTIVE.
    const auto unruled = BuildChecklistTree(rows, true);
    EXPECT_TRUE(find(*unruled, "Q211").IsActive);
    EXPECT_TRUE(find(*unruled, "Q211").IsVisible);
    EXPECT_FALSE(find(*unruled, "Q21").IsActive);

    // The parent 1 of this single row is absent, so there is no root and no tree.
    EXPECT_EQ(BuildChecklistTree({row(2, 1)}, false), nullptr);
}

TEST(ChecklistQuestions, NumberingFollowsTheParentsMarking)
{
    struct Case
    {
        const char* orderType;
        const char* numbering;
        const char* bullet;
        int position;
        QString expected;
    };
    // Positions count from 0. In letters 25 is Z and 26 is AA, so 27 gives AB and 52 gives BA. An
    // empty bullet falls back to "-", and inSub puts the parent's own "3." before the 2 of
    // position 1.
    const std::vector<Case> cases{
        {"iotNone", "inArabic", "", 2, ""},     {"iotNumber", "inArabic", "", 2, "3."},
        {"iotNumber", "inRoman", "", 3, "IV."}, {"iotNumber", "inUCase", "", 27, "AB."},
        {"iotNumber", "inLCase", "", 2, "c)"},  {"iotNumber", "inUCase", "", 52, "BA."},
        {"iotBullet", "inArabic", "", 0, "-"},  {"iotBullet", "inArabic", "*", 0, "*"},
        {"iotShif", "inArabic", "", 0, "X9"},   {"iotNumber", "inSub", "", 1, "3.2."},
    };
    for (const Case& c : cases) {
        std::vector<Record> rows{row(1, 0, {{"ITEM_ORDER_TYPE", "iotNumber"}, {"ITEM_NUMBERING", "inArabic"}})};
        // Three siblings, so that the last one, row 12, is itself numbered "3." by the root. It
        // carries the marking under test, and the questions go below it.
        for (int i = 0; i < 3; ++i)
            rows.push_back(
                row(10 + i, 1,
                    {{"ITEM_ORDER_TYPE", c.orderType}, {"ITEM_NUMBERING", c.numbering}, {"ITEM_BULLET", c.bullet}}));
        for (int i = 0; i <= c.position; ++i)
            rows.push_back(row(100 + i, 12, {{"ITEM_SHIF", "X9"}, {"ITEM_NAME", "Asked"}}));
        const auto root = BuildChecklistTree(rows, false);
        const auto& question = root->GetItem(2).GetItem(c.position);
        EXPECT_EQ(question.GetNumbering(), c.expected) << c.orderType << ' ' << c.numbering << ' ' << c.position;
        // Without numbering the caption must not begin with a space, hence the trim. For iotShif
        // the code appears twice, "X9 X9 Asked".
        EXPECT_EQ(question.Caption(), (c.expected + " X9 Asked").trimmed());
    }
    EXPECT_EQ(BuildChecklistTree({row(1, 0, {{"ITEM_SHIF", "R"}})}, false)->GetNumbering(), "");
}

TEST(ChecklistQuestions, TheConclusionIsTheLastThresholdReached)
{
    TAuditDataItemChecklistConclusions conclusions;
    EXPECT_EQ(conclusions.GetConclusion(100), "");
    conclusions.Add(0, "Low");
    conclusions.Add(10, "Medium");
    conclusions.Add(10, "Medium, reviewed");
    conclusions.Add(20, "High");
    // The number in brackets is the threshold reached, not the score: 15 gives 10. Of two
    // conclusions with the same threshold the one added later wins, and below the first threshold
    // the text is empty.
    const std::vector<std::pair<int, QString>> cases{
        {-1, ""}, {0, "Low (0)"}, {9, "Low (0)"}, {15, "Medium, reviewed (10)"}, {20, "High (20)"}, {25, "High (20)"}};
    for (const auto& [score, expected] : cases)
        EXPECT_EQ(conclusions.GetConclusion(score), expected) << score;
}

TEST(ChecklistQuestions, ReviewAndCompletionLimitWhatAMemberMayDo)
{
    TAuditDataItemChecklistItems question(1);
    const qint64 me = 7;
    EXPECT_EQ(question.AccessPermissions(aalFull, aalController, me), aalFull);
    question.Marks.Completed = {.Set = true, .By = me};
    EXPECT_EQ(question.AccessPermissions(aalFull, aalController, me), aalFull);
    // Completed by member 7, the question is read-only for member 8 with aalFull, while
    // aalController still gets through.
    EXPECT_EQ(question.AccessPermissions(aalFull, aalController, 8), aalRead);
    EXPECT_EQ(question.AccessPermissions(aalController, aalController, 8), aalController);
    EXPECT_EQ(question.AccessPermissions(aalController, aalFull, 8), aalFull); // never above the paper's own
    question.Marks.CheckedByManager.Set = true;
    // The review mark binds even the member who completed the question, and even with
    // aalController.
    EXPECT_EQ(question.AccessPermissions(aalController, aalController, me), aalRead);
}

TEST(ChecklistQuestions, StoredAnswersMapToAnswers)
{
    // The second argument is the default. It is used for null and for a number that is no answer,
    // such as 5; the other cases pass a default that differs from the expected result.
    EXPECT_EQ(StoredTriState(Value(), itsYes), itsYes);
    EXPECT_EQ(StoredTriState(-1, itsYes), itsNone);
    EXPECT_EQ(StoredTriState(0, itsYes), itsNo);
    EXPECT_EQ(StoredTriState(1, itsNone), itsYes);
    EXPECT_EQ(StoredTriState(5, itsNo), itsNo);
    EXPECT_EQ(TriStateToStored(itsNone), -1);
    EXPECT_EQ(TriStateToStored(itsYes), 1);
}

} // namespace
} // namespace quenley::test
