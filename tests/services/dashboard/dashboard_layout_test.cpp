#include "platform/widgets/layout/layout_view.h"
#include "services/dashboard/dashboard_layout.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

TEST(DashboardLayout, OnlyAWholeDashboardLayoutChangesTheView)
{
    LayoutView view(Column{Group{"A", Label{"a"}}.named("lgA").spare(), Group{"B", Label{"b"}}.named("lgB").spare(),
                           Group{"C", Label{"c"}}.named("lgC").spare()}
                        .flush());
    const QByteArray built = view.saveArrangement();
    LayoutItem& tabs = view.addUserContainer(LayoutKind::Tabs, view.root(), 0);
    LayoutItem& splitter = view.addUserContainer(LayoutKind::Splitter, tabs);
    splitter.setUserCaption("Mine");
    for (const char* name : {"lgA", "lgC"}) {
        view.item(name).setPlaced(true);
        view.move(view.item(name), splitter);
    }
    const QByteArray whole = TDashboardLayout::Write(view);
    view.restoreArrangement(built);
    ASSERT_FALSE(view.item("lgA").isPlaced());

    QList<QByteArray> broken{"", QByteArray("PK\x03\x04\x14\0\0\0", 8), built, QByteArray(whole).replace("=1", "=2"),
                             "[Dashboard]\nVersion=1\nState=\n[Arrangement]\nVersion=1\n[Item lgA\n[End]\n"};
    // A file cut anywhere, but for its last line break.
    for (qsizetype cut = 0; cut < whole.size() - 1; ++cut)
        broken << whole.left(cut);
    for (const QByteArray& text : broken) {
        EXPECT_THROW(TDashboardLayout::Read(view, text), Error) << text.toStdString();
        EXPECT_EQ(view.saveArrangement(), built) << text.toStdString();
    }

    TDashboardLayout::Read(view, QByteArray(whole).replace('\n', "\r\n"));
    EXPECT_EQ(TDashboardLayout::Write(view), whole);
    EXPECT_EQ(view.item("lgC").parent()->caption(), "Mine");
    EXPECT_FALSE(view.item("lgB").isPlaced());
}

} // namespace
} // namespace quenley::test
