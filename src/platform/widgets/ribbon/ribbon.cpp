/*
 * Holds a ribbon's tabs as data and shows them as a tab row over a stack of pages made on demand.
 * The built-in arrangement, or a custom one read from text, says what there is; hidden names and
 * changed captions are kept apart and so outlast a change of arrangement. Changes end in
 * scheduleRefresh, which queues one refresh that works out the tabs on show, fills the tab bar and
 * shows the active page. A ribbon may take in a guest: the host lists the guest's tabs after its
 * own and shows their pages in its own stack, and the guest passes its refreshes to the host.
 */
#include "platform/widgets/ribbon/ribbon.h"

#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/widgets/ribbon/ribbon_customizer.h"
#include "platform/widgets/ribbon/ribbon_look.h"
#include "platform/widgets/ribbon/ribbon_page.h"
#include "platform/widgets/ribbon/ribbon_storage.h"
#include "platform/widgets/ribbon/ribbon_tab_bar.h"
#include "platform/widgets/ribbon/ribbon_tool_bar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QShortcut>
#include <QStackedWidget>

#include <algorithm>

namespace quenley {

namespace {

// Points into `parts`, so the result holds only until the list next grows or is replaced; null
// when no part has the name.
template <class Parts>
auto* named(Parts& parts, const QString& name)
{
    const auto found = std::ranges::find_if(parts, [&](const auto& part) { return part.name == name; });
    return found == parts.end() ? nullptr : &*found;
}

const RibbonGroup* groupNamed(const RibbonArrangement& arrangement, const QString& name)
{
    for (const RibbonTab& tab : arrangement.tabs) {
        if (const RibbonGroup* group = named(tab.groups, name))
            return group;
    }
    return nullptr;
}

void append(RibbonItems& items, const RibbonItems& more)
{
    items.insert(items.end(), more.begin(), more.end());
}

} // namespace

Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent),
      m_tabBar(new RibbonTabBar(this)),
      m_quickAccess(new RibbonToolBar(this)),
      m_tabArea(new RibbonToolBar(this)),
      m_stack(new QStackedWidget(this))
{
    m_tabRow = new QWidget(this);
    auto* tabRow = new QHBoxLayout(m_tabRow);
    tabRow->setContentsMargins({});
    tabRow->setSpacing(ribbon::look::kPadding);
    tabRow->addWidget(m_tabBar, 1);
    tabRow->addWidget(m_quickAccess);
    tabRow->addWidget(m_tabArea);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(ribbon::look::kPadding, 2, ribbon::look::kPadding, 4);
    rows->setSpacing(2);
    rows->addWidget(m_tabRow);
    rows->addWidget(m_stack);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    new QShortcut(Qt::Key_F10, this, this, &Ribbon::takeFocus);
    connect(m_tabBar, &QTabBar::currentChanged, this, &Ribbon::selectTab);
    connect(m_tabBar, &QTabBar::tabBarClicked, this, [this](int index) { setPeeking(index >= 0); });
    connect(m_tabBar, &QTabBar::tabBarDoubleClicked, this, [this] { setMinimized(!m_minimized); });
}

// The members are still alive here, so our guest gets its pages back and our host returns ours.
// Otherwise the guest's pages would be deleted along with our stack.
Ribbon::~Ribbon()
{
    releaseGuest();
    if (m_host)
        m_host->merge(nullptr);
}

// A known tab or group name adds to that one: new groups go behind the present ones, new items
// behind the group's items, and the first captions stay.
void Ribbon::addTab(const RibbonTab& tab)
{
    if (!named(m_builtIn.tabs, tab.name))
        m_builtIn.tabs.push_back({tab.name, tab.caption, {}, tab.context});
    // Looked up again after push_back, which may have moved the tabs.
    std::vector<RibbonGroup>& groups = named(m_builtIn.tabs, tab.name)->groups;
    for (const RibbonGroup& group : tab.groups) {
        if (RibbonGroup* known = named(groups, group.name))
            append(known->items, group.items);
        else
            groups.push_back(group);
        adopt(group.items);
        adopt({group.captionButton});
    }
    builtInChanged();
}

void Ribbon::addContext(const RibbonContext& context)
{
    m_contexts.push_back(context);
    scheduleRefresh();
}

void Ribbon::addToQuickAccess(const RibbonItems& items)
{
    append(m_builtIn.quickAccess, items);
    adopt(items);
    builtInChanged();
}

void Ribbon::addSpareItems(const RibbonItems& items)
{
    append(m_spareItems, items);
    adopt(items);
}

void Ribbon::setTabAreaItems(const RibbonItems& items)
{
    adopt(items);
    m_tabArea->setItems(items);
}

void Ribbon::setApplicationMenu(const QString& caption, QMenu* menu)
{
    delete m_applicationButton;
    menu->setTitle(caption);
    m_applicationButton = new RibbonButton(menu->menuAction(), this);
    m_applicationButton->setProminent(true);
    static_cast<QBoxLayout*>(m_tabRow->layout())->insertWidget(0, m_applicationButton);
}

/// Follows the items' actions, makes their shortcuts work and keeps their editors until a page shows them.
void Ribbon::adopt(const RibbonItems& items)
{
    for (const RibbonItem& item : items) {
        for (QAction* action : item.actions()) {
            // rebuild adopts the same items again; the unique connection keeps one change from
            // calling scheduleRefresh several times.
            connect(action, &QAction::changed, this, &Ribbon::scheduleRefresh, Qt::UniqueConnection);
            if (parentWidget() && !action->shortcut().isEmpty())
                parentWidget()->addAction(action);
        }
        if (item.editor) {
            // Takes the editor out of a page that showed it, so that deleting the page does not
            // delete the editor. The click focus is what focusNextPrevChild knows editors by.
            item.editor->setParent(this);
            item.editor->hide();
            item.editor->setFocusPolicy(Qt::ClickFocus);
        }
        adopt(item.children);
    }
}

void Ribbon::builtInChanged()
{
    // The saved text is read afresh, since it may name parts that were added only now.
    if (m_custom)
        m_custom = ribbon::readArrangement(m_customText, m_builtIn, availableItems());
    rebuild();
}

void Ribbon::rebuild()
{
    // Comes before the pages go, as it brings the editors of the available items back to the
    // ribbon.
    adopt(availableItems());
    for (RibbonPage* page : std::exchange(m_pages, {})) {
        if (page) {
            // The page leaves the stack, which may be the host's, at once. Its deletion waits for
            // the event loop, as it may be in the middle of an event, and the cleared name keeps a
            // search by object name from finding it meanwhile.
            page->setParent(this);
            page->setObjectName({});
            page->deleteLater();
        }
    }
    m_quickAccess->setItems(arrangement().quickAccess);
    scheduleRefresh();
}

void Ribbon::setPartVisible(const QString& name, bool visible)
{
    if (visible)
        m_hiddenParts.remove(name);
    else
        m_hiddenParts.insert(name);
    scheduleRefresh();
}

void Ribbon::setPartCaption(const QString& name, const QString& caption)
{
    m_captions[name] = caption;
    scheduleRefresh();
}

// The name is looked for among tabs, groups and contexts, in that order; an unknown one is not
// visible. A tab also needs at least one visible group, so hiding the last of them hides the tab.
// A group answers for itself, whether or not its tab shows.
bool Ribbon::isPartVisible(const QString& name) const
{
    if (m_hiddenParts.contains(name))
        return false;
    if (const RibbonTab* tab = named(arrangement().tabs, name)) {
        const auto visible = [this](const RibbonGroup& group) { return isGroupVisible(group); };
        return !arrangement().hiddenTabs.contains(name) && !m_hiddenParts.contains(tab->context) &&
               std::ranges::any_of(tab->groups, visible);
    }
    if (const RibbonGroup* group = groupNamed(arrangement(), name))
        return isGroupVisible(*group);
    return named(m_contexts, name) != nullptr;
}

bool Ribbon::isGroupVisible(const RibbonGroup& group) const
{
    return !m_hiddenParts.contains(group.name) && std::ranges::any_of(group.items, &RibbonItem::isShown);
}

QString Ribbon::partCaption(const QString& name) const
{
    if (m_captions.contains(name))
        return m_captions[name];
    if (const RibbonTab* tab = named(arrangement().tabs, name))
        return tab->caption;
    if (const RibbonGroup* group = groupNamed(arrangement(), name))
        return group->caption;
    const RibbonContext* context = named(m_contexts, name);
    return context ? context->caption : QString();
}

QColor Ribbon::contextColor(const QString& name) const
{
    const RibbonContext* context = named(m_contexts, name);
    return context ? context->color : QColor();
}

// Indexes of the tab bar count through this list, our own tabs first and then the guest's. Each
// entry points into its owner's arrangement, so the list must not be kept across a change of it.
std::vector<Ribbon::ShownTab> Ribbon::tabsOnShow() const
{
    std::vector<ShownTab> tabs;
    for (Ribbon* owner : {const_cast<Ribbon*>(this), m_guest.data()}) {
        if (!owner)
            continue;
        for (const RibbonTab& tab : owner->arrangement().tabs) {
            if (owner->isPartVisible(tab.name))
                tabs.push_back({owner, &tab});
        }
    }
    return tabs;
}

/// The chosen tab of the ribbon in front, else that ribbon's first, else likewise among our own.
int Ribbon::activeIndex(const std::vector<ShownTab>& tabs) const
{
    // With our Home and View and the guest's Draw and Plot, a guest in front whose chosen tab is
    // hidden gives 2, its first shown tab. If it shows none, the second round looks among ours.
    for (const Ribbon* owner : {m_guestInFront ? m_guest.data() : this, this}) {
        auto found = std::ranges::find_if(tabs, [owner](const ShownTab& shown) {
            return shown.owner == owner && shown.tab->name == owner->m_ownActiveTab;
        });
        if (found == tabs.end())
            found = std::ranges::find(tabs, owner, &ShownTab::owner);
        if (found != tabs.end())
            return static_cast<int>(found - tabs.begin());
    }
    // Tabs are left here only when we show none of our own and the guest is not in front; its
    // first is then taken.
    return tabs.empty() ? -1 : 0;
}

QStringList Ribbon::shownTabs() const
{
    QStringList names;
    for (const ShownTab& shown : tabsOnShow())
        names << shown.tab->name;
    return names;
}

QString Ribbon::activeTab() const
{
    return shownTabs().value(activeIndex(tabsOnShow()));
}

void Ribbon::setActiveTab(const QString& name)
{
    // The last match wins, so a guest's tab goes before one of ours with the same name. An unknown
    // name gives -1, which selectTab ignores.
    selectTab(static_cast<int>(shownTabs().lastIndexOf(name)));
}

void Ribbon::selectTab(int index)
{
    const std::vector<ShownTab> tabs = tabsOnShow();
    if (index < 0 || index >= std::ssize(tabs))
        return;
    // Stored with the ribbon that owns the tab, so each keeps its own choice when the two are
    // parted.
    tabs[index].owner->m_ownActiveTab = tabs[index].tab->name;
    m_guestInFront = tabs[index].owner != this;
    scheduleRefresh();
}

void Ribbon::merge(Ribbon* guest)
{
    if (guest == m_guest)
        return;
    releaseGuest();
    if (guest) {
        m_guest = guest;
        guest->m_host = this;
        const std::vector<ShownTab> tabs = guest->tabsOnShow();
        // The guest comes to the front if it shows a tab of the context it added last, or, having
        // no contexts, a tab without one. That tab becomes its chosen one unless it has chosen
        // before.
        const QString context = guest->m_contexts.empty() ? QString() : guest->m_contexts.back().name;
        const auto front = std::ranges::find(tabs, context, [](const ShownTab& shown) { return shown.tab->context; });
        m_guestInFront = front != tabs.end();
        if (m_guestInFront && guest->m_ownActiveTab.isEmpty())
            guest->m_ownActiveTab = front->tab->name;
    }
    scheduleRefresh();
}

void Ribbon::releaseGuest()
{
    m_guestInFront = false;
    if (Ribbon* guest = std::exchange(m_guest, nullptr)) {
        guest->m_host = nullptr;
        for (RibbonPage* page : std::as_const(guest->m_pages)) {
            // showPage made these pages children of our stack; back with the guest, they are not
            // deleted along with us.
            if (page)
                page->setParent(guest);
        }
    }
}

void Ribbon::setMinimized(bool minimized)
{
    m_minimized = minimized;
    setPeeking(false);
}

void Ribbon::setTabRowShown(bool shown)
{
    m_tabRow->setVisible(shown);
}

/// A minimized ribbon shows its page from a click on a tab until a command is chosen.
void Ribbon::setPeeking(bool peeking)
{
    m_stack->setVisible(peeking || !m_minimized);
}

void Ribbon::takeFocus()
{
    // A second F10 from within the ribbon must not overwrite where the user came from.
    if (!isAncestorOf(QApplication::focusWidget()))
        m_previousFocus = QApplication::focusWidget();
    setPeeking(true);
    m_tabBar->setFocus(Qt::ShortcutFocusReason);
}

/// A command acts on the control that the user came from.
void Ribbon::commandChosen()
{
    setPeeking(false);
    if (QWidget* previous = std::exchange(m_previousFocus, nullptr))
        previous->setFocus();
}

// Tab goes round inside the ribbon, through the tab bar, the buttons and the editors that are
// visible and enabled. Backwards from the first of 4 stops gives (0 + 4 - 1) % 4 = 3, the last.
// With the focus on none of them, Qt's usual order applies.
bool Ribbon::focusNextPrevChild(bool next)
{
    QList<QWidget*> stops = findChildren<QWidget*>();
    stops.removeIf([this](QWidget* widget) {
        const bool control = widget == m_tabBar || qobject_cast<RibbonButton*>(widget) ||
                             (widget->focusPolicy() == Qt::ClickFocus && !widget->focusProxy());
        return !control || !widget->isVisible() || !widget->isEnabled();
    });
    const qsizetype current = stops.indexOf(QApplication::focusWidget());
    if (current < 0)
        return QWidget::focusNextPrevChild(next);
    stops[(current + (next ? 1 : stops.size() - 1)) % stops.size()]->setFocus(Qt::TabFocusReason);
    return true;
}

void Ribbon::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        commandChosen();
    else
        QWidget::keyPressEvent(event);
}

void Ribbon::setArrangement(const RibbonArrangement& arrangement)
{
    restoreLayout(ribbon::writeArrangement(arrangement, m_builtIn));
}

RibbonItems Ribbon::availableItems() const
{
    RibbonItems items;
    for (const RibbonTab& tab : m_builtIn.tabs) {
        for (const RibbonGroup& group : tab.groups)
            append(items, group.items);
    }
    append(items, m_builtIn.quickAccess);
    append(items, m_spareItems);

    // The set starts with the empty key, so items without a key are dropped like repeats: keys a,
    // b, a and an empty one leave a and b.
    QSet<QString> seen{QString()};
    std::erase_if(items, [&](const RibbonItem& item) {
        const bool repeated = seen.contains(item.key());
        seen << item.key();
        return repeated;
    });
    return items;
}

QByteArray Ribbon::saveLayout() const
{
    return ribbon::writeArrangement(arrangement(), m_builtIn);
}

void Ribbon::restoreLayout(const QByteArray& text)
{
    // A text equal to the built-in arrangement's leaves no custom one, so tabs and items added
    // later show just as they are built in.
    if (text == ribbon::writeArrangement(m_builtIn, m_builtIn))
        m_custom.reset();
    else
        m_custom = ribbon::readArrangement(text, m_builtIn, availableItems());
    m_customText = text;
    rebuild();
}

/// Many changes in a row cost one pass and one repaint.
void Ribbon::scheduleRefresh()
{
    if (m_host)
        return m_host->scheduleRefresh();
    // exchange answers the former value, so only the first change since the last refresh queues a
    // call.
    if (!std::exchange(m_refreshPending, true))
        QMetaObject::invokeMethod(this, &Ribbon::refresh, Qt::QueuedConnection);
}

void Ribbon::refresh()
{
    // Cleared before the early return, or no further refresh would be queued. A hidden ribbon
    // loses nothing, as showEvent refreshes it.
    m_refreshPending = false;
    if (m_host || !isVisible())
        return;

    const std::vector<ShownTab> tabs = tabsOnShow();
    QList<RibbonTabBar::Entry> entries;
    for (const auto& [owner, tab] : tabs) {
        const RibbonContext* context = named(owner->m_contexts, tab->context);
        QColor color = context ? context->color : QColor();
        // Our own tab without a context keeps an invalid colour; a guest's tab, or a context
        // without a colour, takes the accent.
        if (!color.isValid() && (context || owner != this))
            color = ribbon::look::accent(palette());
        entries.push_back({tab->name, owner->partCaption(tab->name), owner->partCaption(tab->context), color});
    }
    const int active = activeIndex(tabs);
    m_tabBar->setEntries(entries, active);
    if (active >= 0)
        showPage(*tabs[active].owner->pageOf(*tabs[active].tab));
}

void Ribbon::showPage(RibbonPage& page)
{
    if (m_stack->indexOf(&page) < 0) {
        m_stack->addWidget(&page);
        // A page that left the stack and comes back may still be connected, and would then report
        // each command twice.
        page.disconnect(this);
        connect(&page, &RibbonPage::commandChosen, this, &Ribbon::commandChosen);
    }
    m_stack->setCurrentWidget(&page);
    page.refresh();
}

RibbonPage* Ribbon::pageOf(const RibbonTab& tab)
{
    QPointer<RibbonPage>& page = m_pages[tab.name];
    if (!page)
        page = new RibbonPage(*this, tab);
    return page;
}

void Ribbon::showEvent(QShowEvent*)
{
    refresh();
}

void Ribbon::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        scheduleRefresh();
}

void Ribbon::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu must outlive this method. It hides before the chosen
    // action triggers, and deleteLater leaves the action time to arrive.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->addAction(tr("Customise the quick access toolbar..."), this, [this] { requestCustomization(true); });
    menu->addAction(tr("Customise the ribbon..."), this, [this] { requestCustomization(false); });
    menu->addSeparator();
    QAction* minimize = menu->addAction(tr("Minimise the ribbon"), this, &Ribbon::setMinimized);
    minimize->setCheckable(true);
    minimize->setChecked(m_minimized);
    menu->popup(event->globalPos());
}

/// The tabs that are customised are those of the window in front.
void Ribbon::requestCustomization(bool quickAccess)
{
    // The quick access toolbar on show is our own even with the guest in front, so only the tabs
    // are passed on.
    if (m_guest && m_guestInFront && !quickAccess)
        return m_guest->requestCustomization(false);
    if (isSignalConnected(QMetaMethod::fromSignal(&Ribbon::customizationRequested)))
        emit customizationRequested(quickAccess);
    else
        RibbonCustomizer(*this, quickAccess ? RibbonCustomizer::Subject::QuickAccess : RibbonCustomizer::Subject::Tabs)
            .exec();
}

} // namespace quenley
