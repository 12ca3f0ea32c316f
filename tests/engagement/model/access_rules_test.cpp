/*
 * Runs the access rules as plain functions, with no database behind them. A level, a set of review
 * marks and the asking employee go in, and the tests compare the effective access, the mark a role
 * sets, or the marks an uncheck clears. The larger tests walk a table of cases, whose text labels
 * the failing row.
 */
#include "engagement/model/access_rules.h"

#include <gtest/gtest.h>

namespace quenley {
namespace {

// The rules are asked on behalf of kMe, so a mark by kColleague is somebody else's.
constexpr qint64 kMe = 7;
constexpr qint64 kColleague = 8;

struct Case
{
    const char* what;
    TAuditAccessLevel level;
    // Marks a row leaves out keep their default, which counts as not set.
    TReviewMarks marks;
    TAuditAccessLevel paper; ///< effective access of a working paper
    // Effective access when no read-only flag is passed, as for a section. In each row it equals
    // the paper's.
    TAuditAccessLevel section;
};

// A set mark at one fixed moment, so cases differ in who set a mark and never in when.
TReviewMark By(qint64 employee)
{
    return {true, QDateTime(QDate(2026, 3, 1), QTime(10, 0)), employee};
}

TEST(EngagementAccess, CombinesTheLevelWithTheMarks)
{
    // Marks can lower a level but not raise it. A colleague's completion turns aalFull into
    // aalRead yet leaves aalController alone, while the partner's mark brings even the controller
    // down to aalRead. Levels below read come back unchanged.
    const Case cases[] = {
        {"untouched, full", aalFull, {}, aalFull, aalFull},
        {"completed by me", aalFull, {.Completed = By(kMe)}, aalFull, aalFull},
        {"completed by a colleague", aalFull, {.Completed = By(kColleague)}, aalRead, aalRead},
        {"controller, completed by a colleague",
         aalController,
         {.Completed = By(kColleague)},
         aalController,
         aalController},
        {"controller, partner's mark only", aalController, {.CheckedByPartner = By(kColleague)}, aalRead, aalRead},
        {"completed by me and checked", aalFull, {.Completed = By(kMe), .Checked = By(kColleague)}, aalRead, aalRead},
        {"read stays read", aalRead, {}, aalRead, aalRead},
        {"denied whatever the marks", aalDenied, {.Completed = By(kMe), .Checked = By(kMe)}, aalDenied, aalDenied},
        {"inherited stays below read", aalInherited, {}, aalInherited, aalInherited},
    };
    for (const Case& c : cases) {
        // The paper's flag comes from the same level, marks and employee, then goes in as the
        // fourth argument.
        const bool readOnly = ItemIsReadOnly(c.level, c.marks, kMe);
        EXPECT_EQ(EffectiveAccess(c.level, c.marks, kMe, readOnly), c.paper) << c.what;
        EXPECT_EQ(EffectiveAccess(c.level, c.marks, kMe), c.section) << c.what;
    }
}

TEST(EngagementAccess, OffersEditingAboveReadAndViewingAboveDenied)
{
    EXPECT_FALSE(CanEditAt(aalRead));
    EXPECT_TRUE(CanEditAt(aalFull));
    EXPECT_TRUE(CanViewAt(aalRead));
    EXPECT_FALSE(CanViewAt(aalDenied));
    EXPECT_FALSE(CanViewAt(aalInherited));
    // Numbers without a usable level fall back to denied instead of raising an error, so a
    // negative or unexpected value opens nothing.
    for (const int stored : {0, 1, 5, -1})
        EXPECT_EQ(StoredAccessLevel(stored), aalDenied) << stored;
    EXPECT_EQ(StoredAccessLevel(3), aalFull);
}

TEST(EngagementAccess, ReviewsWithTheMarkOfTheHighestRole)
{
    EXPECT_EQ(ReviewMarkOfRole(true, true), TReviewMarkKind::CheckedByPartner);
    EXPECT_EQ(ReviewMarkOfRole(false, true), TReviewMarkKind::CheckedByManager);
    EXPECT_EQ(ReviewMarkOfRole(false, false), TReviewMarkKind::Checked);
}

// "Not checked" takes back the user's own mark and, for the manager or the partner, the reviewer's mark that his own
// check set, once no other manager's or partner's mark stands on it.
TEST(EngagementAccess, NotCheckedTakesBackTheReviewersMarkThatTheUsersOwnCheckSet)
{
    using K = TReviewMarkKind;
    struct Uncheck
    {
        const char* what;
        K kind;
        TReviewMarks marks;
        // Compared as a vector, so order counts: the mark of the given kind comes first, then the
        // reviewer's.
        std::vector<K> cleared;
    };
    const Uncheck cases[] = {
        {"manager who checked an unreviewed paper",
         K::CheckedByManager,
         {.Checked = By(kMe), .CheckedByManager = By(kMe)},
         {K::CheckedByManager, K::Checked}},
        {"manager after a reviewer",
         K::CheckedByManager,
         {.Checked = By(kColleague), .CheckedByManager = By(kMe)},
         {K::CheckedByManager}},
        {"manager whose own mark is already gone", K::CheckedByManager, {.Checked = By(kMe)}, {K::Checked}},
        {"partner under the manager's mark",
         K::CheckedByPartner,
         {.Checked = By(kMe), .CheckedByManager = By(kColleague), .CheckedByPartner = By(kMe)},
         {K::CheckedByPartner}},
        {"partner once the manager took his back", K::CheckedByPartner, {.Checked = By(kMe)}, {K::Checked}},
        {"reviewer", K::Checked, {.Checked = By(kMe)}, {K::Checked}},
        {"nothing of his to take back", K::CheckedByManager, {.Checked = By(kColleague)}, {}},
        {"completion", K::Completed, {.Completed = By(kMe), .Checked = By(kMe)}, {K::Completed}},
    };
    for (const Uncheck& c : cases)
        EXPECT_EQ(MarksTakenBack(c.kind, c.marks, kMe), c.cleared) << c.what;
}

} // namespace
} // namespace quenley
