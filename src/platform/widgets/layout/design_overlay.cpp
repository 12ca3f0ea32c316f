/*
 * Lies over a layout view as its child and takes the mouse in place of the widgets beneath, so
 * that a press picks an item rather than using it. The press reports a name through the callback,
 * but a drag moves the item last given to setSelected, so the owner has to hand the picked name
 * back. Moving and releasing both ask dropAt, so the mark and the actual drop follow the same
 * rules.
 */
#include "platform/widgets/layout/design_overlay.h"

#include "platform/widgets/theme/theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

namespace quenley {

DesignOverlay::DesignOverlay(LayoutView& view, std::function<void(const QString&)> picked)
    : QWidget(&view), m_view(view), m_picked(std::move(picked))
{
    setObjectName("designOverlay");
    setGeometry(view.rect());
    view.installEventFilter(this);
    connect(&view, &LayoutView::rearranged, this, qOverload<>(&QWidget::update));
    raise();
}

void DesignOverlay::setSelected(const QString& itemName)
{
    m_selected = itemName;
    update();
}

bool DesignOverlay::eventFilter(QObject*, QEvent* event)
{
    // No layout manages the overlay, so it takes the view's new size from here; returning false
    // lets the view handle the event as well.
    if (event->type() == QEvent::Resize)
        setGeometry(m_view.rect());
    return false;
}

void DesignOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor wash = themeColor(Tone::Accent);
    wash.setAlpha(30);
    for (const LayoutItem* item : m_view.items().mid(1)) {
        const bool selected = item->name() == m_selected;
        // Passes over the parts of a sealed container, hidden items, and unsealed containers that
        // are not selected.
        if (&item->designed() != item || !item->frame()->isVisibleTo(&m_view) ||
            (item->isContainer() && !item->isSealed() && !selected))
            continue;
        painter.setPen(selected ? QPen(themeColor(Tone::Accent), 2) : QPen(themeColor(Tone::Muted), 1, Qt::DotLine));
        painter.setBrush(selected ? QBrush(wash) : QBrush());
        painter.drawRect(areaOf(*item).adjusted(-2, -2, 1, 1));
    }
    painter.fillRect(m_dropMark, themeColor(Tone::Warning));
}

void DesignOverlay::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->pos();
    LayoutItem* item = itemAt(m_pressed);
    // Only one page of a tab group shows at a time, so a press on a tab turns to its page and
    // picks that page. Beside the tabs tabAt gives -1, and the group itself stays picked.
    if (auto* tabs = item && item->isContainer() ? qobject_cast<QTabWidget*>(item->widget()) : nullptr) {
        if (const int tab = tabs->tabBar()->tabAt(tabs->tabBar()->mapFrom(&m_view, m_pressed)); tab >= 0) {
            tabs->setCurrentIndex(tab);
            item = m_view.findItem(m_view.currentPage(item->name()));
        }
    }
    m_picked(item ? item->name() : QString());
}

void DesignOverlay::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<Drop> drop = dropAt(event->pos());
    m_dropMark = drop ? drop->mark : QRect();
    update();
}

void DesignOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    m_dropMark = {};
    if (const std::optional<Drop> drop = dropAt(event->pos()))
        m_view.move(m_view.item(m_selected), *drop->container, drop->position);
    update();
}

QRect DesignOverlay::areaOf(const LayoutItem& item) const
{
    return {item.frame()->mapTo(&m_view, QPoint()), item.frame()->size()};
}

/// The innermost one, so the last in the order shown; inside a sealed container, that container.
LayoutItem* DesignOverlay::itemAt(QPoint point) const
{
    LayoutItem* found = nullptr;
    for (LayoutItem* item : m_view.items()) {
        if (item->frame()->isVisibleTo(&m_view) && areaOf(*item).adjusted(-4, -4, 4, 4).contains(point))
            found = item;
    }
    return found ? &found->designed() : nullptr;
}

/// Before or after the item under the pointer, or at the end of the container under it.
std::optional<DesignOverlay::Drop> DesignOverlay::dropAt(QPoint point) const
{
    const LayoutItem* dragged = m_view.findItem(m_selected);
    LayoutItem* target = itemAt(point);
    // With a start distance of 10, a press at (50, 50) released at (54, 53) has moved 7 and stays
    // a click. Nor can a container be dropped on an item inside it.
    if (!dragged || !target || (point - m_pressed).manhattanLength() < QApplication::startDragDistance() ||
        dragged->frame()->isAncestorOf(target->frame()))
        return {};
    const QRect area = areaOf(*target);
    if (target->isContainer() && !target->isSealed())
        return Drop{target, -1, QRect(area.left(), area.bottom() - 2, area.width(), 3)};

    LayoutItem* container = target->parent();
    // For a target at index 2 of a column, the upper half gives 2 and the lower half 3. A dragged
    // item from the same container is still counted here.
    const int position = int(container->children().indexOf(target));
    if (container->direction() == Qt::Vertical) {
        const bool after = point.y() > area.center().y();
        return Drop{container, position + after,
                    QRect(area.left(), after ? area.bottom() + 3 : area.top() - 5, area.width(), 3)};
    }
    const bool right = point.x() > area.center().x();
    // In a right-to-left layout the right half comes before the target: index 2 stays 2 there and
    // becomes 3 on the left half.
    return Drop{container, position + (right != isRightToLeft()),
                QRect(right ? area.right() + 4 : area.left() - 6, area.top(), 3, area.height())};
}

} // namespace quenley
