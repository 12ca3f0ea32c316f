// The registry of the activity kinds and the rules that the kinds and tiles apply without the database.

#include "practice/work/activities/activity_kinds.h"
#include "practice/work/task_tiles/task_tiles.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

TEST(ActivityKinds, TwelveKindsAreRegisteredAndOnlyTheCompletionEndsATask)
{
    RegisterTaskActivityKinds();
    QStringList codes, final;
    for (const TTaskActivityType* kind : TTaskActivityFactory::Kinds()) {
        codes << kind->GetActivityType();
        if (kind->IsFinalActivity())
            final << kind->GetActivityType();
    }
    EXPECT_EQ(codes, QStringList({"COMPLETE", "CONTRACT", "DELETE.REQUEST", "EMAIL", "FEEDBACK", "LETTER", "MEETING",
                                  "MORE_INFO", "PHONECALL", "PHONECALLEXT", "QUOTE", "REMINDER"}));
    EXPECT_EQ(final, QStringList{"COMPLETE"});
    EXPECT_EQ(TTaskActivityFactory::Caption("PHONECALLEXT"), "Phone call (extended)");
    EXPECT_EQ(errorOf([] { TTaskActivityFactory::GetActivityType("CALLBACK"); }), "Unknown activity type: CALLBACK");

    // A kind registered again under its code takes the place of the first.
    RegisterTaskActivityKinds();
    EXPECT_EQ(TTaskActivityFactory::Kinds().size(), 12u);
}

// A meeting that was deferred, cancelled or held, and a call that was busy, rejected, short of information or a
// success, are done; the rest, and what is no status at all, stay active.
TEST(ActivityKinds, StatusesAndResultsGiveTheActivitysStage)
{
    struct Case
    {
        Value value;
        int meeting, call;
    };
    for (const Case& check : {Case{Value(), 0, 0}, Case{0, 0, 0}, Case{1, 1, 1}, Case{2, 1, 1}, Case{3, 1, 1},
                              Case{4, 0, 1}, Case{5, 0, 0}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(check.value.toString().toStdString());
        EXPECT_EQ(MeetingStatusStage(check.value), check.meeting);
        EXPECT_EQ(PhoneCallResultStage(check.value), check.call);
    }
}

TEST(TaskTiles, TheSummaryShowsAsManyEngagementsAsItsHeightHolds)
{
    for (const auto& [height, perPage] :
         std::vector<std::pair<int, int>>{{40, 1}, {100, 1}, {139, 1}, {140, 2}, {259, 4}, {460, 10}})
        EXPECT_EQ(TAuditDashboardEngagementTasksSummaryFrame::CategoriesPerPage(height), perPage) << height;
}

} // namespace
} // namespace quenley::test
