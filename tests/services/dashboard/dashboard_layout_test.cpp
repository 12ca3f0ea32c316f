/*
 * Checks that a dashboard layout file is taken whole or not at all: after a refused text the
 * view's arrangement still equals the one it was built with.
 */
#include "platform/widgets/layout/layout_view.h"
#include "services/dashboard/dashboard_layout.h"
#include "support/app/user_dashboard.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

TEST(DashboardLayout, OnlyAWholeDashboardLayoutChangesTheView)
{
    LayoutView view(threeGroups());
    const QByteArray built = view.saveArrangement();
    const QByteArray whole = arrangedByAUser(view);
    ASSERT_FALSE(view.item("lgA").isPlaced());

    // The second text is given its length of 8, as it holds zero bytes; the fourth turns Version=1
    // into Version=2.
    QList<QByteArray> broken{"", QByteArray("PK\x03\x04\x14\0\0\0", 8), built, QByteArray(whole).replace("=1", "=2"),
                             "[Dashboard]\nVersion=1\nState=\n[Arrangement]\nVersion=1\n[Item lgA\n[End]\n"};
    // A file cut anywhere, but for its last line break.
    for (qsizetype cut = 0; cut < whole.size() - 1; ++cut)
        broken << whole.left(cut);
    for (const QByteArray& text : broken) {
        EXPECT_THROW(TDashboardLayout::Read(view, text), Error) << text.toStdString();
        EXPECT_EQ(view.saveArrangement(), built) << text.toStdString();
    }

    // Line ends of either kind are read, but Write gives plain line feeds again.
    TDashboardLayout::Read(view, QByteArray(whole).replace('\n', "\r\n"));
    EXPECT_EQ(TDashboardLayout::Write(view), whole);
    EXPECT_EQ(view.item("lgC").parent()->caption(), "Mine");
    EXPECT_FALSE(view.item("lgB").isPlaced());
}

} // namespace
} // namespace quenley::test
