/*
 * Builds menus and toolbars from tables of items. Each item holds a command, a widget, a separator
 * or a nested menu, and actionsFor turns it into a QAction through the matching actionFor
 * overload; a nested menu goes through makeMenu and so builds its own items the same way. Menus
 * refresh their commands' rules when they open. Nested menus and toolbar separators follow the
 * visibility of the commands around them through signals.
 */
#include "platform/widgets/actions/menus.h"

#include "platform/widgets/actions/action.h"
#include "platform/widgets/theme/icons.h"

#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace quenley {
namespace {

QAction* actionFor(QWidget&, QAction* action)
{
    return action;
}

// A menu already has an action that opens it. Another widget is wrapped in a QWidgetAction, which
// takes ownership of it.
QAction* actionFor(QWidget& host, QWidget* widget)
{
    if (auto* menu = qobject_cast<QMenu*>(widget))
        return menu->menuAction();
    auto* action = new QWidgetAction(&host);
    action->setDefaultWidget(widget);
    return action;
}

QAction* actionFor(QWidget& host, const Separator& separator)
{
    auto* action = new QAction(separator.caption, &host);
    action->setSeparator(true);
    if (!separator.caption.isEmpty()) {
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
    }
    return action;
}

QAction* actionFor(QWidget& host, const SubMenu& description)
{
    QMenu* menu = makeMenu(&host, description.items);
    menu->setTitle(description.caption);
    menu->setIcon(icon(description.icon));
    // A menu whose every entry is hidden hides too, rather than open onto nothing, and one whose every shown entry is
    // greyed is greyed, rather than open onto nothing to do; one filled only as it opens stays.
    QAction* shown = menu->menuAction();
    // With one hidden entry and two greyed ones, any(false) is true and any(true) is false: the
    // submenu shows, greyed. Separators do not count as entries to open for.
    const auto follow = [menu, shown] {
        const QList<QAction*> entries = menu->actions();
        const auto any = [&entries](bool enabledOnly) {
            return entries.isEmpty() || std::ranges::any_of(entries, [enabledOnly](const QAction* entry) {
                       return !entry->isSeparator() && entry->isVisible() && (!enabledOnly || entry->isEnabled());
                   });
        };
        shown->setVisible(any(false));
        shown->setEnabled(any(true));
    };
    // Only the entries present now are connected. A menu that is filled as it opens has none here
    // and so stays visible and enabled.
    for (QAction* entry : menu->actions()) {
        QObject::connect(entry, &QAction::visibleChanged, menu, follow);
        QObject::connect(entry, &QAction::enabledChanged, menu, follow);
    }
    // The signals tell of changes only, so the first state has to be set by hand.
    follow();
    return shown;
}

QList<QAction*> actionsFor(QWidget& host, const MenuItems& items)
{
    QList<QAction*> actions;
    for (const MenuItem& item : items) {
        // The visitor picks the overload by the type that the item holds. A null action is left
        // out here.
        if (QAction* action = std::visit([&](const auto& content) { return actionFor(host, content); }, item.content))
            actions << action;
    }
    return actions;
}

} // namespace

MenuItem::MenuItem(QAction& action) : content(&action) {}
MenuItem::MenuItem(QAction* action) : content(action) {}
MenuItem::MenuItem(QWidget* widget) : content(widget) {}
MenuItem::MenuItem(Separator separator) : content(std::move(separator)) {}
MenuItem::MenuItem(SubMenu menu) : content(std::move(menu)) {}

MenuItems joinGroups(std::initializer_list<MenuItems> groups)
{
    MenuItems items;
    for (const MenuItems& group : groups) {
        // A separator goes in only after something has been gathered, so none leads: {a, b} and
        // {c} give a, b, separator, c.
        if (!items.empty())
            items.emplace_back(Separator{});
        items.insert(items.end(), group.begin(), group.end());
    }
    return items;
}

QAction* makeMenuAction(QWidget& host, const SubMenu& menu)
{
    return actionFor(host, menu);
}

QMenu* makeMenu(QWidget* parent, const MenuItems& items)
{
    auto* menu = new QMenu(parent);
    fillMenu(*menu, items);
    return menu;
}

void fillMenu(QMenu& menu, const MenuItems& items)
{
    addItems(menu, items);
    // A closed context menu is not on screen, so the idle update passes its commands over.
    // Evaluating their rules here keeps the menu from opening with old states.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [menu = &menu] {
        for (QAction* action : menu->actions()) {
            if (auto* command = qobject_cast<Action*>(action))
                command->update();
        }
    });
}

void addItems(QMenu& menu, const MenuItems& items)
{
    menu.addActions(actionsFor(menu, items));
}

void popUpMenu(QWidget* parent, const MenuItems& items)
{
    QMenu* menu = makeMenu(parent, items);
    // popup returns while the menu is still open, so the menu has to delete itself on closing. The
    // actions made for it go along as its children, while commands passed in keep their own
    // owners.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

void setContextMenu(QWidget& widget, const MenuItems& items)
{
    QMenu* menu = makeMenu(&widget, items);
    widget.setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context object of the connection and a child of the widget, so neither is
    // called after the other has gone.
    QObject::connect(&widget, &QWidget::customContextMenuRequested, menu,
                     [menu, &widget](QPoint position) { menu->popup(widget.mapToGlobal(position)); });
}

QToolBar* makeToolBar(QWidget* parent, const MenuItems& items)
{
    auto* bar = new QToolBar(parent);
    bar->setIconSize({16, 16});
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addItems(*bar, items);
    return bar;
}

namespace {

/// A line parts two groups of commands; with the commands on one side of it hidden it parts nothing, so it goes too.
void showSeparatorsBetweenCommands(QToolBar& bar)
{
    // Holds back a separator until a visible command follows it. For A, line, hidden B, line, C:
    // the first line waits, B is skipped, the second line is hidden because one already waits, and
    // C shows the first. The bar reads A, line, C.
    QAction* pending = nullptr;
    bool commandBefore = false;
    for (QAction* action : bar.actions()) {
        if (!action->isSeparator()) {
            if (!action->isVisible())
                continue;
            if (pending)
                pending->setVisible(true);
            pending = nullptr;
            commandBefore = true;
        } else if (commandBefore && !pending) {
            pending = action;
        } else {
            action->setVisible(false);
        }
    }
    // A separator still waiting at the end has no visible command after it.
    if (pending)
        pending->setVisible(false);
}

} // namespace

void addItems(QToolBar& bar, const MenuItems& items)
{
    for (QAction* action : actionsFor(bar, items)) {
        bar.addAction(action);
        auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action));
        // A button that stands for a menu opens it on a plain click. A command that merely carries
        // a menu keeps the default mode.
        if (button && action->menu() && action->menu()->menuAction() == action)
            button->setPopupMode(QToolButton::InstantPopup);
        // Separators are not connected, because showSeparatorsBetweenCommands changes their
        // visibility itself and would be called again from within.
        if (!action->isSeparator())
            QObject::connect(action, &QAction::visibleChanged, &bar,
                             [bar = &bar] { showSeparatorsBetweenCommands(*bar); });
    }
    showSeparatorsBetweenCommands(bar);
}

QLabel* barCaption(const QString& text)
{
    auto* caption = new QLabel(text);
    caption->setContentsMargins(6, 0, 6, 0);
    return caption;
}

} // namespace quenley
