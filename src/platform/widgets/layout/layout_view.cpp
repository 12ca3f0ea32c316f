/*
 * Turns a layout expression into a tree of items, owned by name in one map, and keeps their
 * widgets in line with it. create(), attach() and destroy() change the tree and leave the
 * arranging to their callers, which finish with arrangeAll(). That arranges children before
 * parents, pads parents before children and then puts the tab order right. m_arranging keeps
 * passes from nesting, and holds them off while add() or remove() is halfway through a change.
 */
#include "platform/widgets/layout/layout_view.h"

#include "platform/system/error.h"
#include "platform/widgets/layout/layout_containers.h"
#include "platform/widgets/layout/layout_leaf.h"
#include "platform/widgets/theme/theme.h"

#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

namespace quenley {
namespace {

std::unique_ptr<LayoutItem> makeItem(LayoutView& view, LayoutSpec spec)
{
    // Tabs and splitters are asked for first, because they too compare as at least Column and
    // would otherwise become plain boxes.
    if (spec.kind == LayoutKind::Tabs)
        return std::make_unique<LayoutTabs>(view, std::move(spec));
    if (spec.kind == LayoutKind::Splitter)
        return std::make_unique<LayoutSplitter>(view, std::move(spec));
    if (spec.kind >= LayoutKind::Column)
        return std::make_unique<LayoutBox>(view, std::move(spec));
    return std::make_unique<LayoutLeaf>(view, std::move(spec));
}

QString firstNameIn(const LayoutSpec& spec)
{
    QString name = spec.name;
    for (auto child = spec.children.begin(); name.isEmpty() && child != spec.children.end(); ++child)
        name = firstNameIn(*child);
    return name;
}

void collect(LayoutItem& item, QList<LayoutItem*>& items)
{
    items << &item;
    for (LayoutItem* child : item.children())
        collect(*child, items);
}

} // namespace

LayoutView::LayoutView(QWidget* parent) : QWidget(parent)
{
    (new QVBoxLayout(this))->setContentsMargins({});
    connect(&Theme::instance(), &Theme::changed, this, &LayoutView::arrangeAll);
}

LayoutView::LayoutView(const Layout& layout, QWidget* parent) : LayoutView(parent)
{
    build(layout);
}

LayoutView::~LayoutView()
{
    // Without a root arrangeAll() returns at once, so nothing that hides or changes during the
    // teardown starts a pass over dying items.
    m_root = nullptr;
}

void LayoutView::build(const Layout& layout)
{
    if (m_root)
        throw Error("The layout is built already.");
    LayoutSpec spec = layout.spec();
    // The right side is complete, with its copy of the old spec as the only child, before it
    // replaces that spec. A lone widget makes the wrapper flush.
    if (spec.kind != LayoutKind::Column)
        spec = {.flush = spec.flush || spec.kind == LayoutKind::Widget, .children = {spec}};
    // Otherwise uniqueName() would call the root after its first named child, and its name would
    // change with that child's.
    if (spec.name.isEmpty())
        spec.name = "Root";
    // m_root is set only when the whole tree stands, so changes reported while it is being created
    // arrange nothing.
    m_root = &create(std::move(spec), nullptr);
    this->layout()->addWidget(m_root->frame());
    arrangeAll();
}

LayoutItem& LayoutView::item(const QString& name) const
{
    if (LayoutItem* found = findItem(name))
        return *found;
    throw Error(QString("The layout has no item named \"%1\".").arg(name));
}

LayoutItem* LayoutView::findItem(const QString& name) const
{
    const auto found = m_items.find(name);
    return found == m_items.end() ? nullptr : found->second.get();
}

QList<LayoutItem*> LayoutView::items() const
{
    QList<LayoutItem*> all;
    if (m_root)
        collect(*m_root, all);
    return all;
}

bool LayoutView::focusItem(const QString& name)
{
    LayoutItem* found = findItem(name);
    if (!found || !found->isShown())
        return false;
    found->reveal();
    found->widget()->setFocus();
    // isShown() did not ask the containers around the item, so one of them may still hide it.
    // isVisibleTo() also works before the window itself is shown.
    return found->widget()->isVisibleTo(this);
}

LayoutItem& LayoutView::add(const QString& containerName, const Layout& layout, int position)
{
    LayoutItem* added = nullptr;
    {
        // The inner scope ends before arrangeAll(), which would do nothing under this flag. The
        // flag is also put back when item() or create() throws.
        const QScopedValueRollback arranging(m_arranging, true);
        added = &create(layout.spec(), &item(containerName), position);
    }
    arrangeAll();
    return *added;
}

void LayoutView::remove(const QString& name)
{
    {
        const QScopedValueRollback arranging(m_arranging, true);
        destroy(item(name));
    }
    arrangeAll();
}

bool LayoutView::move(LayoutItem& item, LayoutItem& container, int position)
{
    const bool moved = attach(item, container, position);
    arrangeAll();
    return moved;
}

QString LayoutView::currentPage(const QString& tabsName) const
{
    return dynamic_cast<LayoutTabs&>(item(tabsName)).currentPage();
}

LayoutItem& LayoutView::addUserContainer(LayoutKind kind, LayoutItem& container, int position)
{
    // The plus sign is what isUserMade() looks for; a second such container is named "+#2".
    LayoutItem& added = create({.kind = kind, .name = "+"}, &container, position);
    // The name may be that of a container which was stored and has been dissolved since.
    added.m_userCaption.clear();
    added.m_placed = true;
    arrangeAll();
    return added;
}

void LayoutView::dissolve(LayoutItem& container)
{
    LayoutItem& around = *container.parent();
    // The container's index is looked up each time, as it shifts: from [a, C, b] with x and y in C
    // come [a, x, C, b] and then [a, x, y, C, b].
    while (!container.children().isEmpty())
        attach(*container.children().first(), around, int(around.children().indexOf(&container)));
    remove(QString(container.name()));
}

// Each item's state under its name, and the revision of its default after an "@" once it has one: a state stored
// before the default changed names an earlier revision, or none, and is not restored.
QString LayoutView::saveState() const
{
    QStringList states;
    for (const LayoutItem* item : items()) {
        if (const QString state = item->saveState(); !state.isEmpty()) {
            const int revision = item->m_spec.revision;
            states << item->name() + (revision > 0 ? '@' + QString::number(revision) : QString()) + '=' + state;
        }
    }
    return states.join(';');
}

void LayoutView::restoreState(const QString& state)
{
    static const QRegularExpression revised("^(.*)@(\\d+)$");
    for (const QString& entry : state.split(';')) {
        // The last "=" divides name from state, so a name may contain one but a state may not.
        // "details@2=1" gives the name "details", revision 2 and state "1"; an entry without "="
        // gives an empty name and is skipped.
        QString name = entry.section('=', 0, -2);
        int revision = 0;
        if (const QRegularExpressionMatch match = revised.match(name); match.hasMatch()) {
            name = match.captured(1);
            revision = match.captured(2).toInt();
        }
        if (LayoutItem* item = findItem(name); item && item->m_spec.revision == revision)
            item->restoreState(entry.section('=', -1));
    }
}

bool LayoutView::event(QEvent* event)
{
    // The margins depend on where the view was put, and the captions' width on the font and the labels.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show || event->type() == QEvent::FontChange) {
        // Rules are evaluated before the pass, so that it already sees the items they show or
        // hide.
        for (QAction* action : actions()) {
            if (auto* rule = qobject_cast<Action*>(action); rule && event->type() == QEvent::Show)
                rule->update();
        }
        arrangeAll();
    }
    return QWidget::event(event);
}

LayoutItem& LayoutView::create(LayoutSpec spec, LayoutItem* parent, int position)
{
    if (parent && !parent->isContainer())
        throw Error(QString("The layout item \"%1\" is no container.").arg(parent->name()));
    const QString name = spec.name = uniqueName(spec);
    // Children are created after their parent has inherited, so a data set reaches every depth
    // below it that names no other.
    if (!spec.dataSet && parent)
        spec.dataSet = parent->m_spec.dataSet;
    std::vector<LayoutSpec> children = std::exchange(spec.children, {});
    std::unique_ptr<LayoutItem> made = makeItem(*this, std::move(spec));
    // The item is made before its map entry, so a constructor that throws leaves no empty entry
    // behind.
    LayoutItem& item = *(m_items[name] = std::move(made));
    if (parent) {
        attach(item, *parent, position);
        // The home is noted before applyPlacement(), so it is the declared place whatever the
        // stored placement does.
        item.m_homeName = parent->name();
        item.m_homePosition = int(parent->children().indexOf(&item));
    }
    applyPlacement(item);
    for (LayoutSpec& child : children)
        create(std::move(child), &item);
    return item;
}

// An item without a name is called after the first named one inside it, so that a stored arrangement
// still fits when a later version adds items elsewhere.
QString LayoutView::uniqueName(const LayoutSpec& spec) const
{
    // Indexed by the value of LayoutKind, so the order here must match the enumeration.
    const char* kinds[] = {"Widget", "Input", "Stretch", "Column", "Across", "Group", "Tabs", "Splitter", "Buttons"};
    // An unnamed group whose first named item is "city" becomes "Group:city", and the next one
    // "Group:city#2".
    const QString wanted = spec.name.isEmpty() ? QString(kinds[int(spec.kind)]) + ':' + firstNameIn(spec) : spec.name;
    QString name = wanted;
    for (int number = 2; m_items.contains(name); ++number)
        name = wanted + '#' + QString::number(number);
    return name;
}

/// `position` counts the container's items as they are before the move.
bool LayoutView::attach(LayoutItem& item, LayoutItem& container, int position)
{
    // An item put into itself or its own descendant would close the parent chain into a ring.
    for (const LayoutItem* around = &container; around; around = around->parent()) {
        if (around == &item)
            return false;
    }
    if (!container.isContainer())
        return false;
    if (position < 0 || position > container.m_children.size())
        position = int(container.m_children.size());
    if (LayoutItem* previous = item.m_parent) {
        // Taking the item out shifts those behind it: moving a to 2 in [a, b, c] inserts at 1 and
        // gives [b, a, c], still before c.
        if (previous == &container && previous->m_children.indexOf(&item) < position)
            --position;
        previous->m_children.removeOne(&item);
        if (previous != &container)
            item.frame()->setParent(this);
    }
    item.m_parent = &container;
    container.m_children.insert(position, &item);
    return true;
}

void LayoutView::destroy(LayoutItem& item)
{
    while (!item.m_children.isEmpty())
        destroy(*item.m_children.last());
    if (item.m_parent)
        item.m_parent->m_children.removeOne(&item);
    // The frame is fetched, and the name copied, before the erasing destroys the item that holds
    // both. The widgets go last, when the item can no longer react to their events.
    QWidget* frame = item.frame();
    m_items.erase(QString(item.name()));
    delete frame;
}

void LayoutView::arrangeAll()
{
    // A window that is being destroyed has left its own focus chain, which then no longer leads back to it; its frames
    // may still hide as they go, and there is nothing left to arrange.
    if (!m_root || m_arranging || !window()->nextInFocusChain())
        return;
    {
        const QScopedValueRollback arranging(m_arranging, true);
        arrange(*m_root);
        for (LayoutItem* item : items())
            item->pad();
        orderTabStops();
    }
    // Sent after the flag is released, so that a listener's own changes are arranged too.
    emit rearranged();
}

void LayoutView::arrange(LayoutItem& item)
{
    for (LayoutItem* child : item.children())
        arrange(*child);
    item.arrange();
}

// Tab goes from item to item, and inside an item as it did before.
void LayoutView::orderTabStops()
{
    QHash<const QWidget*, int> rankOfFrame;
    for (int rank = 0; const LayoutItem* item : items())
        rankOfFrame[item->frame()] = rank++;

    std::vector<std::pair<int, QWidget*>> stops;
    for (QWidget* stop = window()->nextInFocusChain(); stop != window(); stop = stop->nextInFocusChain()) {
        if (!(stop->focusPolicy() & Qt::TabFocus) || stop->focusProxy() || !isAncestorOf(stop))
            continue;
        const QWidget* frame = stop;
        // The climb stops at the nearest item's frame, or at the view, which has no entry and so
        // ranks 0.
        while (frame != this && !rankOfFrame.contains(frame))
            frame = frame->parentWidget();
        stops.emplace_back(rankOfFrame.value(frame), stop);
    }
    const auto byRank = &std::pair<int, QWidget*>::first;
    if (std::ranges::is_sorted(stops, {}, byRank))
        return;
    // Being stable, the sort keeps the stops of one item in their order: (2, c), (1, a), (1, b)
    // becomes a, b, c.
    std::ranges::stable_sort(stops, {}, byRank);
    for (std::size_t i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1].second, stops[i].second);
}

} // namespace quenley
