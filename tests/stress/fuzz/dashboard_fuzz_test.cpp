#include "platform/system/error.h"
#include "platform/widgets/layout/layout_view.h"
#include "services/dashboard/dashboard_layout.h"
#include "stress/fuzz/fuzzer.h"
#include "support/app/user_dashboard.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSplitter>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

// A dashboard file that a colleague exported, or that is damaged: it arranges the dashboard, or it is refused and the
// dashboard stays as it was, its splitters where they stood. What it arranged is written again as it reads. Each input
// meets the dashboard as a user arranged it, shown, with a splitter of his own for a damaged file to move.
TEST(DashboardFuzz, DashboardFilesArrangeTheDashboardOrChangeNothing)
{
    // The off-screen platform says so each time a shown window's size hints change, which every arrangement does.
    static QtMessageHandler passOn = nullptr;
    passOn = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (passOn && !text.contains("does not support propagateSizeHints"))
            passOn(type, context, text);
    });
    const auto restore = qScopeGuard([] { qInstallMessageHandler(passOn); });
    LayoutView view(threeGroups());
    view.resize(900, 700);
    view.show();
    const QByteArray plain = TDashboardLayout::Write(view);
    TDashboardLayout::Read(view, arrangedByAUser(view));
    auto* const splitter = view.findChild<QSplitter*>();
    ASSERT_TRUE(splitter);
    QCoreApplication::processEvents();
    const int room = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({room / 2, room - room / 2});
    const QByteArray arranged = TDashboardLayout::Write(view);
    splitter->setSizes({room / 5, room - room / 5});
    const QByteArray moved = TDashboardLayout::Write(view);
    ASSERT_NE(moved, arranged);

    Fuzzer fuzzer("dashboard files", {plain, arranged, moved});
    fuzzer.dictionary = {"[Dashboard]", "[Arrangement]", "[End]",    "Version=", "State=", "[Item ",      "lgA",
                         "lgB",         "Tabs",          "Splitter", "\r\n",     "=-1",    "=99999999999"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        TDashboardLayout::Read(view, arranged);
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
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
