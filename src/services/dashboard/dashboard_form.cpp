/*
 * Shows the dashboard's tiles in a layout of its own and switches between viewing and editing it.
 * The constructor builds a group with an empty host widget for each tile; ShowDashboardItems later
 * fills the hosts with frames. Edit takes the frames away and opens the designer, whose end brings
 * them back through its destroyed signal. FDesigner tells which of the two states holds, and both
 * showing the tiles and closing the window depend on it.
 */
#include "services/dashboard/dashboard_form.h"

#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/layout/layout_designer.h"
#include "platform/widgets/theme/theme.h"
#include "services/dashboard/dashboard_item.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quenley {
namespace {

constexpr int kDashboardHelp = 700121;

// These names tie a layout's entries to the tiles: the ID "UserTasks" gives the group
// "lgUserTasks" and the host "liUserTasks". Changing a prefix would cut stored layouts off from
// their tiles.
QString GroupName(const TVelDashboardCustomItem& item)
{
    return "lg" + item.ID();
}

QString HostName(const TVelDashboardCustomItem& item)
{
    return "li" + item.ID();
}

} // namespace

TVelDashboardForm::TVelDashboardForm(const std::vector<TVelDashboardCustomItem*>& items)
    : TTemplateForm({.Caption = tr("Dashboard"), .Icon = "dashboard", .HelpContext = kDashboardHelp}),
      FDashboardLayout(new LayoutView)
{
    setObjectName("VelDashboardForm");
    StartWindow = true;
    DoNotRestorePlacement = true;
    FDashboardLayout->setObjectName("dlcDashboard");
    Column groups;
    for (TVelDashboardCustomItem* item : items) {
        auto* host = new QWidget;
        host->setObjectName(HostName(*item));
        host->setMinimumSize(320, 160);
        host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto* rows = new QVBoxLayout(host);
        // Without margins the tile's frame fills the host to its edges.
        rows->setContentsMargins({});
        auto* placeholder = new QLabel(host);
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setForegroundRole(QPalette::PlaceholderText);
        rows->addWidget(placeholder);
        FTiles.push_back({item, host, placeholder});
        groups.add(TileGroup(FTiles.back()));
    }
    FDashboardLayout->build(groups.flush());
}

TVelDashboardForm::~TVelDashboardForm()
{
    // Deleting the designer emits destroyed, and the handler would call ShowDashboardItems and
    // make frames in a window that is being torn down. The connection is therefore cut first.
    if (FDesigner)
        QObject::disconnect(FDesigner, nullptr, this, nullptr);
    // The designer works on FDashboardLayout, so it goes before the window's child widgets do.
    delete FDesigner.data();
    // The tiles outlive the window and drop their frames here; a later window gets new ones from
    // Frame().
    for (const TTile& tile : FTiles)
        tile.Item->ReleaseFrame();
}

Layout TVelDashboardForm::BuildLayout()
{
    // The window's own layout holds the whole dashboard as a single item, which keeps the user's
    // arrangement of tiles apart from it.
    return Column{Item{FDashboardLayout}.noCaption()}.flush();
}

Layout TVelDashboardForm::TileGroup(TTile& tile)
{
    // The buttons capture the item's pointer and not the TTile, because FTiles may move its
    // elements as the constructor adds more.
    TVelDashboardCustomItem* item = tile.Item;
    MenuItems buttons;
    if (item->IsUpdateable())
        buttons.push_back(new Action(this, "acRefresh" + item->ID(), tr("Refresh"), "refresh",
                                     {.hint = tr("Refresh"), .run = [item] { item->Refresh(); }}));
    if (item->IsConfigurable())
        buttons.push_back(new Action(this, "acConfigure" + item->ID(), tr("Configure"), "settings",
                                     {.hint = tr("Configure"), .run = [item] { item->Configure(); }}));
    return Group{item->Name(), Item{tile.Host}.caption(item->Name()).noCaption().stretch(1)}
        .collapsible()
        .actions(std::move(buttons))
        .named(GroupName(*item))
        .stretch(1)
        .spare()
        // A tile is placed or left out whole: its content is no item of the designer's.
        .sealed();
}

void TVelDashboardForm::Edit()
{
    ShowIt();
    // One designer at a time: a second call brings the open one to the front.
    if (FDesigner) {
        FDesigner->raise();
        return;
    }
    // The frames go before the designer opens, so that it meets only placeholders in the groups.
    HideDashboardItems();
    auto* designer = new LayoutDesigner(*FDashboardLayout);
    designer->setWindowTitle(tr("Dashboard layout"));
    // The dashboard's page tells how its tiles are arranged.
    setHelpContext(*designer, kDashboardHelp);
    designer->setAttribute(Qt::WA_DeleteOnClose);
    // A widget tells of its end before its guarded pointers learn of it.
    connect(designer, &QObject::destroyed, this, guarded([this] {
                // ShowDashboardItems returns at once while FDesigner is set, so the pointer has to
                // be cleared before the call.
                FDesigner = nullptr;
                ShowDashboardItems();
            }));
    FDesigner = designer;
    designer->show();
}

void TVelDashboardForm::EndEdit()
{
    // The destroyed handler runs within the delete, so the tiles are back when this returns. With
    // no designer open the pointer is null and nothing happens.
    delete FDesigner.data();
}

bool TVelDashboardForm::IsCustomizing() const
{
    return !FDesigner.isNull();
}

/// Whether the item and every container around it take room.
bool TVelDashboardForm::IsOnShow(const QString& itemName) const
{
    // A group may itself be placed while a container further up is not, so the walk goes on to the
    // root.
    for (const LayoutItem* item = FDashboardLayout->findItem(itemName); item; item = item->parent()) {
        if (!item->isShown())
            return false;
    }
    return true;
}

void TVelDashboardForm::ShowDashboardItems()
{
    if (FDesigner)
        return;
    for (TTile& tile : FTiles) {
        LayoutView& view = *FDashboardLayout;
        LayoutItem& group = view.item(GroupName(*tile.Item));
        LayoutItem& host = view.item(HostName(*tile.Item));
        // A stored layout may hold a tile's content outside its group; it belongs there.
        if (host.parent() != &group)
            view.move(host, group);
        // Whether a tile is left out is decided by its group alone, so its content is always
        // marked as placed.
        host.setPlaced(true);
        // This overwrites the caption that came with a stored layout, which may be in another
        // language.
        group.setCaption(tile.Item->Name());
        if (!IsOnShow(group.name())) {
            tile.Item->ReleaseFrame();
            tile.Item->SetVisible(false);
            continue;
        }
        QWidget& frame = tile.Item->Frame();
        // The method runs again after each change of layout; a frame that already sits in its host
        // is not added twice.
        if (frame.parentWidget() != tile.Host)
            tile.Host->layout()->addWidget(&frame);
        tile.Placeholder->hide();
        frame.show();
        tile.Item->SetVisible(true);
    }
}

void TVelDashboardForm::HideDashboardItems()
{
    for (TTile& tile : FTiles) {
        tile.Item->ReleaseFrame();
        tile.Item->SetVisible(false);
        tile.Placeholder->setText(tile.Item->Name());
        tile.Placeholder->show();
    }
}

bool TVelDashboardForm::CloseQuery()
{
    // The window refuses to close while the designer is open, which is why TVelDashboard::Hide
    // calls EndEdit before Close.
    return !FDesigner;
}

void TVelDashboardForm::DoClose(TCloseAction& action)
{
    TTemplateForm::DoClose(action);
    // The handler saves the dashboard and may throw. Running it before HideDashboardItems leaves
    // the tiles with their frames when the window stays open.
    if (OnClosed)
        OnClosed();
    HideDashboardItems();
}

} // namespace quenley
