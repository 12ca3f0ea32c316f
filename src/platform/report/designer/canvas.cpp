/*
 * Draws the bands of a report page as captioned strips and turns mouse, keyboard and drops into
 * edits of the draft. The draft holds the report; rebuild() derives m_strips from it, and hit
 * tests, snapping and painting read positions through those strips, in millimetres. A press fixes
 * m_grip and the start point, moves update the end point, and the release hands the rectangles of
 * draggedRects() to the edit functions; the dashed preview shows the same rectangles. The strips
 * must match the draft before any of this runs, which is why Draft::changed leads to rebuild().
 */
#include "platform/report/designer/canvas.h"

#include "platform/report/designer/sketch.h"
#include "platform/report/document/painting.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"

#include <QMimeData>
#include <QMouseEvent>

namespace quenley::report {
namespace {

constexpr int marginPixels = 16;
constexpr int captionPixels = 20;
constexpr int gripPixels = 4;
/// Millimetres. An edge nearer than this to another's sticks to it.
constexpr double gridStep = 1;

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        return Qt::SizeFDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return edges & (Qt::TopEdge | Qt::BottomEdge) ? Qt::SizeBDiagCursor : Qt::SizeHorCursor;
    return edges ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

} // namespace

Canvas::Canvas(Draft& draft, QWidget* parent) : QWidget(parent), m_draft(draft)
{
    setObjectName("Canvas");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    connect(&draft, &Draft::changed, this, guarded([this] { rebuild(); }));
    // A new selection on the same page changes only the highlighting; one on another page needs
    // other strips.
    connect(&draft, &Draft::selectionChanged, this,
            guarded([this] { m_page == m_draft.sheet() ? update() : rebuild(); }));
    rebuild();
}

void Canvas::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.4, 4.0);
    rebuild();
}

void Canvas::rebuild()
{
    m_page = m_draft.sheet();
    m_strips.clear();
    const Node& page = m_draft.at(m_page);
    const PageSetup setup = PageSetup::of(page);
    double y = 0;
    // A sheet of another kind than page gets no strips, and paintEvent() then shows the hint
    // instead.
    for (int index = 0; index < page.children.size() && page.kind == "page"; ++index) {
        const Node& band = page.children[index];
        // At 96 dots per inch and zoom 1 a millimetre is about 3.78 pixels, so the 20 pixels of
        // the caption take up about 5.3 mm.
        y += captionPixels / scale();
        const Block sketch = sketchBand(m_draft.report(), band);
        // One strip for each child, in order and without gaps: rectOf() and place() use the band's
        // index in the page as the index in m_strips.
        m_strips.push_back({m_page + Path{index}, {0, y, setup.widthOf(band.kind), sketch.height}, sketch});
        y += sketch.height;
    }
    setMinimumSize(toPixels({0, 0, setup.printArea().width(), y + 20}).size().toSize() + QSize(2, 2) * marginPixels);
    update();
}

double Canvas::scale() const
{
    return m_zoom * logicalDpiY() / kMillimetresPerInch;
}

QPointF Canvas::toPlace(const QPointF& pixel) const
{
    return (pixel - QPointF(marginPixels, marginPixels)) / scale();
}

QRectF Canvas::toPixels(const QRectF& area) const
{
    return {area.topLeft() * scale() + QPointF(marginPixels, marginPixels), area.size() * scale()};
}

QRect Canvas::areaOf(const Path& path) const
{
    return toPixels(rectOf(path)).toRect();
}

/// A caption counts to its band, and what is below the last band to that.
const Canvas::Strip* Canvas::stripAt(double y) const
{
    // The strips run downwards, so the first whose bottom isn't above y is the right one. With
    // bottoms at 25 and 50, a y of 30 gives the second.
    const auto found = std::ranges::find_if(m_strips, [y](const Strip& strip) { return y <= strip.area.bottom(); });
    return m_strips.empty() ? nullptr : found == m_strips.end() ? &m_strips.back() : &*found;
}

QRectF Canvas::rectOf(const Path& path) const
{
    // The path must lie on the page on show, with the band's index as its second step; at() throws
    // if there is no such strip.
    const QRectF band = m_strips.at(path.at(1)).area;
    return path.size() == 2 ? band : m_draft.propertiesAt(path).rect().translated(band.topLeft());
}

QList<Path> Canvas::objects() const
{
    QList<Path> paths;
    for (const Strip& strip : m_strips) {
        for (int index = 0; index < m_draft.at(strip.band).children.size(); ++index) {
            if (m_draft.at(strip.band).children[index].kind != "when")
                paths << strip.band + Path{index};
        }
    }
    return paths;
}

QList<Path> Canvas::selectedObjects() const
{
    return m_draft.kindAt(m_draft.current()).role == Role::Object ? m_draft.selection() : QList<Path>();
}

// Tries the narrowest target first: edges of selected objects, then objects, then the lower edges
// of bands, then the band itself. Edges must come before objects, because the inside of an object
// covers part of the reach of its edges.
Canvas::Grip Canvas::gripAt(const QPointF& place) const
{
    const double reach = gripPixels / scale();
    for (const Path& path : selectedObjects()) {
        const QRectF rect = rectOf(path);
        Qt::Edges edges;
        for (const auto& [edge, distance] : {std::pair{Qt::LeftEdge, place.x() - rect.left()},
                                             {Qt::RightEdge, place.x() - rect.right()},
                                             {Qt::TopEdge, place.y() - rect.top()},
                                             {Qt::BottomEdge, place.y() - rect.bottom()}})
            edges.setFlag(edge, std::abs(distance) < reach);
        // The distances are to endless lines. For an object from 10 to 50 across and 10 to 20
        // down, (10.5, 40) is near the left line but outside the grown rectangle, so it doesn't
        // count.
        if (edges && rect.adjusted(-reach, -reach, reach, reach).contains(place))
            return {Grip::ObjectEdges, path, edges};
    }
    const QList<Path> all = objects();
    for (const Path& path : all | std::views::reverse) {
        if (rectOf(path).contains(place))
            return {Grip::Objects, path};
    }
    for (const Strip& strip : m_strips) {
        if (std::abs(place.y() - strip.area.bottom()) < reach)
            return {Grip::BandEdge, strip.band, Qt::BottomEdge};
    }
    // Below the last band stripAt() still gives that band, but a press there means the page.
    const Strip* strip = stripAt(place.y());
    return {Grip::Band, strip && place.y() <= strip->area.bottom() ? strip->band : m_page};
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    m_dragStart = m_dragEnd = toPlace(event->position());
    m_grip = gripAt(m_dragStart);
    QList<Path> selection = m_grip.path.size() > 2 ? selectedObjects() : QList<Path>();
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        // With A and B selected, a press on B leaves A, and one on C gives all three.
        if (!selection.removeOne(m_grip.path))
            selection << m_grip.path;
    } else if (!selection.contains(m_grip.path)) {
        // Skipped for an object that is already selected, so a group survives the press and can be
        // dragged as one.
        selection = {m_grip.path};
    }
    m_draft.select(selection);
    if (event->button() != Qt::LeftButton)
        m_grip = {};
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grip.what == Grip::Nothing)
        return setCursor(cursorFor(gripAt(toPlace(event->position())).edges));
    m_dragEnd = toPlace(event->position());
    m_snaps = !(event->modifiers() & Qt::AltModifier);
    // Once set it stays set, even if the mouse returns to the start. 3 pixels right and 2 down
    // make 5, which is past the limit of 4.
    m_dragging |= (m_dragEnd - m_dragStart).manhattanLength() * scale() > gripPixels;
    update();
}

void Canvas::mouseReleaseEvent(QMouseEvent*)
{
    // finishDrag() and what it calls still read m_grip, so the grip is let go only afterwards.
    if (std::exchange(m_dragging, false))
        guard([this] { finishDrag(); });
    m_grip = {};
    update();
}

void Canvas::mouseDoubleClickEvent(QMouseEvent*)
{
    if (!selectedObjects().isEmpty())
        emit activated();
}

double Canvas::snapped(double value, Qt::Orientation along) const
{
    if (!m_snaps)
        return value;
    const Strip* strip = stripAt(value);
    // Heights are rounded from the top of the band, since objects are placed relative to it.
    const double origin = along == Qt::Vertical && strip ? strip->area.top() : 0;
    std::optional<double> nearest;
    for (const Path& path : objects()) {
        const QRectF rect = rectOf(path);
        for (const double edge :
             along == Qt::Horizontal ? std::array{rect.left(), rect.right()} : std::array{rect.top(), rect.bottom()}) {
            // Starts from the limit of 1 mm, then keeps the closest. Across the page, an edge at
            // 10.3 turns the value 10.9 into 10.3; with no edge near it becomes 11.
            if (std::abs(edge - value) < (nearest ? std::abs(*nearest - value) : gridStep))
                nearest = edge;
        }
    }
    return nearest.value_or(origin + std::round((value - origin) / gridStep) * gridStep);
}

QList<QRectF> Canvas::draggedRects() const
{
    if (m_grip.what == Grip::Band)
        return {QRectF(m_dragStart, m_dragEnd).normalized()};

    const QRectF held = rectOf(m_grip.path);
    const QPointF pull = m_dragEnd - m_dragStart;
    // Snaps one edge of what is held and gives the distance, which then moves the entire
    // selection, so objects keep their spacing. A left edge at 12.4 pulled by 3.3 comes to 15.7,
    // snaps to 16 and gives 3.6.
    const auto shift = [this](double edge, double by, Qt::Orientation along) {
        return snapped(edge + by, along) - edge;
    };
    const double dx = shift(m_grip.edges & Qt::RightEdge ? held.right() : held.left(), pull.x(), Qt::Horizontal);
    const double dy = shift(m_grip.edges & Qt::BottomEdge ? held.bottom() : held.top(), pull.y(), Qt::Vertical);
    const auto moves = [this](Qt::Edge edge) { return m_grip.what == Grip::Objects || m_grip.edges.testFlag(edge); };

    QList<QRectF> rects;
    for (const Path& path : m_grip.what == Grip::BandEdge ? QList<Path>{m_grip.path} : selectedObjects()) {
        QRectF rect = rectOf(path).adjusted(dx * moves(Qt::LeftEdge), dy * moves(Qt::TopEdge),
                                            dx * moves(Qt::RightEdge), dy * moves(Qt::BottomEdge));
        // A band may shrink to no height, an object to no less than 1 mm either way.
        rect.setSize(rect.size().expandedTo({gridStep, m_grip.what == Grip::BandEdge ? 0 : gridStep}));
        rects << rect;
    }
    return rects;
}

void Canvas::finishDrag()
{
    const QList<QRectF> rects = draggedRects();
    if (m_grip.what == Grip::BandEdge)
        return resizeBand(m_draft, m_grip.path, rects.first().height());
    if (m_grip.what != Grip::Band)
        return place(selectedObjects(), rects);
    // The drag began on a band or the page: its frame selects the objects it touches or, with
    // none, what was pressed.
    QList<Path> caught = objects();
    caught.removeIf([&](const Path& path) { return !rectOf(path).intersects(rects.first()); });
    m_draft.select(caught.isEmpty() ? QList<Path>{m_grip.path} : caught);
}

/// Only dragging takes an object to another band.
void Canvas::place(const QList<Path>& paths, const QList<QRectF>& rects, const QString& series)
{
    QList<Placement> placements;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // For a drag the top edge decides, with half a millimetre to spare: if a band ends at 25,
        // an object let go at 24.6 goes to the next one, if there is one.
        const Strip& strip =
            m_grip.what == Grip::Objects ? *stripAt(rects[i].top() + 0.5) : m_strips.at(paths[i].at(1));
        placements.append({paths[i], strip.band, rects[i].translated(-strip.area.topLeft())});
    }
    if (!placements.isEmpty())
        placeObjects(m_draft, placements, series);
}

/// The arrows move the selected objects, and with Shift size them.
void Canvas::keyPressEvent(QKeyEvent* event)
{
    static const QHash<int, QPointF> arrows{
        {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    if (!arrows.contains(event->key()) || selectedObjects().isEmpty())
        return QWidget::keyPressEvent(event);
    const QPointF step = arrows[event->key()] * (event->modifiers() & Qt::AltModifier ? 0.1 : gridStep);
    QList<QRectF> rects;
    for (const Path& path : selectedObjects()) {
        const QRectF rect = rectOf(path);
        const QSizeF resized = (rect.size() + QSizeF(step.x(), step.y())).expandedTo({gridStep, gridStep});
        rects << (event->modifiers() & Qt::ShiftModifier ? QRectF(rect.topLeft(), resized) : rect.translated(step));
    }
    guard([&] { place(selectedObjects(), rects, "arrows"); });
}

void Canvas::dragEnterEvent(QDragEnterEvent* event)
{
    // dropEvent() dereferences stripAt(), which is null without strips, so a page without bands
    // must refuse here.
    event->setAccepted(event->mimeData()->hasText() && !m_strips.empty());
}

void Canvas::dropEvent(QDropEvent* event)
{
    const QPointF place = toPlace(event->position());
    const Strip& strip = *stripAt(place.y());
    // In a band lower than 10 mm the object goes to the top; in others the snapped height counts
    // from the band's corner.
    const QPointF inBand(snapped(place.x(), Qt::Horizontal),
                         strip.area.height() < 10 ? 0 : snapped(place.y(), Qt::Vertical) - strip.area.top());
    // Comes after the last use of strip, as a new selection can lead to rebuild(), and before
    // dropped(), whose receiver relies on the band being selected.
    m_draft.select({strip.band});
    event->acceptProposedAction();
    emit dropped(event->mimeData()->text(), inBand);
}

void Canvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), mixColors(themeColor(Tone::Window), themeColor(Tone::Muted), 0.2));
    if (m_strips.empty()) {
        painter.setPen(themeColor(Tone::Muted));
        painter.drawText(rect(), Qt::AlignCenter, tr("This page is empty. Add a band from the Insert tab."));
    }
    for (const Strip& strip : m_strips) {
        if (toPixels(strip.area).adjusted(0, -captionPixels, 0, 1).intersects(event->rect()))
            paintStrip(painter, strip);
    }
    paintSelection(painter);
}

void Canvas::paintStrip(QPainter& painter, const Strip& strip) const
{
    const QRectF area = toPixels(strip.area);
    const QRectF caption(area.left(), area.top() - captionPixels, area.width(), captionPixels);
    const Node& band = m_draft.at(strip.band);
    const bool selected = m_draft.current() == strip.band;
    painter.fillRect(caption, themeColor(selected              ? Tone::Accent
                                         : band.kind == "data" ? Tone::Selection
                                                               : Tone::Header));
    painter.setPen(themeColor(selected ? Tone::OnAccent : Tone::Text));
    painter.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter, describeBand(band));
    painter.setPen(themeColor(selected ? Tone::OnAccent : Tone::Muted));
    painter.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight, band.name());
    painter.fillRect(area, Qt::white);

    painter.save();
    painter.setRenderHints(kSmoothPainting);
    painter.translate(area.topLeft());
    // The sketch is painted in dots, so this brings kDotsPerMillimetre of them to scale() pixels.
    // restore() ends it before the outlines, which toPixels() has already scaled.
    painter.scale(scale() / kDotsPerMillimetre, scale() / kDotsPerMillimetre);
    paintBlock(painter, strip.sketch);
    painter.restore();

    painter.setPen(QPen(QColor(150, 160, 175), 0, Qt::DotLine));
    for (const Item& item : strip.sketch.items)
        painter.drawRect(toPixels(item.rect.translated(strip.area.topLeft())));
    painter.setPen(themeColor(Tone::Border));
    painter.drawRect(area.united(caption));
}

void Canvas::paintSelection(QPainter& painter) const
{
    const QColor accent = themeColor(Tone::Accent);
    painter.setPen(accent);
    for (const Path& path : selectedObjects()) {
        const QRectF rect = toPixels(rectOf(path));
        painter.drawRect(rect);
        for (const double x : {rect.left(), rect.center().x(), rect.right()}) {
            for (const double y : {rect.top(), rect.bottom()})
                painter.fillRect(QRectF(x - 2.5, y - 2.5, 6, 6), accent);
        }
    }
    painter.setPen(QPen(accent, 1, Qt::DashLine));
    painter.setBrush(QColor(accent.red(), accent.green(), accent.blue(), 40));
    for (const QRectF& rect : m_dragging ? draggedRects() : QList<QRectF>())
        painter.drawRect(toPixels(rect));
}

} // namespace quenley::report
