#include "platform/system/error.h"
#include "platform/widgets/layout/layout_view.h"
#include "services/dashboard/dashboard_layout.h"
#include "stress/fuzz/fuzzer.h"
#include "support/app/user_dashboard.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

// A dashboard file that a colleague exported, or that is damaged: it arranges the dashboard, or it is refused and the
// dashboard stays as it was. What it arranged is written again as it reads.
TEST(DashboardFuzz, DashboardFilesArrangeTheDashboardOrChangeNothing)
{
    LayoutView view(threeGroups());
    const QByteArray built = view.saveArrangement();
    const QByteArray plain = TDashboardLayout::Write(view);
    const QByteArray arranged = arrangedByAUser(view);

    Fuzzer fuzzer("dashboard files", {plain, arranged});
    fuzzer.dictionary = {"[Dashboard]", "[Arrangement]", "[End]",    "Version=", "State=", "[Item ",      "lgA",
                         "lgB",         "Tabs",          "Splitter", "\r\n",     "=-1",    "=99999999999"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QByteArray before = view.saveArrangement();
        const QString beforeState = view.saveState();
        try {
            TDashboardLayout::Read(view, input);
        } catch (const Error&) {
            EXPECT_EQ(view.saveArrangement(), before) << "a refused file changed the dashboard";
            EXPECT_EQ(view.saveState(), beforeState) << "a refused file moved the dashboard's splitters";
            throw;
        }
        const QByteArray again = TDashboardLayout::Write(view);
        TDashboardLayout::Read(view, again);
        EXPECT_EQ(TDashboardLayout::Write(view), again) << "the dashboard is not written as it reads";
        view.restoreArrangement(built);
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
