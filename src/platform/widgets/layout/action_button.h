#pragma once

#include <QCheckBox>
#include <QPushButton>

namespace quenley {

/// A push button that shows an action's caption, icon and state, and runs it.
class ActionButton : public QPushButton
{
public:
    explicit ActionButton(QAction& action, QWidget* parent = nullptr);

    void setIconOnly();

protected:
    void actionEvent(QActionEvent* event) override;

private:
    void follow();

    QAction& m_action;
    bool m_iconOnly = false;
};

/// A check box that shows a toggle's caption, hint and state, and runs it: where a form asks whether something holds
/// rather than offering a command.
class ActionCheckBox : public QCheckBox
{
public:
    explicit ActionCheckBox(QAction& action, QWidget* parent = nullptr);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    void follow();

    QAction& m_action;
};

/// For a window that is no QDialog: answers Enter by pressing the focused button, or else the default one.
/// False for another key, and when there is no such button.
bool pressDefaultButton(QWidget& window, const QKeyEvent& key);

} // namespace quenley
