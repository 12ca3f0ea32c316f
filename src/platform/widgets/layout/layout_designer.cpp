/*
 * Shows the items of a LayoutView as a tree in a tool window and turns edits there into changes of
 * the layout. Nodes carry only item names, so each action looks its item up again in the view. An
 * edit goes to the view or the item, not to the tree; when the view reports a rearrangement, the
 * tree is rebuilt from the root and the selection restored by name. Drops, check marks and
 * commands all follow this path. The tree and the overlay share one selection, and select() brings
 * both in line.
 */
#include "platform/widgets/layout/layout_designer.h"

#include "platform/widgets/guard.h"
#include "platform/widgets/layout/design_overlay.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QDropEvent>
#include <QScreen>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quenley {
namespace {

// A node holds a name instead of a pointer, so a node that outlives its item finds nothing rather
// than pointing at freed memory.
constexpr int kNameRole = Qt::UserRole;

QString nameOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kNameRole).toString() : QString();
}

/// The caption and the icon of each kind of item.
std::pair<QString, QString> lookOf(LayoutKind kind)
{
    switch (kind) {
    case LayoutKind::Widget:
        return {LayoutDesigner::tr("Control"), "window"};
    case LayoutKind::Input:
        return {LayoutDesigner::tr("Field"), "text-field"};
    case LayoutKind::Stretch:
        return {LayoutDesigner::tr("Free space"), "move"};
    case LayoutKind::Column:
        return {LayoutDesigner::tr("Column"), "split-vertical"};
    case LayoutKind::Across:
        return {LayoutDesigner::tr("Row"), "columns"};
    case LayoutKind::Group:
        return {LayoutDesigner::tr("Group"), "form"};
    case LayoutKind::Tabs:
        return {LayoutDesigner::tr("Tabs"), "tabs"};
    case LayoutKind::Splitter:
        return {LayoutDesigner::tr("Splitter"), "split-horizontal"};
    case LayoutKind::Buttons:
        return {LayoutDesigner::tr("Buttons"), "ok"};
    }
    return {};
}

// The first text found wins: the caption, a button's text, the name of a control if it has no
// colon, and last the caption of the kind. Mnemonic marks are dropped, so "&Save" is listed as
// "Save".
QString titleOf(const LayoutItem& item)
{
    QString title = item.caption();
    if (title.isEmpty() && item.widget() && item.widget()->inherits("QAbstractButton"))
        title = item.widget()->property("text").toString();
    if (title.isEmpty())
        title =
            item.kind() == LayoutKind::Widget && !item.name().contains(':') ? item.name() : lookOf(item.kind()).first;
    return title.remove('&');
}

/// A drop moves the layout's item; the nodes then follow the layout.
class ItemTree : public QTreeWidget
{
public:
    explicit ItemTree(LayoutView& view) : m_view(view)
    {
        setObjectName("tvLayoutItems");
        setHeaderHidden(true);
        setDragDropMode(InternalMove);
    }

protected:
    void dropEvent(QDropEvent* event) override
    {
        LayoutItem* dragged = m_view.findItem(nameOf(currentItem()));
        LayoutItem* target = m_view.findItem(nameOf(itemAt(event->position().toPoint())));
        // With InternalMove, Qt removes the dragged rows itself once a drag ends as a move.
        // Ignoring the action prevents that, and the base handler is not called, so the nodes stay
        // put until the next refill.
        event->setDropAction(Qt::IgnoreAction);
        if (!dragged)
            return;
        // A drop on an item goes into it, and a drop on empty space goes into the root. Otherwise
        // the item lands beside the target, in the target's own container.
        if (!target || dropIndicatorPosition() == OnItem) {
            m_view.move(*dragged, target ? *target : m_view.root());
        } else {
            // For a target at index 2, a drop above it passes 2 and a drop below it passes 3. The
            // target has a parent, because the root gets no node.
            const int position = int(target->parent()->children().indexOf(target));
            m_view.move(*dragged, *target->parent(), position + (dropIndicatorPosition() == BelowItem));
        }
    }

private:
    LayoutView& m_view;
};

} // namespace

LayoutDesigner::LayoutDesigner(LayoutView& view)
    : QWidget(&view, Qt::Tool),
      m_view(view),
      m_tree(new ItemTree(view)),
      m_storageBar(makeToolBar(this, {})),
      m_overlay(new DesignOverlay(view, [this](const QString& name) { select(name); }))
{
    setWindowTitle(tr("Layout design"));
    const MenuItems commands = editCommands();
    setContextMenu(*m_tree, commands);
    auto* content = new LayoutView(Column{
        ToolBar(commands).iconsOnly(), m_tree,
        Label{tr("Drag the items here or in the window. Clear a check mark to leave an item out."), Label::Muted},
        m_storageBar});
    (new QVBoxLayout(this))->addWidget(content);
    layout()->setContentsMargins({});
    // Stays hidden until setStorageCommands() fills it.
    m_storageBar->hide();
    resize(400, 520);

    // The size is set first because the place depends on it. With a width of 400 and a screen area
    // ending at 1919, the left edge goes no further right than 1519, even if that covers part of
    // the view's window.
    const QRect beside = view.window()->frameGeometry();
    const QRect room = view.screen()->availableGeometry();
    move(std::min(beside.right() + spacing::kItems, room.right() - width()), std::max(beside.top(), room.top()));

    refill();
    // Queued, because the tree's own signals cause rearrangements.
    connect(&view, &LayoutView::rearranged, this, &LayoutDesigner::refill, Qt::QueuedConnection);
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) { nodeChanged(*node); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { select(nameOf(node)); });
}

LayoutDesigner::~LayoutDesigner()
{
    // The tree is a child widget and is destroyed only after this destructor has run. A change of
    // its current item at that stage would call select() on a designer that is already gone.
    m_tree->disconnect(this);
    delete m_overlay;
}

void LayoutDesigner::setStorageCommands(const MenuItems& commands)
{
    addItems(*m_storageBar, commands);
    m_storageBar->show();
}

void LayoutDesigner::select(const QString& name)
{
    LayoutItem* picked = m_view.findItem(name);
    // The item kept as selected is the one designed() returns, which may differ from the one
    // found. An unknown name is kept as it is; selected() then returns null.
    const QString itemName = picked ? picked->designed().name() : name;
    m_selected = itemName;
    m_overlay->setSelected(itemName);
    if (LayoutItem* item = selected(); item && item->isShown())
        item->reveal();
    // Without the blocker, clearing the current item would call select() again with no node and
    // wipe m_selected. The blocker restores the state it found, so it nests within the one in
    // refill().
    const QSignalBlocker quiet(m_tree);
    m_tree->setCurrentItem(nullptr);
    for (QTreeWidgetItemIterator node(m_tree); *node; ++node) {
        if (nameOf(*node) == itemName)
            m_tree->setCurrentItem(*node);
    }
}

void LayoutDesigner::showEvent(QShowEvent*)
{
    m_overlay->show();
}

void LayoutDesigner::hideEvent(QHideEvent*)
{
    if (m_overlay)
        m_overlay->hide();
}

void LayoutDesigner::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel))
        close();
}

Action* LayoutDesigner::command(const QString& name, const QString& caption, const QString& iconName, Handler run,
                                Rule enabled)
{
    // An item must be selected before the command's own rule is asked, so the rules and handlers
    // in editCommands() use selected() without a null check. An empty rule means that a selection
    // is enough.
    const auto allowed = [this, enabled] { return selected() && (!enabled || enabled()); };
    return new Action(this, name, caption, iconName, {.run = std::move(run), .enabled = allowed});
}

MenuItems LayoutDesigner::editCommands()
{
    SubMenu grouping{tr("Put into a new"), "add"};
    for (LayoutKind kind :
         {LayoutKind::Group, LayoutKind::Across, LayoutKind::Column, LayoutKind::Tabs, LayoutKind::Splitter}) {
        const auto [caption, iconName] = lookOf(kind);
        // The command's name is built from the icon's, such as "acGroup:form", so these five kinds
        // need distinct icons, and a new icon also renames the command.
        grouping.items.push_back(
            command("acGroup:" + iconName, caption, iconName, [this, kind] { groupSelected(kind); }, {}));
    }

    SubMenu captions{tr("Caption position"), "align-left"};
    struct TPlace
    {
        QString caption;
        CaptionPlace place;
        QString iconName;
    };
    const TPlace places[] = {{tr("Automatic"), CaptionPlace::Automatic, "align-justify"},
                             {tr("Beside"), CaptionPlace::Left, "align-left"},
                             {tr("Above"), CaptionPlace::Above, "align-top"},
                             {tr("Hidden"), CaptionPlace::None, "hidden"}};
    for (const TPlace& entry : places) {
        const CaptionPlace place = entry.place;
        Action* choice = command(
            QString("acCaptionPlace%1").arg(int(place)), entry.caption, entry.iconName,
            [this, place] { selected()->setCaptionPlace(place); },
            [this] { return !selected()->isContainer() && selected()->captionPlace() != CaptionPlace::Inside; });
        // This test is separate from the enabling rule made in command(), so it has to check for a
        // selection itself.
        captions.items.push_back(
            choice->checkedWhen([this, place] { return selected() && selected()->captionPlace() == place; }));
    }

    // Builds a rule that fails when the selected item is the first or the last of its siblings. It
    // keeps moveSelected() from passing a position outside the list.
    const auto isNot = [this](LayoutItem* const& (QList<LayoutItem*>::*end)() const) {
        return [this, end] { return (selected()->parent()->children().*end)() != selected(); };
    };
    return {
        command(
            "acMoveUp", tr("Move up"), "up", [this] { moveSelected(-1); }, isNot(&QList<LayoutItem*>::constFirst)),
        command(
            "acMoveDown", tr("Move down"), "down", [this] { moveSelected(1); }, isNot(&QList<LayoutItem*>::constLast)),
        Separator{},
        grouping,
        command(
            "acUngroup", tr("Ungroup"), "remove", [this] { m_view.dissolve(*selected()); },
            [this] { return selected()->isUserMade(); }),
        Separator{},
        command(
            "acRename", tr("Rename..."), "rename", [this] { renameSelected(); },
            [this] { return !selected()->caption().isEmpty() || selected()->isContainer(); }),
        captions};
}

/// Never the root, which cannot be changed.
LayoutItem* LayoutDesigner::selected() const
{
    LayoutItem* item = m_view.findItem(m_selected);
    return item && item->parent() ? item : nullptr;
}

void LayoutDesigner::refill()
{
    // A node belongs to the tree from its construction, so each value set in addNode() would
    // signal a change. Setting the name alone would reach nodeChanged() while the check state
    // still reads as unchecked, and take the item out of the layout.
    const QSignalBlocker quiet(m_tree);
    m_tree->clear();
    for (const LayoutItem* item : m_view.root().children())
        addNode(*item, *m_tree->invisibleRootItem());
    m_tree->expandAll();
    select(m_selected);
}

void LayoutDesigner::addNode(const LayoutItem& item, QTreeWidgetItem& parent)
{
    auto* node = new QTreeWidgetItem(&parent, {titleOf(item)});
    node->setData(0, kNameRole, item.name());
    node->setIcon(0, icon(lookOf(item.kind()).second, item.isContainer() ? Tone::Accent : Tone::Text));
    node->setCheckState(0, item.isPlaced() ? Qt::Checked : Qt::Unchecked);
    node->setFlags(node->flags().setFlag(Qt::ItemIsDropEnabled, item.isContainer() && !item.isSealed()));
    if (!item.isShown())
        node->setForeground(0, themeColor(Tone::Muted));
    // A sealed item is listed as a single node: its children are not shown, and its flags refuse
    // drops into it.
    if (item.isSealed())
        return;
    for (const LayoutItem* child : item.children())
        addNode(*child, *node);
}

void LayoutDesigner::nodeChanged(const QTreeWidgetItem& node)
{
    if (LayoutItem* item = m_view.findItem(nameOf(&node)))
        item->setPlaced(node.checkState(0) == Qt::Checked);
}

void LayoutDesigner::moveSelected(int step)
{
    LayoutItem& container = *selected()->parent();
    const int position = int(container.children().indexOf(selected()));
    // The position counts the siblings with the item still among them. Moving down from index 1
    // passes 3, the place after the next sibling, and the item ends at index 2; passing 2 would
    // leave it where it is.
    m_view.move(*selected(), container, step < 0 ? position - 1 : position + 2);
}

void LayoutDesigner::groupSelected(LayoutKind kind)
{
    LayoutItem& item = *selected();
    // The new container takes the item's index, and only then is the item moved into it, so the
    // group appears where the item stood.
    LayoutItem& container =
        m_view.addUserContainer(kind, *item.parent(), int(item.parent()->children().indexOf(&item)));
    m_view.move(item, container);
    // A group, or any container directly inside tabs, gets a caption at once: the item's own, or a
    // default if it has none.
    if (kind == LayoutKind::Group || container.parent()->kind() == LayoutKind::Tabs)
        container.setUserCaption(item.caption().isEmpty() ? tr("New group") : item.caption());
    select(container.name());
}

void LayoutDesigner::renameSelected()
{
    const std::optional<QString> caption = askText(tr("Rename"), tr("Caption:"), selected()->caption());
    // The item is looked up again after the question instead of being held across it, since it may
    // no longer be there.
    if (caption && selected())
        selected()->setUserCaption(*caption);
}

} // namespace quenley
