#pragma once

#include "platform/widgets/layout/layout_view.h"
#include "services/dashboard/dashboard_layout.h"

#include <QByteArray>

namespace quenley::test {

/// A dashboard of three groups, A, B and C, one below the other.
inline Layout threeGroups()
{
    return Column{Group{"A", Label{"a"}}.named("lgA").spare(), Group{"B", Label{"b"}}.named("lgB").spare(),
                  Group{"C", Label{"c"}}.named("lgC").spare()}
        .flush();
}

/// The file of the dashboard as a user arranged it: a tab before the rest holds a splitter "Mine" with A and C. The
/// view is put back as it was.
inline QByteArray arrangedByAUser(LayoutView& view)
{
    const QByteArray built = view.saveArrangement();
    LayoutItem& tabs = view.addUserContainer(LayoutKind::Tabs, view.root(), 0);
    LayoutItem& splitter = view.addUserContainer(LayoutKind::Splitter, tabs);
    splitter.setUserCaption("Mine");
    for (const char* name : {"lgA", "lgC"}) {
        view.item(name).setPlaced(true);
        view.move(view.item(name), splitter);
    }
    const QByteArray file = TDashboardLayout::Write(view);
    view.restoreArrangement(built);
    return file;
}

} // namespace quenley::test
