/*
 * Implements commands whose enabled, visible and checked states are computed by rules. Each action
 * enters a shared set when constructed, and the event dispatcher calls updateAll before it blocks,
 * which evaluates the rules of those on screen. A click or a shortcut reaches run through the
 * triggered signal; it first has the focused editors commit their input, then asks the rules again
 * and calls the handler inside the guard. Rules and handlers may destroy actions, which is why
 * several places copy or check before they go on.
 */
#include "platform/widgets/actions/action.h"

#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace quenley {
namespace {

QSet<Action*>& liveActions()
{
    static QSet<Action*> actions;
    return actions;
}

// Connects updateAll to the dispatcher of the application's thread, once while that dispatcher
// lives. Without an application nothing is connected, and the next action constructed tries again.
void updateOnIdle()
{
    static QPointer<QAbstractEventDispatcher> watched;
    if (watched || !qApp)
        return;
    watched = QAbstractEventDispatcher::instance(qApp->thread());
    QObject::connect(watched, &QAbstractEventDispatcher::aboutToBlock, qApp, &Action::updateAll);
}

void commitFocusedInput()
{
    // Handling the event may destroy the widget; the QPointer is then null and the walk towards
    // the window ends.
    for (QPointer widget = QApplication::focusWidget(); widget; widget = widget ? widget->parentWidget() : nullptr) {
        QEvent commit(commitInputEvent());
        QApplication::sendEvent(widget, &commit);
    }
}

// Climbs from the focused widget to its parents, so the first enabled action found with this key
// is the one closest to the focus.
QAction* innermostActionFor(const QKeySequence& key)
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        for (QAction* action : widget->actions()) {
            if (action->isEnabled() && action->shortcuts().contains(key))
                return action;
        }
    }
    return nullptr;
}

} // namespace

QEvent::Type commitInputEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

Action::Action(QObject* owner, const QString& name, const QString& caption, const QString& iconName,
               ActionOptions options)
    : QAction(caption, owner), m_options(std::move(options))
{
    setObjectName(name);
    setIcon(quenley::icon(iconName));
    if (!m_options.shortcut.isEmpty())
        setShortcuts(QKeySequence::listFromString(m_options.shortcut));
    // The hint "Remove the row" with Ctrl+Del becomes "Remove the row (Ctrl+Del)". Without a hint,
    // QAction's own tool tip, made from the caption, takes its place.
    if (!m_options.hint.isEmpty() || !shortcut().isEmpty()) {
        const QString hint = m_options.hint.isEmpty() ? toolTip() : m_options.hint;
        const QString keys = shortcut().toString(QKeySequence::NativeText);
        setToolTip(keys.isEmpty() ? hint : QString("%1 (%2)").arg(hint, keys));
    }
    setCheckable(m_options.toggle || m_options.on || m_options.checked);
    setChecked(m_options.on);
    if (auto* widget = qobject_cast<QWidget*>(owner)) {
        // Limits the keys to the owner and its children, so that two widgets can use the same
        // shortcut for different commands.
        setShortcutContext(Qt::WidgetWithChildrenShortcut);
        widget->addAction(this);
    }
    connect(this, &QAction::triggered, this, &Action::run);
    liveActions().insert(this);
    updateOnIdle();
}

Action::Action(QObject* owner, const QString& name, const QString& caption, const QString& iconName, Handler run)
    : Action(owner, name, caption, iconName, ActionOptions{.run = std::move(run)})
{
}

Action::~Action()
{
    liveActions().remove(this);
}

Action& Action::onRun(Handler handler)
{
    m_options.run = std::move(handler);
    return *this;
}

Action& Action::enabledWhen(Rule rule)
{
    m_options.enabled = std::move(rule);
    return *this;
}

Action& Action::visibleWhen(Rule rule)
{
    m_options.visible = std::move(rule);
    return *this;
}

Action& Action::checkedWhen(Rule rule)
{
    setCheckable(true);
    m_options.checked = std::move(rule);
    return *this;
}

// The rules are evaluated first because the states from the last idle moment may be out of date.
bool Action::execute()
{
    update();
    if (!isEnabled())
        return false;
    trigger();
    return true;
}

void Action::update()
{
    applyRule(m_options.visible, &QAction::setVisible);
    applyRule(m_options.enabled, &QAction::setEnabled);
    applyRule(m_options.checked, &QAction::setChecked);
}

void Action::updateAll()
{
    // A copy, because a rule may create or destroy actions and so change the set during the loop.
    const QSet<Action*> actions = liveActions();
    for (Action* action : actions) {
        // A rule may have destroyed other actions.
        if (!liveActions().contains(action))
            continue;
        const ActionOptions& options = action->m_options;
        if ((options.enabled || options.visible || options.checked) && action->isOnScreen())
            action->update();
    }
}

bool Action::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto* pressed = static_cast<QShortcutEvent*>(event);
        // Qt marks a key press as ambiguous when several shortcuts match it, and the action that
        // receives it need not be the innermost one.
        if (pressed->isAmbiguous()) {
            QAction* innermost = innermostActionFor(pressed->key());
            (innermost ? innermost : this)->trigger();
            return true;
        }
    }
    return QAction::event(event);
}

void Action::run()
{
    // Committing the input runs the editors' code, which may destroy this action; its members must
    // not be touched after that.
    const QPointer alive(this);
    commitFocusedInput();
    if (!alive || !m_options.run)
        return;
    // The handler is copied because it may destroy this action. The rules are asked again because the
    // program need not have been idle since they last changed.
    guard([this, handler = m_options.run] {
        const auto allows = [](const Rule& rule) { return !rule || rule(); };
        if (allows(m_options.visible) && allows(m_options.enabled))
            handler();
    });
}

namespace {

/// On a widget on screen, or in a closed menu that opens from one: a drop-down is greyed by the state of its entries,
/// so those of one on screen must stay current.
bool shownThrough(const QAction& action, int depth)
{
    return std::ranges::any_of(action.associatedObjects(), [&action, depth](QObject* user) {
        auto* widget = qobject_cast<QWidget*>(user);
        if (!widget)
            return false;
        if (widget->isVisible())
            return true;
        auto* menu = qobject_cast<QMenu*>(widget);
        // The depth limit ends the climb where menus contain each other in a circle, and a menu's
        // own action is not asked about itself again.
        return menu && depth < 8 && menu->menuAction() != &action && shownThrough(*menu->menuAction(), depth + 1);
    });
}

} // namespace

// Keeps the rules of a window from running while it is still being built.
bool Action::isOnScreen() const
{
    // An action owned by something other than a widget, such as a data module, has no window to
    // wait for.
    if (!parent() || !parent()->isWidgetType())
        return true;
    return shownThrough(*this, 0);
}

void Action::applyRule(Rule& rule, void (QAction::*setter)(bool))
{
    if (!rule)
        return;
    try {
        (this->*setter)(rule());
    } catch (...) {
        // Reported once: the rule would fail again behind every message about it.
        rule = [failing = rule] {
            // The wrapped rule is still called each time, so it takes effect again as soon as it
            // stops throwing; until then it counts as false.
            try {
                return failing();
            } catch (...) {
                return false;
            }
        };
        (this->*setter)(false);
        // Put off to a later turn of the event loop, so that the report does not run in the middle
        // of updateAll's round.
        QTimer::singleShot(0, qApp, [error = std::current_exception()] { reportError(error); });
    }
}

} // namespace quenley
