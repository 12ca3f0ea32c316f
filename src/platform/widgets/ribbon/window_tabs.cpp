#include "platform/widgets/ribbon/window_tabs.h"

#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QTabBar>
#include <QToolButton>

#include <map>
#include <tuple>

namespace quenley {

namespace {

constexpr const char* kTabDetail = "tabDetail";
constexpr const char* kTabOpened = "tabOpened";

Ribbon* ribbonOf(const QWidget* window)
{
    return window ? window->findChild<Ribbon*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* closeButtonFor(QWidget& window)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(icon("close-tab", Tone::Muted));
    button->setIconSize({12, 12});
    button->setFixedSize(18, 18);
    button->setToolTip(WindowTabs::tr("Close"));
    QObject::connect(button, &QToolButton::clicked, &window, &QWidget::close, Qt::QueuedConnection);
    return button;
}

/// The ribbon's buttons take no focus, so a window opened from them would leave the keys, F1 among them, with
/// whatever had them, or with the main window when nothing had. It takes them, where it had them last, else in its
/// first control that the Tab key reaches.
void takeFocus(QWidget& window)
{
    const QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == &window || window.isAncestorOf(focused)))
        return;
    if (QWidget* last = window.focusWidget(); last && last->isVisible())
        return last->setFocus(Qt::OtherFocusReason);
    if (!window.focusProxy()) {
        for (QWidget* next = window.nextInFocusChain(); next && next != &window; next = next->nextInFocusChain()) {
            if (window.isAncestorOf(next) && next->isVisible() && next->isEnabled() && !next->focusProxy() &&
                (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                return next->setFocus(Qt::OtherFocusReason);
        }
    }
    window.setFocus(Qt::OtherFocusReason);
}

} // namespace

WindowTabs::WindowTabs(Ribbon* ribbon, QWidget* parent) : QTabWidget(parent), m_ribbon(ribbon)
{
    setDocumentMode(true);
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    setMovable(true);
    // Each tab shows its window's whole title; tabs that the row has no room for are reached by its arrows, and the
    // tab of the window in front is always in sight.
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    tabBar()->setSelectionBehaviorOnRemove(QTabBar::SelectPreviousTab);
    connect(this, &QTabWidget::currentChanged, this, &WindowTabs::activeWindowChanged);
}

WindowTabs::~WindowTabs()
{
    // The windows go with us, and their leaving is no longer news.
    disconnect(this, &QTabWidget::currentChanged, this, nullptr);
}

void WindowTabs::showWindow(QWidget* window)
{
    if (indexOf(window) < 0) {
        if (Ribbon* ribbon = ribbonOf(window))
            ribbon->hide();
        window->setParent(this, Qt::Widget);
        window->setProperty(kTabOpened, ++m_opened);
        tabBar()->setTabButton(addTab(window, {}), QTabBar::RightSide, closeButtonFor(*window));
        updateTab(window);
        window->installEventFilter(this);
    }
    setCurrentWidget(window);
    window->show();
    takeFocus(*window);
}

QList<QWidget*> WindowTabs::windows() const
{
    QList<QWidget*> all;
    for (int index = 0; index < count(); ++index)
        all << widget(index);
    return all;
}

void WindowTabs::setTabDetail(QWidget& window, const QString& detail)
{
    window.setProperty(kTabDetail, detail); // a tab area that holds the window hears of it
}

void WindowTabs::setPlaceholder(QWidget* placeholder)
{
    m_placeholder = placeholder;
    placeholder->setParent(this);
    placeholder->setGeometry(rect());
    placeholder->setVisible(count() == 0);
}

bool WindowTabs::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWidget*>(watched);
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowTitleChange || type == QEvent::WindowIconChange)
        updateTab(window);
    else if (type == QEvent::DynamicPropertyChange &&
             static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kTabDetail)
        updateTexts();
    else if (type == QEvent::HideToParent && indexOf(window) == currentIndex())
        removeClosed(window);
    else if (type == QEvent::Close)
        setCurrentWidget(window); // Its questions make sense only while it is seen.
    return QTabWidget::eventFilter(watched, event);
}

/// Turning to another tab hides a window too, but while it is still the current tab only closing does.
void WindowTabs::removeClosed(QWidget* window)
{
    window->removeEventFilter(this);
    removeTab(indexOf(window));
    updateTexts();
}

void WindowTabs::resizeEvent(QResizeEvent* event)
{
    QTabWidget::resizeEvent(event);
    if (m_placeholder)
        m_placeholder->setGeometry(rect());
}

void WindowTabs::activeWindowChanged()
{
    if (m_ribbon)
        m_ribbon->merge(ribbonOf(currentWidget()));
    if (m_placeholder)
        m_placeholder->setVisible(count() == 0);
    emit windowActivated(currentWidget());
}

void WindowTabs::updateTab(QWidget* window)
{
    setTabIcon(indexOf(window), window->windowIcon());
    updateTexts();
}

void WindowTabs::updateTexts()
{
    const QList<QWidget*> all = windows();
    QHash<QString, int> ofTitle;
    for (const QWidget* window : all)
        ++ofTitle[window->windowTitle()];
    // Those of one title, by what tells them apart and then by when they were opened.
    std::map<std::tuple<QString, QString, qint64>, QWidget*> alike;
    for (QWidget* window : all)
        if (ofTitle.value(window->windowTitle()) > 1)
            alike[{window->windowTitle(), window->property(kTabDetail).toString(),
                   window->property(kTabOpened).toLongLong()}] = window;
    QHash<QWidget*, QString> told;
    std::pair<QString, QString> last;
    int number = 0;
    for (const auto& [key, window] : alike) {
        const auto& [title, detail, opened] = key;
        number = std::pair(title, detail) == last ? number + 1 : 1;
        last = {title, detail};
        QString text = detail.isEmpty() ? title : tr("%1 (%2)").arg(title, detail);
        if (number > 1)
            text = tr("%1 (%2)").arg(text).arg(number);
        told[window] = text;
    }
    for (int index = 0; index < count(); ++index) {
        QWidget* window = widget(index);
        const QString text = told.value(window, window->windowTitle());
        if (tabText(index) != QString(text).replace('&', "&&"))
            setTabText(index, QString(text).replace('&', "&&"));
        setTabToolTip(index, text);
    }
}

} // namespace quenley
