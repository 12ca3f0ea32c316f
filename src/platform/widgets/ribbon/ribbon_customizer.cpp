/*
 * Lets the user rearrange the ribbon's tabs or its quick access toolbar on a working copy, which
 * reaches the ribbon only through apply(). reload() fills the command list and the tree, whose
 * nodes carry just an index into m_tabs, m_groups or m_items, where the copied parts lie. Those
 * stores only grow until the next reload(), so an index stays good while nodes are moved, renamed
 * or removed. The tree itself holds the order, captions and ticks, and apply() reads them back
 * from the top. The button handlers act on the tree's current node and count on their enabling
 * rule.
 */
#include "platform/widgets/ribbon/ribbon_customizer.h"

#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/theme/icons.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QUuid>

#include <algorithm>

namespace quenley {

namespace {

// When tabs are edited the types follow the depth in the tree: tab, group, item. For quick access
// the items stand at the top level.
enum NodeType { kTabNode = QTreeWidgetItem::UserType, kGroupNode, kItemNode };

QTreeWidgetItem* newNode(NodeType type, const QString& caption, std::size_t index)
{
    auto* node = new QTreeWidgetItem({caption}, type);
    // The index is that of the store belonging to the node's type, so it means nothing without the
    // type.
    node->setData(0, Qt::UserRole, static_cast<int>(index));
    if (type != kItemNode)
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}

int indexAt(const QTreeWidgetItem* node)
{
    return node->data(0, Qt::UserRole).toInt();
}

QTreeWidgetItem* parentOf(QTreeWidgetItem* node)
{
    // parent() is null for a top-level node; the invisible root stands in, so that callers can
    // treat all levels alike.
    return node->parent() ? node->parent() : node->treeWidget()->invisibleRootItem();
}

QString newPartName()
{
    // Names identify tabs and groups, so a new part needs one that no other has. The Id128 form
    // has no braces or dashes, and its first 12 characters are plain hex digits.
    return "custom" + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

/// A row of small buttons shows the first picture among them, and an editor that of a text field.
QIcon iconOf(const RibbonItem& item)
{
    // The item's own picture comes first, so an editor whose action has an icon shows that one.
    if (item.action && !item.action->icon().isNull())
        return item.action->icon();
    if (item.kind == RibbonItem::Kind::Editor)
        return icon("text-field");
    for (const RibbonItem& child : item.children) {
        if (const QIcon shown = iconOf(child); !shown.isNull())
            return shown;
    }
    return {};
}

} // namespace

RibbonCustomizer::RibbonCustomizer(Ribbon& ribbon, Subject subject)
    : QDialog(ribbon.window()),
      m_ribbon(ribbon),
      m_subject(subject),
      m_search(new QLineEdit(this)),
      m_commands(new QListWidget(this)),
      m_tree(new QTreeWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName("RibbonCustomizer");
    setWindowTitle(tr("Customise"));

    auto* transfer = new QVBoxLayout;
    transfer->addStretch();
    // A command needs a place to go: in the tabs a group, or an item within one, must be current,
    // while the quick access toolbar takes it at any time.
    transfer->addWidget(commandButton("btAdd", tr("&Add"), "add", &RibbonCustomizer::addCommand, [this] {
        return m_commands->currentItem() && (m_subject == Subject::QuickAccess || selected(kGroupNode));
    }));
    transfer->addWidget(commandButton("btRemove", tr("&Remove"), "remove", &RibbonCustomizer::removeNode,
                                      [this] { return canRemove(m_tree->currentItem()); }));
    transfer->addStretch();

    auto* panes = new QHBoxLayout;
    panes->addLayout(buildCommandPane(), 2);
    panes->addLayout(transfer);
    panes->addLayout(buildArrangementPane(), 3);
    auto* rows = new QVBoxLayout(this);
    rows->addLayout(panes);
    rows->addWidget(m_buttons);
    m_buttons->button(QDialogButtonBox::Ok)->setIcon(icon("ok"));
    m_buttons->button(QDialogButtonBox::Cancel)->setIcon(icon("cancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    resize(860, 540);
    // Comes last, because it fills the widgets that the panes have set up.
    reload();
}

QLayout* RibbonCustomizer::buildCommandPane()
{
    m_search->setPlaceholderText(tr("Search"));
    m_search->setClearButtonEnabled(true);
    m_commands->setObjectName("lbCommands");
    // Sorting means that a row says nothing about the place in m_items; each entry therefore
    // carries its index as data.
    m_commands->setSortingEnabled(true);
    m_commands->setIconSize({16, 16});
    connect(m_search, &QLineEdit::textChanged, this, &RibbonCustomizer::filterCommands);
    connect(m_commands, &QListWidget::itemDoubleClicked, this, &RibbonCustomizer::addCommand);

    auto* pane = new QVBoxLayout;
    pane->addWidget(new QLabel(tr("Commands")));
    pane->addWidget(m_search);
    pane->addWidget(m_commands);
    return pane;
}

QLayout* RibbonCustomizer::buildArrangementPane()
{
    m_tree->setObjectName("tvArrangement");
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(m_subject == Subject::Tabs);
    // A double click does not start editing; captions change by the edit key or through rename().
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);

    const auto anySelected = [this] { return m_tree->currentItem() != nullptr; };
    auto* buttons = new QHBoxLayout;
    if (m_subject == Subject::Tabs) {
        buttons->addWidget(
            commandButton("btNewTab", tr("New &tab"), "new", &RibbonCustomizer::addTab, [] { return true; }));
        buttons->addWidget(
            commandButton("btNewGroup", tr("New &group"), "group", &RibbonCustomizer::addGroup, anySelected));
        // Items have no children, so selected(kItemNode) finds something only when an item itself
        // is current. Tabs and groups can be renamed, items cannot.
        buttons->addWidget(commandButton("btRename", tr("Re&name"), "rename", &RibbonCustomizer::rename,
                                         [=, this] { return anySelected() && !selected(kItemNode); }));
    }
    buttons->addStretch();
    buttons->addWidget(commandButton("btUp", tr("&Up"), "up", &RibbonCustomizer::moveUp, anySelected));
    buttons->addWidget(commandButton("btDown", tr("&Down"), "down", &RibbonCustomizer::moveDown, anySelected));

    auto* pane = new QVBoxLayout;
    pane->addWidget(new QLabel(m_subject == Subject::Tabs ? tr("Ribbon") : tr("Quick access toolbar")));
    pane->addWidget(m_tree);
    pane->addLayout(buttons);
    return pane;
}

QWidget* RibbonCustomizer::commandButton(const QString& name, const QString& caption, const QString& iconName,
                                         void (RibbonCustomizer::*handler)(), std::function<bool()> enabled)
{
    auto* button = new QPushButton(icon(iconName), caption, this);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default, so one with the focus would take over the Enter
    // key.
    button->setAutoDefault(false);
    // Each button keeps its own rule and asks it again when the current entry of either list
    // changes. The lambda holds copies, as it outlives this call.
    const auto update = [button, enabled] { button->setEnabled(enabled()); };
    connect(button, &QPushButton::clicked, this, handler);
    connect(m_tree, &QTreeWidget::currentItemChanged, button, update);
    connect(m_commands, &QListWidget::currentItemChanged, button, update);
    update();
    return button;
}

void RibbonCustomizer::setStorageMenu(const QString& caption, const QIcon& icon, QMenu* menu)
{
    // Nothing here answers the reset role, so the button opens its menu and leaves the dialog
    // open.
    QPushButton* button = m_buttons->addButton(caption, QDialogButtonBox::ResetRole);
    button->setIcon(icon);
    button->setMenu(menu);
}

void RibbonCustomizer::filterCommands()
{
    // Rows are hidden, not removed, so the current command and the indexes stay as they are. An
    // empty search matches every row.
    for (int row = 0; row < m_commands->count(); ++row)
        m_commands->setRowHidden(row, !m_commands->item(row)->text().contains(m_search->text(), Qt::CaseInsensitive));
}

void RibbonCustomizer::reload()
{
    m_tree->clear();
    m_commands->clear();
    m_tabs.clear();
    m_groups.clear();
    m_items = m_ribbon.availableItems();
    for (int index = 0; index < std::ssize(m_items); ++index) {
        // An item that is not shown gets no row but keeps its slot: if item 1 is left out, the
        // rows carry 0 and 2.
        if (m_items[index].isShown())
            (new QListWidgetItem(iconOf(m_items[index]), m_items[index].text(), m_commands))
                ->setData(Qt::UserRole, index);
    }
    // The new rows start out visible, so a search already typed must be applied again.
    filterCommands();

    const RibbonArrangement& arrangement = m_ribbon.arrangement();
    if (m_subject == Subject::QuickAccess) {
        addItemNodes(m_tree->invisibleRootItem(), arrangement.quickAccess);
        return;
    }
    for (const RibbonTab& tab : arrangement.tabs)
        m_tree->addTopLevelItem(tabNode(tab, !arrangement.hiddenTabs.contains(tab.name)));
    // Opens the tabs to show their groups, and leaves the groups closed.
    m_tree->expandToDepth(0);
}

void RibbonCustomizer::apply()
{
    // Starting from the ribbon's present arrangement keeps the half that this dialog does not
    // edit: the tabs when the subject is quick access, and the toolbar when it is the tabs.
    RibbonArrangement arrangement = m_ribbon.arrangement();
    if (m_subject == Subject::QuickAccess) {
        arrangement.quickAccess = itemsUnder(m_tree->invisibleRootItem());
    } else {
        arrangement.tabs.clear();
        arrangement.hiddenTabs.clear();
        for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* node = m_tree->topLevelItem(row);
            arrangement.tabs.push_back(tabAt(node));
            // Unticked tabs stay in the arrangement with their groups and are only listed as
            // hidden, so they can be ticked again later.
            if (node->checkState(0) == Qt::Unchecked)
                arrangement.hiddenTabs << arrangement.tabs.back().name;
        }
    }
    m_ribbon.setArrangement(arrangement);
}

void RibbonCustomizer::accept()
{
    apply();
    QDialog::accept();
}

QTreeWidgetItem* RibbonCustomizer::tabNode(const RibbonTab& tab, bool visible)
{
    // The size before the push is the index that the new entry will get: with 3 tabs stored the
    // node carries 3, and the push fills slot 3. The two steps must keep this order, here as in
    // groupNode() and itemNode().
    QTreeWidgetItem* node = newNode(kTabNode, tab.caption, m_tabs.size());
    m_tabs.push_back(tab);
    node->setCheckState(0, visible ? Qt::Checked : Qt::Unchecked);
    for (const RibbonGroup& group : tab.groups)
        node->addChild(groupNode(group));
    return node;
}

QTreeWidgetItem* RibbonCustomizer::groupNode(const RibbonGroup& group)
{
    QTreeWidgetItem* node = newNode(kGroupNode, group.caption, m_groups.size());
    m_groups.push_back(group);
    addItemNodes(node, group.items);
    return node;
}

void RibbonCustomizer::addItemNodes(QTreeWidgetItem* parent, const RibbonItems& items)
{
    for (const RibbonItem& item : items)
        parent->addChild(itemNode(item));
}

QTreeWidgetItem* RibbonCustomizer::itemNode(const RibbonItem& item)
{
    QString caption = item.text();
    if (item.kind == RibbonItem::Kind::Separator)
        caption = tr("(Separator)");
    else if (item.kind == RibbonItem::Kind::NewColumn)
        caption = tr("(New column)");
    // These copies go behind the available commands that reload() put into m_items, so the indexes
    // of the command list are not disturbed.
    QTreeWidgetItem* node = newNode(kItemNode, caption, m_items.size());
    node->setIcon(0, iconOf(item));
    m_items.push_back(item);
    return node;
}

RibbonItems RibbonCustomizer::itemsUnder(const QTreeWidgetItem* node) const
{
    RibbonItems items;
    for (int row = 0; row < node->childCount(); ++row)
        items.push_back(m_items[indexAt(node->child(row))]);
    return items;
}

RibbonTab RibbonCustomizer::tabAt(const QTreeWidgetItem* node) const
{
    // The name comes from the stored copy, so it survives a rename; the caption comes from the
    // node, where the user may have edited it.
    RibbonTab tab{m_tabs[indexAt(node)].name, node->text(0), {}};
    for (int row = 0; row < node->childCount(); ++row) {
        const QTreeWidgetItem* child = node->child(row);
        tab.groups.push_back({m_groups[indexAt(child)].name, child->text(0), itemsUnder(child)});
    }
    return tab;
}

/// The selected node or the nearest above it that is of the type.
QTreeWidgetItem* RibbonCustomizer::selected(int type) const
{
    // With an item current, asking for a group or a tab gives those that hold it; with a tab
    // current, asking for a group gives null.
    QTreeWidgetItem* node = m_tree->currentItem();
    while (node && node->type() != type)
        node = node->parent();
    return node;
}

void RibbonCustomizer::insertAfter(QTreeWidgetItem* parent, QTreeWidgetItem* sibling, QTreeWidgetItem* node)
{
    // Without a sibling the node goes to the end. Making it current lets the next addition follow
    // it, so that commands added in turn keep their order.
    parent->insertChild(sibling ? parent->indexOfChild(sibling) + 1 : parent->childCount(), node);
    m_tree->setCurrentItem(node);
}

void RibbonCustomizer::addCommand()
{
    // A double click on a command comes here past the Add button and its rule, so the target has
    // to be checked again.
    QTreeWidgetItem* parent = m_subject == Subject::Tabs ? selected(kGroupNode) : m_tree->invisibleRootItem();
    if (!parent || !m_commands->currentItem())
        return;
    RibbonItem item = m_items[m_commands->currentItem()->data(Qt::UserRole).toInt()];
    // The toolbar shows plain commands as icons. Editors, and items without an action, keep their
    // form.
    if (m_subject == Subject::QuickAccess && item.action && !item.editor)
        item = ribbon::iconOnly(item);
    insertAfter(parent, selected(kItemNode), itemNode(item));
}

/// A built-in tab can only be unticked.
bool RibbonCustomizer::canRemove(const QTreeWidgetItem* node) const
{
    if (!node || node->type() != kTabNode)
        return node != nullptr;
    const std::vector<RibbonTab>& builtIn = m_ribbon.builtInArrangement().tabs;
    // The comparison goes by the stored name, so a renamed built-in tab still counts as built in.
    return std::ranges::find(builtIn, m_tabs[indexAt(node)].name, &RibbonTab::name) == builtIn.end();
}

void RibbonCustomizer::removeNode()
{
    // Deleting a node takes it out of the tree along with its children.
    delete m_tree->currentItem();
}

void RibbonCustomizer::moveUp()
{
    moveNode(-1);
}

void RibbonCustomizer::moveDown()
{
    moveNode(1);
}

/// Past the end of its parent, a node goes on into the parent's neighbour.
void RibbonCustomizer::moveNode(int step)
{
    QTreeWidgetItem* node = m_tree->currentItem();
    QTreeWidgetItem* from = parentOf(node);
    QTreeWidgetItem* to = from;
    int row = from->indexOfChild(node) + step;
    if (row < 0 || row >= from->childCount()) {
        // A group leaving the first row of its tab goes to the end of the tab before, and an item
        // leaving the last row of its group to the start of the next group in the same tab.
        // child() gives null beyond either end, so the first and last parents stop the move, and a
        // tab has no neighbour to go to.
        to = node->parent() ? parentOf(from)->child(parentOf(from)->indexOfChild(from) + step) : nullptr;
        if (!to)
            return;
        row = step < 0 ? to->childCount() : 0;
    }
    // Taking a node out of the tree loses its expanded state and moves the current entry
    // elsewhere, so both are set again once it is back in.
    const bool expanded = node->isExpanded();
    from->removeChild(node);
    to->insertChild(row, node);
    node->setExpanded(expanded);
    m_tree->setCurrentItem(node);
}

void RibbonCustomizer::addTab()
{
    insertAfter(m_tree->invisibleRootItem(), selected(kTabNode), tabNode({newPartName(), tr("New tab"), {}}, true));
    // The new tab is current by now, so the group lands in it and becomes current itself, ready to
    // take commands.
    addGroup();
}

void RibbonCustomizer::addGroup()
{
    // Any node within a tab will do as the current one: the group goes after the current group, or
    // to the end of the tab when the tab itself is current.
    insertAfter(selected(kTabNode), selected(kGroupNode), groupNode({newPartName(), tr("New group"), {}}));
}

void RibbonCustomizer::rename()
{
    m_tree->editItem(m_tree->currentItem());
}

} // namespace quenley
