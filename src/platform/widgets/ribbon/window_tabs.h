#pragma once

#include <QPointer>
#include <QTabWidget>

namespace quenley {

class Ribbon;

/// The area of a main window in which its child windows stand as tabs. A tab follows its window's title and icon, its
/// button calls close(), and it goes when the window accepts that or is destroyed. While a window is the active
/// one, its Ribbon (a direct child of it) is merged into the main one.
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

signals:
    /// Null when the last window has gone.
    void windowActivated(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void activeWindowChanged();
    void updateTab(QWidget* window);
    void removeClosed(QWidget* window);

    QPointer<Ribbon> m_ribbon;
    QPointer<QWidget> m_placeholder;
};

} // namespace quenley
