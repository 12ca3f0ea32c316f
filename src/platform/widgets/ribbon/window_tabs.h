#pragma once

#include <QPointer>
#include <QTabWidget>

namespace quenley {

class Ribbon;

/// The area of a main window in which its child windows stand as tabs. A tab follows its window's title and icon, its
/// button calls close(), and it goes when the window accepts that or is destroyed. While a window is the active
/// one, its Ribbon (a direct child of it) is merged into the main one. Windows of one title are told apart on their
/// tabs: each by the detail it names (`setTabDetail`), such as a methodology's code, and those that are still alike
/// by their number in the order they were opened, the first without one.
class WindowTabs : public QTabWidget
{
    Q_OBJECT

public:
    explicit WindowTabs(Ribbon* ribbon, QWidget* parent = nullptr);
    ~WindowTabs() override;

    /// Makes the window the active one. A window that has no tab gets one, and its own ribbon is hidden.
    void showWindow(QWidget* window);
    QList<QWidget*> windows() const;

    /// What the area shows while it has no window.
    void setPlaceholder(QWidget* placeholder);

    /// What tells the window apart from another of its title, such as "FA, version 2": its tab shows it in brackets
    /// while another tab has the same title. A window may name it before it has a tab, and change it at any time.
    static void setTabDetail(QWidget& window, const QString& detail);

signals:
    /// Null when the last window has gone.
    void windowActivated(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void activeWindowChanged();
    void updateTab(QWidget* window);
    void updateTexts();
    void removeClosed(QWidget* window);

    QPointer<Ribbon> m_ribbon;
    QPointer<QWidget> m_placeholder;
    qint64 m_opened = 0;
};

} // namespace quenley
