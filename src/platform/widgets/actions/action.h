#pragma once

#include <QAction>

#include <functional>

namespace quenley {

using Handler = std::function<void()>;
using Rule = std::function<bool()>;

struct ActionOptions
{
    QString shortcut; ///< Portable text; several are separated by "; ".
    QString hint;
    Handler run;
    Rule enabled;
    Rule visible;
    Rule checked;         ///< Makes a toggle whose state is computed.
    bool toggle = false;  ///< Makes a toggle that keeps its own state.
    bool on = false;      ///< The initial state of such a toggle.
    bool primary = false; ///< Its push button is in the accent colour.
};

/// A command. Declare it as a member of its window or data module:
///
///     Action acPrint{this, "acPrint", tr("Print"), "print", [this] { Print(); }};
///     Action acDelete{this, "acDelete", tr("Delete"), "delete",
///                     {.shortcut = "Ctrl+Del", .run = [this] { Delete(); },
///                      .enabled = [this] { return !DM.Units.isEmpty(); }}};
///
/// The handler runs inside the guard. The rules are evaluated whenever the program falls idle, so
/// nobody calls setEnabled: keep them cheap. When the owner is a widget, the shortcut works while
/// the focus is inside it, and the innermost owner wins a shortcut that several claim.
class Action : public QAction
{
    Q_OBJECT

public:
    /// `iconName` is a name of the icon table, or empty.
    Action(QObject* owner, const QString& name, const QString& caption, const QString& iconName = {},
           ActionOptions options = {});
    Action(QObject* owner, const QString& name, const QString& caption, const QString& iconName, Handler run);
    ~Action() override;

    Action& onRun(Handler handler);
    Action& enabledWhen(Rule rule);
    Action& visibleWhen(Rule rule);
    Action& checkedWhen(Rule rule);

    bool isPrimary() const { return m_options.primary; }

    /// Runs the command as a click would, if its rules allow that now. Returns whether they did.
    bool execute();

    /// Evaluates the rules now.
    void update();

    /// Evaluates the rules of every action that is on screen.
    static void updateAll();

protected:
    bool event(QEvent* event) override;

private:
    void run();
    bool isOnScreen() const;
    void applyRule(Rule& rule, void (QAction::*setter)(bool));

    ActionOptions m_options;
};

/// Sent to the focused widget and its parents before a command runs, since neither a tool button nor
/// a shortcut takes the focus: an editor then stores what was typed so far.
QEvent::Type commitInputEvent();

} // namespace quenley
