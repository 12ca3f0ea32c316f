/*
 * Paints a document's tiles in a scroll area and carries input to the office and its notices back.
 * Three measures meet here: the office's twips, the pixels of the scaled document that the tile
 * cache converts them to, and viewport positions, which differ from those pixels by the scroll
 * offset except in the frozen rows and columns. Notices arrive in receive(), which updates the
 * state that paintEvent() draws from. A new zoom, pixel ratio or document size goes through
 * measureDocument(), which sets the scroll bars' ranges before viewChanged() announces what is in
 * view.
 */
#include "platform/office/view/office_canvas.h"

#include "platform/office/view/office_session.h"
#include "platform/widgets/theme/theme.h"

#include <QApplication>
#include <QJsonDocument>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#define LOK_USE_UNSTABLE_API
#include <LibreOfficeKit/LibreOfficeKitEnums.h>

namespace quenley {

namespace {

// Also the margin kept beyond the end of a revealed stretch and beside a page zoomed to the width.
constexpr int kScrollStep = 20;
constexpr int kZoomStep = 10;
constexpr int kHandleSize = 7;
constexpr int kSelectionAlpha = 60;

Qt::CursorShape cursorNamed(const QByteArray& name)
{
    static const QHash<QByteArray, Qt::CursorShape> shapes{
        {"text", Qt::IBeamCursor},          {"pointer", Qt::PointingHandCursor}, {"move", Qt::SizeAllCursor},
        {"crosshair", Qt::CrossCursor},     {"col-resize", Qt::SplitHCursor},    {"row-resize", Qt::SplitVCursor},
        {"e-resize", Qt::SizeHorCursor},    {"w-resize", Qt::SizeHorCursor},     {"n-resize", Qt::SizeVerCursor},
        {"s-resize", Qt::SizeVerCursor},    {"nw-resize", Qt::SizeFDiagCursor},  {"se-resize", Qt::SizeFDiagCursor},
        {"ne-resize", Qt::SizeBDiagCursor}, {"sw-resize", Qt::SizeBDiagCursor}};
    return shapes.value(name, Qt::ArrowCursor);
}

void paintHandles(QPainter& painter, const QRect& frame)
{
    painter.setPen(themeColor(Tone::Accent));
    painter.drawRect(frame);
    for (const int x : {frame.left(), frame.center().x(), frame.right()}) {
        for (const int y : {frame.top(), frame.center().y(), frame.bottom()}) {
            if (QPoint(x, y) != frame.center())
                painter.fillRect(x - kHandleSize / 2, y - kHandleSize / 2, kHandleSize, kHandleSize,
                                 painter.pen().color());
        }
    }
}

/// Scrolls as little as brings a stretch of the document into the part of the viewport that moves.
void revealStretch(QScrollBar& bar, int start, int end, int frozen, int viewportLength)
{
    // The frozen part never scrolls, so a stretch that begins in it is in view already.
    if (start < frozen)
        return;
    // In a viewport of 500 with 100 frozen, a stretch from 600 to 620 moves a bar at 0 to 620 + 20
    // - 500 = 140, and a bar at 700 back to 600 - 100 = 500. The start wins over the end, so a
    // stretch too long for the viewport shows its beginning.
    const int wanted = std::min(std::max(bar.value(), end + kScrollStep - viewportLength), start - frozen);
    bar.setValue(wanted);
}

} // namespace

OfficeCanvas::OfficeCanvas(OfficeSession& session, QWidget* parent)
    : QAbstractScrollArea(parent), m_session(session), m_tiles(session), m_caretShown(!session.isWorkbook())
{
    setObjectName("document");
    setProperty(kPaperProperty, true);
    setFrameShape(NoFrame);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    m_tiles.setScale(m_zoom, devicePixelRatio());
    connect(&session, &OfficeSession::notified, this,
            [this](int type, const QByteArray& payload) { receive(type, payload); });
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_caretLit = !m_caretLit;
        viewport()->update(toViewport(m_caret).adjusted(-2, -2, 3, 2));
    });
    // The scroll bars get their ranges in resizeEvent(), once the viewport has a size.
    m_documentTwips = m_session.call("size").toSize();
}

void OfficeCanvas::setZoom(int percent)
{
    percent = std::clamp(percent, kLeastZoom, kMostZoom);
    if (percent == m_zoom)
        return;
    // Taken at the old zoom but set only after reloadTiles() has given the bar its new range,
    // which would otherwise cut it off: 1200 at 100 percent becomes 1800 at 150.
    const int top = verticalScrollBar()->value() * qint64(percent) / m_zoom;
    m_zoom = percent;
    reloadTiles();
    verticalScrollBar()->setValue(top);
    emit zoomChanged(m_zoom);
}

void OfficeCanvas::zoomToWidth()
{
    // The page's width at the present zoom: 800 pixels at 100 percent in a viewport of 1020 give
    // 100 * 1000 / 800 = 125 percent. An empty document counts as one pixel wide, against a
    // division by zero.
    const int width = m_tiles.toPixels({QPoint(), m_documentTwips}).width();
    setZoom(m_zoom * (viewport()->width() - kScrollStep) / std::max(width, 1));
}

QRect OfficeCanvas::toViewport(const QRect& twips) const
{
    // Each axis is decided by itself: a cell in a frozen row still moves sideways with its column.
    const QRect pixels = m_tiles.toPixels(twips);
    return pixels.translated(pixels.x() < m_frozen.width() ? 0 : -scrollOffset().x(),
                             pixels.y() < m_frozen.height() ? 0 : -scrollOffset().y());
}

QRect OfficeCanvas::cursorRect() const
{
    return toViewport(m_caretShown ? m_caret : m_cell);
}

QPoint OfficeCanvas::popupPosition() const
{
    return viewport()->mapToGlobal(m_lastClick.value_or(cursorRect().bottomLeft()));
}

void OfficeCanvas::viewChanged()
{
    m_tiles.announce({QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size()});
    viewport()->update();
}

void OfficeCanvas::receive(int type, const QByteArray& payload)
{
    switch (type) {
    case LOK_CALLBACK_INVALIDATE_TILES:
        // A payload that gives no rectangle stands for the whole document.
        if (const QRect area = parseRectangle(payload); area.isNull())
            m_tiles.clear();
        else
            m_tiles.invalidate(area);
        break;
    case LOK_CALLBACK_INVALIDATE_VISIBLE_CURSOR:
        moveCaret(payload);
        break;
    case LOK_CALLBACK_CURSOR_VISIBLE:
        m_caretShown = payload == "true";
        break;
    case LOK_CALLBACK_TEXT_SELECTION:
        m_selection.clear();
        for (const QByteArray& part : payload.split(';'))
            m_selection << parseRectangle(part);
        // Parts that gave no rectangle are dropped, so an empty list means that nothing is
        // selected.
        m_selection.removeAll(QRect());
        break;
    case LOK_CALLBACK_GRAPHIC_SELECTION:
        m_picture = parseRectangle(payload);
        break;
    case LOK_CALLBACK_DOCUMENT_SIZE_CHANGED:
        measureDocument();
        break;
    case LOK_CALLBACK_MOUSE_POINTER:
        viewport()->setCursor(cursorNamed(payload));
        return;
    default:
        return;
    }
    viewport()->update();
}

// Runs once for each pane that is not empty, with the painter already clipped and moved by the
// pane's offset. Positions are therefore pixels of the document, and toViewport() here would take
// the offset off twice.
void OfficeCanvas::paintOverlay(QPainter& painter)
{
    QColor wash = themeColor(Tone::Accent);
    wash.setAlpha(kSelectionAlpha);
    for (const QRect& part : m_selection)
        painter.fillRect(m_tiles.toPixels(part), wash);
    if (!m_picture.isNull()) {
        paintHandles(painter, m_tiles.toPixels(m_picture));
    } else if (m_caretShown && m_caretLit && hasFocus()) {
        const QRect caret = m_tiles.toPixels(m_caret);
        painter.fillRect(caret.x(), caret.y(), 1, caret.height(), Qt::black);
    }
}

void OfficeCanvas::setFrozenSize(const QSize& size)
{
    // What is frozen must leave room to scroll in.
    const QSize fitting(size.width() < viewport()->width() ? size.width() : 0,
                        size.height() < viewport()->height() ? size.height() : 0);
    // Each axis is judged alone: in a viewport of 800 by 600 a frozen size of 900 by 100 becomes 0
    // by 100.
    if (std::exchange(m_frozen, fitting) != fitting)
        viewport()->update();
}

/// Pages narrower than the viewport stand in its middle.
QPoint OfficeCanvas::scrollOffset() const
{
    // A page of 800 pixels in a viewport of 1000 leaves 200 spare, so the offset is -100 and the
    // page begins at 100.
    const int spare = viewport()->width() - m_tiles.toPixels({QPoint(), m_documentTwips}).width();
    const bool centred = spare > 0 && !m_session.isWorkbook();
    return {centred ? -spare / 2 : horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QPoint OfficeCanvas::toDocument(const QPoint& position) const
{
    // A negative position, from a drag beyond the left or top edge, counts as scrolled, or the
    // drag would end in the frozen part and never scroll back. With 100 frozen and 300 scrolled,
    // 50 stays 50, 150 becomes 450 and -10 becomes 290.
    const auto moves = [](int at, int frozen) { return at >= frozen || at < 0; };
    return position + QPoint(moves(position.x(), m_frozen.width()) ? scrollOffset().x() : 0,
                             moves(position.y(), m_frozen.height()) ? scrollOffset().y() : 0);
}

void OfficeCanvas::reveal(const QRect& twips)
{
    if (!isVisible())
        return;
    // The caret can be reported beyond the size known so far. The size grows first, since a scroll
    // bar takes no value outside its range.
    if (!QRect(QPoint(), m_documentTwips).contains(twips.bottomRight())) {
        m_documentTwips = m_documentTwips.expandedTo({twips.right(), twips.bottom()});
        updateScrollBars();
    }
    const QRect pixels = m_tiles.toPixels(twips);
    revealStretch(*horizontalScrollBar(), pixels.left(), pixels.right(), m_frozen.width(), viewport()->width());
    revealStretch(*verticalScrollBar(), pixels.top(), pixels.bottom(), m_frozen.height(), viewport()->height());
}

void OfficeCanvas::reloadTiles()
{
    // The scale comes first, as measureDocument() converts the size with it.
    m_tiles.setScale(m_zoom, devicePixelRatio());
    measureDocument();
}

void OfficeCanvas::paintEvent(QPaintEvent*)
{
    // A move to a screen with another pixel ratio is noticed here, before anything is painted at
    // the old scale.
    if (m_tiles.devicePixelRatio() != devicePixelRatio())
        reloadTiles();
    QPainter painter(viewport());
    const QRect all = viewport()->rect();
    painter.fillRect(all, m_session.isWorkbook() ? QColor(Qt::white) : themeColor(Tone::Header));
    const QPoint offset = scrollOffset();
    const int x = m_frozen.width();
    const int y = m_frozen.height();
    // The main pane scrolls both ways, the frozen rows only sideways, the frozen columns only up
    // and down, and the corner not at all. With nothing frozen the last three are empty and
    // paintPane() skips them.
    paintPane(painter, all.adjusted(x, y, 0, 0), offset);
    paintPane(painter, {x, 0, all.width() - x, y}, {offset.x(), 0});
    paintPane(painter, {0, y, x, all.height() - y}, {0, offset.y()});
    paintPane(painter, {0, 0, x, y}, {0, 0});
    painter.setPen(Qt::darkGray);
    painter.drawLine(x - 1, 0, x - 1, all.bottom());
    painter.drawLine(0, y - 1, all.right(), y - 1);
}

void OfficeCanvas::paintPane(QPainter& painter, const QRect& pane, const QPoint& offset)
{
    if (pane.isEmpty())
        return;
    painter.save();
    // The clip is set before the painter is moved, because the pane is given in the viewport's
    // coordinates.
    painter.setClipRect(pane);
    painter.translate(-offset);
    m_tiles.paint(painter, pane.translated(offset));
    paintOverlay(painter);
    painter.restore();
}

void OfficeCanvas::resizeEvent(QResizeEvent*)
{
    updateScrollBars();
    viewChanged();
}

void OfficeCanvas::scrollContentsBy(int, int)
{
    viewChanged();
}

bool OfficeCanvas::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        forwardMouse(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::ContextMenu: // The office answers the right button with a menu of its own.
        return true;
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void OfficeCanvas::forwardMouse(const QMouseEvent& event)
{
    const QPoint pixel = toDocument(event.pos());
    // A point left of or above the document, such as the margin beside a centred page, counts as
    // its edge.
    const QPoint position = m_tiles.toTwips(QPoint(std::max(pixel.x(), 0), std::max(pixel.y(), 0)));
    if (event.type() == QEvent::MouseButtonPress)
        m_lastClick = event.pos();
    m_session.sendMouse(OfficeSession::kDocument, event, position);
    // Dragging out of the viewport scrolls after the mouse, so that a selection can go on past the
    // edge.
    if ((event.buttons() & Qt::LeftButton) && !viewport()->rect().contains(event.pos()))
        reveal({position, position});
}

void OfficeCanvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        QAbstractScrollArea::wheelEvent(event);
    else if (event->angleDelta().y() != 0)
        setZoom(m_zoom + (event->angleDelta().y() > 0 ? kZoomStep : -kZoomStep));
}

void OfficeCanvas::keyPressEvent(QKeyEvent* event)
{
    m_lastClick.reset();
    // A key that the session does not take stays unaccepted, and Qt passes it on to the parent
    // widget.
    event->setAccepted(m_session.sendKey(OfficeSession::kDocument, *event));
}

void OfficeCanvas::inputMethodEvent(QInputMethodEvent* event)
{
    m_session.sendText(OfficeSession::kDocument, *event);
}

QVariant OfficeCanvas::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return cursorRect().translated(viewport()->pos());
    return QAbstractScrollArea::inputMethodQuery(query);
}

void OfficeCanvas::measureDocument()
{
    m_documentTwips = m_session.call("size").toSize();
    updateScrollBars();
    viewChanged();
}

void OfficeCanvas::updateScrollBars()
{
    QSize overflow = m_tiles.toPixels({QPoint(), m_documentTwips}).size() - viewport()->size();
    // A sheet has no end in sight: the office makes it larger as its edge comes into view.
    if (m_session.isWorkbook())
        overflow = overflow.expandedTo({0, 0}) + viewport()->size() / 2;
    const auto fit = [](QScrollBar& bar, int range, int page) {
        bar.setRange(0, std::max(range, 0));
        bar.setPageStep(page);
        bar.setSingleStep(kScrollStep);
    };
    fit(*horizontalScrollBar(), overflow.width(), viewport()->width());
    fit(*verticalScrollBar(), overflow.height(), viewport()->height());
}

void OfficeCanvas::moveCaret(const QByteArray& payload)
{
    // The payload is either a JSON object with the rectangle in it or the bare rectangle, which
    // does not parse as an object and leaves this empty.
    const QByteArray described = QJsonDocument::fromJson(payload)["rectangle"].toString().toUtf8();
    const QRect caret = parseRectangle(described.isEmpty() ? payload : described);
    // Only a caret that moved is revealed: a repeated report must not pull back a user who has
    // scrolled away.
    if (std::exchange(m_caret, caret) != caret)
        reveal(caret);
    // Each report lights the caret and restarts the timer, so it stays lit while the user types.
    // The flash time covers on and off together, hence the half; at zero or less the timer is not
    // started.
    m_caretLit = true;
    if (QApplication::cursorFlashTime() > 0)
        m_blink.start(QApplication::cursorFlashTime() / 2);
}

} // namespace quenley
