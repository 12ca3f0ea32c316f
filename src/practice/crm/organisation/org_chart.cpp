/*
 * Draws the departments of a data set as a tree and turns mouse actions into changes of its rows.
 * Signals from the data set lead to relayout, which uses childrenOf and place to rebuild the boxes
 * in FNodes and the total size in FChartSize. Painting, hit testing and the name editor all work
 * from those boxes. Edits go to the data set alone, and the picture follows through its signals.
 * Boxes are stored at full size; scale, toChart and nodeRect convert between them and the widget.
 */
#include "practice/crm/organisation/org_chart.h"

#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "practice/crm/organisation/department_types.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quenley {
namespace {

constexpr int kGap = 24;
constexpr int kLevelGap = 40;
constexpr int kMargin = 16;
constexpr int kIcon = 24;

} // namespace

TOrgChart::TOrgChart(DataSet& departments, QWidget* parent) : QWidget(parent), FDepartments(departments)
{
    setObjectName("ocDepartments");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    // Fills the room it is given, and scrolls when the chart is larger.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A new current row moves no box, but relayout also repaints, and that moves the highlight.
    for (auto signal : {&DataSet::reset, &DataSet::currentChanged})
        connect(&FDepartments, signal, this, [this] { relayout(); });
    connect(&FDepartments, &DataSet::rowInserted, this, [this] { relayout(); });
    connect(&FDepartments, &DataSet::rowRemoved, this, [this] { relayout(); });
    connect(&FDepartments, &DataSet::rowChanged, this, [this] { relayout(); });
}

void TOrgChart::setZoomToFit(bool on)
{
    FZoom = on;
    // The size hints depend on the zoom, so the surrounding layout has to ask for them again.
    updateGeometry();
    update();
}

std::vector<Row> TOrgChart::childrenOf(const Value& parentKey) const
{
    std::vector<Row> children;
    for (const Row& row : FDepartments.rows()) {
        const Value parent = row["PARENT_ID"];
        // A department whose parent has no row in the set counts as a root. Otherwise no parent
        // would lead to it and it would be missing from the chart.
        const bool orphan = !parent.isNull() && !FDepartments.find("DEPARTMENT_ID", parent);
        if (parentKey.isNull() ? parent.isNull() || orphan : parent == parentKey)
            children.push_back(row);
    }
    // Departments with equal DEPARTMENT_ORDER keep the order they have in the data set, so they do
    // not change places between layouts.
    std::ranges::stable_sort(children, [](const Row& a, const Row& b) {
        return a["DEPARTMENT_ORDER"].toInt() < b["DEPARTMENT_ORDER"].toInt();
    });
    return children;
}

/// Places a subtree with its left edge at `left`, and gives the width it takes.
int TOrgChart::place(const Row& row, int left, int depth)
{
    const std::vector<Row> children = childrenOf(row["DEPARTMENT_ID"]);
    int width = 0;
    // Children are laid out first, side by side, and the parent is centred over them. Two leaves
    // take 130 + 24 + 130 = 284: the second starts at left + 154, and the parent at left + (284 -
    // 130) / 2 = left + 77.
    for (const Row& child : children)
        width += (width ? kGap : 0) + place(child, left + width + (width ? kGap : 0), depth + 1);
    // A leaf has summed up 0 and still needs the room of its own box.
    width = std::max(width, NodeSize.width());
    // Each level is 64 + 40 = 104 lower than the one above: roots start at 16, their children at
    // 120.
    const int top = kMargin + depth * (NodeSize.height() + kLevelGap);
    FNodes.insert(row.id(), QRect(QPoint(left + (width - NodeSize.width()) / 2, top), NodeSize));
    FChartSize = FChartSize.expandedTo(QSize(left + width + kMargin, top + NodeSize.height() + kMargin));
    return width;
}

void TOrgChart::relayout()
{
    FNodes.clear();
    // Starts from the room of one box with margins, 162 by 96, so that even an empty chart has a
    // usable size.
    FChartSize = QSize(2 * kMargin + NodeSize.width(), 2 * kMargin + NodeSize.height());
    if (FDepartments.isOpen()) {
        int left = kMargin;
        for (const Row& root : childrenOf({}))
            left += place(root, left, 0) + kGap;
    }
    updateGeometry();
    update();
}

QSize TOrgChart::sizeHint() const
{
    // When zoomed, the chart adapts to the widget and a fixed hint is enough; otherwise the widget
    // asks for the full chart.
    return FZoom ? QSize(400, 300) : FChartSize;
}

QSize TOrgChart::minimumSizeHint() const
{
    return FZoom ? QSize(200, 150) : FChartSize;
}

double TOrgChart::scale() const
{
    if (!FZoom || FChartSize.isEmpty())
        return 1.0;
    // The tighter direction decides, and the chart is never enlarged. A chart of 800 by 400 in a
    // widget of 400 by 300 gives the smallest of 1, 0.5 and 0.75, which is 0.5.
    return std::min({1.0, double(width()) / FChartSize.width(), double(height()) / FChartSize.height()});
}

QPointF TOrgChart::toChart(QPoint point) const
{
    // Undoes the scaling of the painter: at 0.5, a click at 100 falls on chart position 200.
    return QPointF(point) / scale();
}

QRect TOrgChart::nodeRect(RowId id) const
{
    // An id without a box yields a null rectangle here, which is returned as an empty one.
    const QRect chart = FNodes.value(id);
    const double factor = scale();
    return chart.isNull() ? QRect() : QRect((QRectF(chart.topLeft() * factor, chart.size() * factor)).toRect());
}

RowId TOrgChart::nodeAt(QPoint point) const
{
    const QPointF inChart = toChart(point);
    for (auto node = FNodes.cbegin(); node != FNodes.cend(); ++node) {
        if (QRectF(node.value()).contains(inChart))
            return node.key();
    }
    return kNoRow;
}

void TOrgChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    if (FNodes.isEmpty()) {
        painter.setPen(palette().placeholderText().color());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, tr("No departments yet: Add makes the first"));
        return;
    }
    // From here on, everything is drawn in the chart coordinates of FNodes.
    painter.scale(scale(), scale());
    // Lines from each parent's foot to its children's heads.
    painter.setPen(QPen(palette().mid().color(), 1.5));
    for (auto node = FNodes.cbegin(); node != FNodes.cend(); ++node) {
        const Value parent = FDepartments.row(node.key())["PARENT_ID"];
        const Row above = parent.isNull() ? Row() : FDepartments.find("DEPARTMENT_ID", parent);
        if (!above)
            continue;
        const QRect from = FNodes.value(above.id());
        const QRect to = node.value();
        // The line bends halfway down the gap between levels. A root box ends at 79, so the bend
        // is at 99 and the child's box begins at 120.
        const int middle = from.bottom() + kLevelGap / 2;
        painter.drawPolyline(QPolygon({QPoint(from.center().x(), from.bottom()), QPoint(from.center().x(), middle),
                                       QPoint(to.center().x(), middle), QPoint(to.center().x(), to.top())}));
    }
    // Drawn after the lines, so that the boxes lie on top of them.
    for (auto node = FNodes.cbegin(); node != FNodes.cend(); ++node) {
        const Row row = FDepartments.row(node.key());
        const QRect box = node.value();
        const bool current = node.key() == FDepartments.currentId();
        painter.setPen(QPen(current ? palette().highlight().color() : palette().dark().color(), current ? 2.5 : 1));
        painter.setBrush(palette().toolTipBase());
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
        QRect text = box.adjusted(8, 4, -8, -4);
        if (const QString iconName = DepartmentTypeIcon(row["DEPARTMENT_TYPE"].toInt()); !iconName.isEmpty()) {
            icon(iconName).paint(&painter, QRect(text.left(), text.top() + (text.height() - kIcon) / 2, kIcon, kIcon));
            text.setLeft(text.left() + kIcon + 6);
        }
        painter.setPen(palette().toolTipText().color());
        painter.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, row["DEPARTMENT_NAME"].toString());
    }
}

void TOrgChart::mousePressEvent(QMouseEvent* event)
{
    // Taking the focus makes an open name editor finish, which stores its text; an editor still
    // present after that is removed.
    setFocus();
    if (FEditor)
        FEditor->deleteLater();
    const RowId id = nodeAt(event->position().toPoint());
    guard([&] {
        if (id != kNoRow)
            FDepartments.moveTo(id);
    });
    FDragged = event->button() == Qt::LeftButton ? id : kNoRow;
    FPressedAt = event->position().toPoint();
    FDragging = false;
    QWidget::mousePressEvent(event);
}

void TOrgChart::mouseMoveEvent(QMouseEvent* event)
{
    // A small shake during a click must not count as a drag: 5 across and 3 down is 8 and ignored,
    // 5 and 4 starts one.
    if (FDragged != kNoRow && (event->position().toPoint() - FPressedAt).manhattanLength() > 8) {
        FDragging = true;
        setCursor(Qt::DragMoveCursor);
    }
}

void TOrgChart::mouseReleaseEvent(QMouseEvent* event)
{
    unsetCursor();
    if (FDragging && FDragged != kNoRow) {
        const RowId target = nodeAt(event->position().toPoint());
        // Dropping a box on itself does nothing, not even a refusal. On free room the target is
        // kNoRow, which moveUnder takes as the top level.
        if (target != FDragged)
            guard([&] { moveUnder(FDragged, target); });
    }
    FDragged = kNoRow;
    FDragging = false;
}

bool TOrgChart::canMoveUnder(RowId child, RowId parent) const
{
    if (child == kNoRow)
        return false;
    // Climbs from the new parent towards the root and refuses if it meets the child. If B is below
    // A, moving A under B climbs from B to A and is refused; otherwise the two would form a ring
    // that no root leads to, and neither would be drawn.
    for (RowId above = parent; above != kNoRow;) {
        if (above == child)
            return false;
        const Value next = FDepartments.row(above)["PARENT_ID"];
        above = next.isNull() ? kNoRow : FDepartments.find("DEPARTMENT_ID", next).id();
    }
    return true;
}

bool TOrgChart::moveUnder(RowId child, RowId parent)
{
    if (!canMoveUnder(child, parent)) {
        emit moveRefused();
        return false;
    }
    const Value parentKey = parent == kNoRow ? Value() : FDepartments.row(parent)["DEPARTMENT_ID"];
    // The moved department goes last: siblings with orders 0, 1 and 4 give it 5, and no siblings
    // give it 0. Dropped on its present parent, it is counted among the siblings and moves to the
    // end.
    int order = 0;
    for (const Row& sibling : childrenOf(parentKey))
        order = std::max(order, sibling["DEPARTMENT_ORDER"].toInt() + 1);
    FDepartments.update(child, {{"PARENT_ID", parentKey}, {"DEPARTMENT_ORDER", order}});
    return true;
}

void TOrgChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (nodeAt(event->position().toPoint()) != kNoRow)
        editName();
}

void TOrgChart::editName()
{
    const RowId id = FDepartments.currentId();
    if (id == kNoRow || FDepartments.isReadOnly())
        return;
    auto* editor = new QLineEdit(FDepartments.row(id)["DEPARTMENT_NAME"].toString(), this);
    editor->setObjectName("edDepartmentName");
    // nodeRect gives widget coordinates, so the editor sits on its box when zoomed too. At full
    // size it is 64 - 36 = 28 high.
    editor->setGeometry(nodeRect(id).adjusted(4, 18, -4, -18));
    editor->selectAll();
    editor->show();
    editor->setFocus();
    FEditor = editor;
    connect(editor, &QLineEdit::editingFinished, this, [this, editor, id] {
        // The signal can come again, for instance when the editor loses the focus after Enter.
        // FEditor is cleared before the update, so a second call ends here and the name is stored
        // once.
        if (FEditor != editor)
            return;
        FEditor = nullptr;
        const QString name = editor->text().trimmed();
        editor->deleteLater();
        // A blank name is dropped and the old one stays. The id was captured when editing began,
        // so the name reaches that row even if another has become current.
        if (!name.isEmpty())
            guard([&] { FDepartments.update(id, {{"DEPARTMENT_NAME", name}}); });
    });
}

void TOrgChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Without zoom the scale is 1 at any size, so only the zoomed chart needs drawing afresh.
    if (FZoom)
        update();
}

} // namespace quenley
