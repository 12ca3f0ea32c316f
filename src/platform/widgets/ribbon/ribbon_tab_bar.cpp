#include "platform/widgets/ribbon/ribbon_tab_bar.h"

#include "platform/widgets/ribbon/ribbon_look.h"
#include "platform/widgets/theme/contrast.h"

#include <QMouseEvent>
#include <QPainter>

namespace quenley {

using namespace ribbon::look;

namespace {

constexpr int kMargin = 12;
/// A window names its tab by its caption, which can run long, such as a list of one engagement that carries the
/// engagement's name: beyond this many average characters it is shortened, so that the other tabs stay in view.
constexpr int kLongestCaption = 30;
/// Where the row has less room than its tabs ask, the caption of a context's tab gives way down to this many before
/// the row scrolls, as the tabs of an open engagement beside a window's long caption take more than a screen of 1366
/// pixels holds. The window's own tabs keep their captions whole.
constexpr int kShortestCaption = 12;
/// How strongly a context tints its tabs.
constexpr float kTint = 0.10F;

/// `color` laid over `ground` at `opacity`.
QColor over(const QColor& color, float opacity, const QColor& ground)
{
    const auto mix = [&](float top, float bottom) { return opacity * top + (1 - opacity) * bottom; };
    return QColor::fromRgbF(mix(color.redF(), ground.redF()), mix(color.greenF(), ground.greenF()),
                            mix(color.blueF(), ground.blueF()));
}

} // namespace

RibbonTabBar::RibbonTabBar(QWidget* parent) : QTabBar(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setAttribute(Qt::WA_Hover);
}

void RibbonTabBar::setEntries(const QList<Entry>& entries, int current)
{
    const QSignalBlocker silence(this);
    if (entries != m_entries) {
        m_entries = entries;
        while (count() > 0)
            removeTab(0);
        for (const Entry& entry : entries) {
            const int index = addTab(entry.caption);
            QStringList hint{entry.contextCaption};
            if (shortened(index, leastCharacters(index)) != entry.caption)
                hint << entry.caption;
            hint.removeAll(QString());
            setTabToolTip(index, hint.join('\n'));
        }
    }
    setCurrentIndex(current);
}

QString RibbonTabBar::shortened(int index, int characters) const
{
    return fontMetrics().elidedText(tabText(index), Qt::ElideRight, fontMetrics().averageCharWidth() * characters);
}

QString RibbonTabBar::shownCaption(int index) const
{
    const QString caption = shortened(index, kLongestCaption);
    const int room = tabRect(index).width() - 2 * kMargin;
    return room >= fontMetrics().horizontalAdvance(caption) ? caption
                                                            : fontMetrics().elidedText(caption, Qt::ElideRight, room);
}

QSize RibbonTabBar::tabSizeHint(int index) const
{
    return {fontMetrics().horizontalAdvance(shortened(index, kLongestCaption)) + 2 * kMargin,
            rowHeight(fontMetrics()) + kPadding};
}

int RibbonTabBar::leastCharacters(int index) const
{
    return index < m_entries.size() && m_entries[index].contextColor.isValid() ? kShortestCaption : kLongestCaption;
}

QSize RibbonTabBar::minimumTabSizeHint(int index) const
{
    return {fontMetrics().horizontalAdvance(shortened(index, leastCharacters(index))) + 2 * kMargin,
            rowHeight(fontMetrics()) + kPadding};
}

/// The first click of the two has chosen the tab. Qt would take the second for a further press as well, which
/// shows the page of a ribbon that the double click has just folded.
void RibbonTabBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTabBar::mouseDoubleClickEvent(event);
        return;
    }
    emit tabBarDoubleClicked(tabAt(event->position().toPoint()));
    event->accept();
}

void RibbonTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int index = 0; index < count(); ++index)
        paintTab(painter, index);
}

void RibbonTabBar::paintTab(QPainter& painter, int index) const
{
    const Entry& entry = m_entries[index];
    const QRect box = tabRect(index);
    const bool contextual = entry.contextColor.isValid();
    const bool current = index == currentIndex();
    const bool hot = underMouse() && box.contains(mapFromGlobal(QCursor::pos()));

    if (contextual) {
        painter.fillRect(box.adjusted(0, 2, 0, 0), faded(entry.contextColor, kTint));
        painter.fillRect(box.x(), box.y(), box.width(), 2, faded(entry.contextColor, 0.55F));
    }
    if (current || hot) {
        // A context's colour marks its current tab in a shade that stands out from the tinted tab: the blue of the
        // statements is all but lost on a dark palette.
        const QColor mark =
            contextual
                ? readableShade(entry.contextColor, over(entry.contextColor, kTint, palette().color(QPalette::Window)),
                                kVisibleContrast)
                : accent(palette());
        const int inset = current && hasFocus() ? 2 : kMargin;
        painter.setPen(Qt::NoPen);
        painter.setBrush(current ? mark : line(palette()));
        painter.drawRoundedRect(QRectF(box.x() + inset, box.bottom() - 3, box.width() - 2 * inset, 3), 1.5, 1.5);
    }
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(current ? text : faded(text, 0.8F));
    painter.drawText(box, Qt::AlignCenter, shownCaption(index));
}

} // namespace quenley
