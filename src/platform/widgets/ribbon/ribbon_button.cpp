/*
 * Draws one RibbonItem as a flat button and turns clicks and keys into either triggering its
 * action or opening a menu. The constructor ties follow() to the action's changes, and follow()
 * copies state, icon and tips to the button and asks for a new layout. isLarge(), hasArrow() and
 * opensOnly() are worked out from the item at every call, and the size hint, hit testing and
 * painting all rest on them, so they agree. A left press in the arrow zone goes straight to
 * dropDown(), while other clicks reach run() through the clicked signal.
 */
#include "platform/widgets/ribbon/ribbon_button.h"

#include "platform/widgets/ribbon/ribbon_look.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace quenley {
namespace {

/// A drop-down's menu of its own, which goes once it is closed. It is nobody's child, and it goes only when none of
/// its own events is being handled: a command that it runs may open a modal window, in whose event loop the ribbon may
/// be built anew, button and all, and the menu still has work to do when the command returns.
class DropDownMenu : public QMenu
{
protected:
    bool event(QEvent* event) override
    {
        // The menu's own deletion comes as an event too, and nothing of the menu is left to look at after it.
        if (event->type() == QEvent::DeferredDelete)
            return QMenu::event(event);
        if (event->type() == QEvent::Show)
            m_shown = true;
        ++m_handling;
        const bool handled = QMenu::event(event);
        // Only the outermost call may schedule the deletion. When a mouse release runs a command,
        // the hide event nested in it brings the count from 2 back to 1 and is passed over; the
        // release itself then ends at 0 with the menu hidden. m_shown spares a menu that is still
        // being filled, since it is invisible then too, and m_going lets deleteLater() be called
        // once only.
        if (--m_handling == 0 && m_shown && !isVisible() && !std::exchange(m_going, true))
            deleteLater();
        return handled;
    }

private:
    int m_handling = 0;
    bool m_shown = false;
    bool m_going = false;
};

} // namespace

using namespace ribbon::look;

namespace {

constexpr int kArrowWidth = 12;
constexpr int kIconTop = 4;

void paintArrow(QPainter& painter, QPointF centre)
{
    painter.setPen(QPen(painter.pen().color(), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{centre + QPointF(-3, -1), centre + QPointF(0, 2), centre + QPointF(3, -1)});
}

} // namespace

RibbonButton::RibbonButton(const RibbonItem& item, QWidget* parent) : QAbstractButton(parent), m_item(item)
{
    setAttribute(Qt::WA_Hover);
    // Neither a click nor Tab gives the button the focus, but setFocus() still can, and then
    // keyPressEvent() and the focus outline come into play.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &RibbonButton::run);
    connect(m_item.action, &QAction::changed, this, &RibbonButton::follow);
    if (m_item.menuOnly) {
        // Its entries are offered through the button, so their rules run while it is on screen, as those of a closed
        // menu do; and it follows them.
        for (QAction* entry : std::as_const(m_item.menu)) {
            // A null entry stands for a separator, which dropDown() puts in; there is nothing to
            // follow.
            if (entry) {
                addAction(entry);
                connect(entry, &QAction::changed, this, &RibbonButton::follow);
            }
        }
    }
    follow();
}

void RibbonButton::setShrunk(bool shrunk)
{
    // From here isLarge() is false even for a large item, so the hint, the arrow zone and the
    // painting change to the small form together.
    m_shrunk = shrunk;
    update();
}

void RibbonButton::setProminent(bool prominent)
{
    m_prominent = prominent;
    update();
}

void RibbonButton::setPopupHandler(std::function<void()> handler)
{
    // With a handler set, opensOnly() becomes true and an arrow appears, which widens the size
    // hint.
    m_popupHandler = std::move(handler);
    updateGeometry();
}

bool RibbonButton::isLarge() const
{
    return m_item.kind == RibbonItem::Kind::Large && !m_shrunk;
}

bool RibbonButton::showsText() const
{
    // An icon-only item without an icon falls back to its caption, so that the button is not left
    // blank.
    return !m_item.text().isEmpty() && (m_item.kind != RibbonItem::Kind::IconOnly || icon().isNull());
}

bool RibbonButton::hasArrow() const
{
    return opensOnly() || !m_item.menu.isEmpty();
}

bool RibbonButton::opensOnly() const
{
    return m_item.menuOnly || m_popupHandler || (m_item.action && m_item.action->menu());
}

QRect RibbonButton::arrowZone() const
{
    if (opensOnly())
        return rect();
    if (!hasArrow())
        return {};
    if (isLarge())
        return rect().adjusted(0, kIconTop + kLargeIcon + 2, 0, 0);
    // The last 16 pixels open the menu: in a button 80 wide the zone starts at 80 - 12 - 4 = 64.
    // visualRect() mirrors it to the left edge in right-to-left layouts.
    return QStyle::visualRect(layoutDirection(), rect(), rect().adjusted(width() - kArrowWidth - 4, 0, 0, 0));
}

/// The caption broken at the blank that leaves a large button narrowest.
std::pair<QString, QString> RibbonButton::captionLines() const
{
    const QString caption = m_item.text();
    const int arrow = hasArrow() ? kArrowWidth : 0;
    std::pair<QString, QString> best{caption, {}};
    int narrowest = fontMetrics().horizontalAdvance(caption);
    // The arrow counts with the second line. If a caption is 90 wide and its breaks give 30 and
    // 57, or 54 and 33, with an arrow of 12, the widths are max(30, 69) = 69 and max(54, 45) = 54,
    // so the second break wins. A caption without a blank stays on one line.
    for (qsizetype blank = caption.indexOf(' '); blank > 0; blank = caption.indexOf(' ', blank + 1)) {
        const QString first = caption.left(blank);
        const QString second = caption.mid(blank + 1);
        const int width =
            std::max(fontMetrics().horizontalAdvance(first), fontMetrics().horizontalAdvance(second) + arrow);
        if (width < narrowest) {
            narrowest = width;
            best = {first, second};
        }
    }
    return best;
}

QSize RibbonButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int arrow = hasArrow() ? kArrowWidth : 0;
    if (isLarge()) {
        const auto [first, second] = captionLines();
        const int text = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second) + arrow);
        // A large button is as tall as kRows small ones, so that it lines up with a full column of
        // them.
        return {std::max(text, kLargeIcon + 4) + 2 * kPadding, kRows * rowHeight(metrics)};
    }
    int width = kPadding - 1 + arrow;
    if (!icon().isNull())
        width += kSmallIcon + kPadding - 1;
    if (showsText())
        width += metrics.horizontalAdvance(m_item.text()) + kPadding + 1;
    return {width, rowHeight(metrics)};
}

void RibbonButton::follow()
{
    const QAction& action = *m_item.action;
    // As every drop-down of the program: greyed while every entry it shows is greyed.
    const QList<QAction*> entries = m_item.menuOnly ? actions() : QList<QAction*>{};
    // Separators and hidden entries do not count as something to offer. Without entries the action
    // alone decides.
    setEnabled(action.isEnabled() && (entries.isEmpty() || std::ranges::any_of(entries, [](const QAction* entry) {
                                          return !entry->isSeparator() && entry->isVisible() && entry->isEnabled();
                                      })));
    setIcon(action.icon());
    setAccessibleName(m_item.text());
    setStatusTip(action.statusTip());
    setToolTip(action.toolTip());
    updateGeometry();
    update();
}

void RibbonButton::run()
{
    if (opensOnly()) {
        dropDown();
    } else if (const QPointer<QAction> action = m_item.action) {
        // Listeners hear of the command before it runs. The action is held in a local variable, so
        // nothing of the button is read after the signal.
        emit commandChosen();
        action->trigger();
    }
}

void RibbonButton::dropDown()
{
    if (m_popupHandler)
        return m_popupHandler();

    // A menu that belongs to the action comes first and is used again at each opening; otherwise
    // one is built from the item's entries each time and deletes itself once closed.
    QMenu* menu = m_item.action->menu();
    if (!menu) {
        menu = new DropDownMenu;
        // The menu has no parent to inherit a font from.
        menu->setFont(font());
        for (QAction* entry : std::as_const(m_item.menu)) {
            if (entry)
                menu->addAction(entry);
            else
                menu->addSeparator();
        }
    }
    // The action's own menu comes through here at every opening; without the unique connection,
    // one choice would emit commandChosen several times.
    connect(menu, &QMenu::triggered, this, &RibbonButton::commandChosen, Qt::UniqueConnection);
    menu->popup(mapToGlobal(QPoint(isRightToLeft() ? width() : 0, height())));
}

void RibbonButton::mousePressEvent(QMouseEvent* event)
{
    // The menu opens on the press, not the release. When the button only opens, the zone is the
    // whole button, so the base class gets no left press.
    if (event->button() == Qt::LeftButton && arrowZone().contains(event->pos()))
        dropDown();
    else
        QAbstractButton::mousePressEvent(event);
}

void RibbonButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && hasArrow())
        dropDown();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        run();
    else
        QAbstractButton::keyPressEvent(event);
}

void RibbonButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    // Set after the background, which changes the pen; paintArrow() also takes its colour from
    // here. The plain colour follows the widget's state and greys with it, while the prominent one
    // is fixed to the active group.
    painter.setPen(m_prominent ? palette().color(QPalette::Active, QPalette::HighlightedText)
                               : palette().color(QPalette::WindowText));
    if (isLarge())
        paintLarge(painter);
    else
        paintSmall(painter);
}

void RibbonButton::paintBackground(QPainter& painter) const
{
    const bool hot = isEnabled() && underMouse();
    const bool checked = m_item.action && m_item.action->isChecked();
    const QColor text = palette().color(QPalette::WindowText);

    QColor fill = Qt::transparent;
    if (m_prominent)
        fill = hot ? accent(palette()).darker(112) : accent(palette());
    else if (checked)
        fill = faded(accent(palette()), hot ? 0.28F : 0.18F);
    else if (isDown() || hot)
        fill = faded(text, isDown() ? 0.16F : 0.08F);

    painter.setBrush(fill);
    // An accent outline would vanish on the accent fill of a prominent button, so that one gets
    // the text colour.
    painter.setPen(hasFocus() ? QPen(m_prominent ? text : accent(palette())) : QPen(Qt::NoPen));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    // On a split button under the mouse the arrow half gets the same brush again, so a translucent
    // fill looks deeper there and shows that it acts on its own.
    if (hot && !opensOnly() && hasArrow()) {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(arrowZone(), kRadius, kRadius);
    }
}

void RibbonButton::paintIcon(QPainter& painter, const QRect& box) const
{
    icon().paint(&painter, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

void RibbonButton::paintLarge(QPainter& painter) const
{
    paintIcon(painter, QRect((width() - kLargeIcon) / 2, kIconTop, kLargeIcon, kLargeIcon));

    const auto [first, second] = captionLines();
    const int lineHeight = (height() - kIconTop - kLargeIcon - 4) / 2;
    const QRect upper(0, kIconTop + kLargeIcon + 2, width(), lineHeight);
    const QRect lower = upper.translated(0, lineHeight).adjusted(0, 0, hasArrow() ? -kArrowWidth : 0, 0);
    painter.drawText(upper, Qt::AlignCenter | Qt::TextDontClip, first);
    painter.drawText(lower, Qt::AlignCenter | Qt::TextDontClip, second);
    // The second line is centred in the width less the arrow, so this point lies half an arrow
    // beyond its end. In a width of 70, a line of 40 runs from 9 to 49 and the arrow is centred at
    // 55; with no second line it stands in the middle.
    if (hasArrow())
        paintArrow(painter, QPointF((width() + fontMetrics().horizontalAdvance(second)) / 2.0, lower.center().y()));
}

void RibbonButton::paintSmall(QPainter& painter) const
{
    const auto place = [this](int x, int boxWidth) {
        // Positions are reckoned from the leading edge and mirrored here for right-to-left
        // layouts.
        return QStyle::visualRect(layoutDirection(), rect(), QRect(x, 0, boxWidth, height()));
    };
    int x = kPadding - 1;
    if (!icon().isNull()) {
        const int margin = (height() - kSmallIcon) / 2;
        const QRect column = place(x, kSmallIcon);
        paintIcon(painter, QRect(column.x(), margin, kSmallIcon, kSmallIcon));
        x += kSmallIcon + kPadding - 1;
    }
    if (showsText())
        painter.drawText(place(x, width() - x), Qt::AlignVCenter | Qt::AlignLeading, m_item.text());
    if (hasArrow())
        paintArrow(painter, QRectF(place(width() - kArrowWidth - 3, kArrowWidth)).center());
}

} // namespace quenley
