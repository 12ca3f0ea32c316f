#include "platform/widgets/layout/action_button.h"

#include "platform/widgets/actions/action.h"
#include "platform/widgets/theme/theme.h"

#include <QActionEvent>

#include <functional>

namespace quenley {
namespace {

/// What a button shows of its action's state, alike for a push button and a check box: ticked and live as the action
/// is, and hidden while it is hidden.
void followState(QAbstractButton& button, const QAction& action)
{
    button.setChecked(action.isChecked());
    button.setEnabled(action.isEnabled());
    if (!action.isVisible() || button.testAttribute(Qt::WA_WState_ExplicitShowHide))
        button.setVisible(action.isVisible());
}

/// A button whose action was taken from it can do nothing more; any other change of the action shows in it.
void answerActionEvent(QAbstractButton& button, const QActionEvent& event, const std::function<void()>& follow)
{
    if (event.type() == QEvent::ActionRemoved)
        button.setEnabled(false);
    else
        follow();
}

} // namespace

ActionButton::ActionButton(QAction& action, QWidget* parent) : QPushButton(parent), m_action(action)
{
    const auto* command = qobject_cast<Action*>(&action);
    setObjectName(action.objectName());
    setAutoDefault(false);
    setProperty(kPrimaryProperty, command && command->isPrimary());
    addAction(&action);
    connect(this, &QPushButton::clicked, &action, &QAction::trigger);
}

void ActionButton::setIconOnly()
{
    m_iconOnly = true;
    follow();
}

void ActionButton::actionEvent(QActionEvent* event)
{
    answerActionEvent(*this, *event, [this] { follow(); });
}

void ActionButton::follow()
{
    setText(m_iconOnly ? QString() : m_action.text());
    setIcon(m_action.icon());
    setToolTip(m_iconOnly || m_action.toolTip() != m_action.iconText() ? m_action.toolTip() : QString());
    setCheckable(m_action.isCheckable());
    followState(*this, m_action);
}

ActionCheckBox::ActionCheckBox(QAction& action, QWidget* parent) : QCheckBox(parent), m_action(action)
{
    setObjectName(action.objectName());
    addAction(&action);
    // The box then shows the state that the action's rule computes, which a refused change leaves as it was.
    connect(this, &QCheckBox::clicked, &action, &QAction::trigger);
}

void ActionCheckBox::actionEvent(QActionEvent* event)
{
    answerActionEvent(*this, *event, [this] { follow(); });
}

void ActionCheckBox::follow()
{
    setText(m_action.text());
    setToolTip(m_action.toolTip() != m_action.iconText() ? m_action.toolTip() : QString());
    followState(*this, m_action);
}

bool pressDefaultButton(QWidget& window, const QKeyEvent& key)
{
    const bool isEnter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (!isEnter || key.modifiers() & ~Qt::KeypadModifier)
        return false;
    auto* chosen = qobject_cast<QPushButton*>(window.focusWidget());
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!chosen && button->isDefault() && button->isVisible() && button->window() == window.window())
            chosen = button;
    }
    if (chosen)
        chosen->click();
    return chosen;
}

} // namespace quenley
