/*
 * Lays the pages of a document out in one column and paints those in sight. A change of zoom, fit,
 * turn or size goes through layOut(), which rebuilds the page rectangles, drops the rendered
 * images and sets the scroll bars; a scroll just repaints and emits moved(). Painting and
 * selecting share transformOf(), which leads from a page's points to the viewport, and back when
 * inverted. Rectangles are kept in scroll coordinates, so viewportRect() and pageAt() add or
 * subtract the bars' values.
 */
#include "platform/office/view/pdf_view.h"

#include "platform/system/error.h"
#include "platform/widgets/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace quenley {

namespace {

constexpr int kGap = 12;
constexpr int kLeastZoom = 10;
constexpr int kMostZoom = 500;
constexpr int kWheelZoomStep = 10;
constexpr int kScrollStep = 24;
constexpr int kCachedPages = 8;
constexpr int kLongestImageSide = 6000;
constexpr double kPointsPerInch = 72;

} // namespace

PdfView::PdfView(const QByteArray& pdf, QWidget* parent)
    : QAbstractScrollArea(parent), m_content(pdf), m_document(openPdf(pdf)), m_images(kCachedPages)
{
    // Content that did not load shows up as a document without pages. The rest of the class counts
    // on at least one: pageAt() ends at pageCount() - 1, and the history starts with page 0.
    if (pageCount() == 0)
        throw Error(tr("The document cannot be opened: it is damaged, protected by a password, or not a PDF file."));
    setFrameShape(NoFrame);
    setProperty(kPaperProperty, true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTool(Tool::Select);
    layOut();
}

PdfView::~PdfView() = default;

int PdfView::pageCount() const
{
    return m_document->pageCount();
}

int PdfView::currentPage() const
{
    const QScrollBar& bar = *verticalScrollBar();
    // A short last page may never reach the top, so the end of the scroll range counts as that
    // page. Elsewhere the point 24 pixels below the top decides; goToPage() puts a page 12 pixels
    // below the top, so that page is found.
    return bar.value() > 0 && bar.value() == bar.maximum() ? pageCount() - 1 : pageAt(2 * kGap);
}

void PdfView::goToPage(int page)
{
    // The present entry and all after it give way to the page really in view and the target. With
    // {0} at index 0, page 3 in view and a call for 7, the list becomes {3, 7} and the step leads
    // to index 1.
    m_history.resize(m_historyIndex);
    m_history << currentPage() << std::clamp(page, 0, pageCount() - 1);
    stepHistory(1);
}

bool PdfView::canStepHistory(int step) const
{
    return m_historyIndex + step >= 0 && m_historyIndex + step < m_history.size();
}

void PdfView::stepHistory(int step)
{
    if (!canStepHistory(step))
        return;
    m_historyIndex += step;
    verticalScrollBar()->setValue(m_pages[m_history[m_historyIndex]].top() - kGap);
}

void PdfView::setZoom(int percent)
{
    m_zoom = percent;
    setFit(Fit::None);
}

void PdfView::setFit(Fit fit)
{
    m_fit = fit;
    layOut();
}

void PdfView::rotate(int quarterTurnsClockwise)
{
    // The mask keeps the value within 0 to 3 for negative turns too: from 0, a turn of -1 gives 3.
    m_turns = (m_turns + quarterTurnsClockwise) & 3;
    layOut();
}

void PdfView::setTool(Tool tool)
{
    m_tool = tool;
    viewport()->setCursor(tool == Tool::Hand ? Qt::OpenHandCursor : Qt::IBeamCursor);
}

void PdfView::selectAll()
{
    for (int page = 0; page < pageCount(); ++page)
        m_selections[page] = m_document->allText(page);
    viewport()->update();
}

QString PdfView::selectedText() const
{
    QStringList texts;
    for (const auto& selection : m_selections)
        texts << selection.text;
    return texts.join('\n');
}

void PdfView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), themeColor(Tone::Border));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor wash = themeColor(Tone::Accent);
    wash.setAlphaF(0.25F);
    for (int page = pageAt(0); page <= pageAt(viewport()->height()); ++page) {
        const QRectF paper(QPointF(), m_document->pagePointSize(page));
        if (!m_images.contains(page)) {
            // Images are rendered unturned, because the painter's transform turns them; after an
            // odd number of turns the page's rectangle is therefore swapped back.
            QSize pixels =
                (m_turns % 2 ? m_pages[page].size().transposed() : m_pages[page].size()) * devicePixelRatio();
            // Caps the longer side and keeps the proportions: 9000 by 12000 becomes 4500 by 6000.
            pixels.scale(pixels.boundedTo({kLongestImageSide, kLongestImageSide}), Qt::KeepAspectRatio);
            m_images.insert(page, new QImage(m_document->render(page, pixels)));
        }
        painter.setTransform(transformOf(page));
        painter.fillRect(paper, Qt::white);
        painter.drawImage(paper, *m_images[page]);
        for (const QPolygonF& part : m_selections.value(page).bounds)
            painter.fillRect(part.boundingRect(), wash);
    }
}

void PdfView::resizeEvent(QResizeEvent*)
{
    layOut();
}

void PdfView::scrollContentsBy(int, int)
{
    viewport()->update();
    emit moved();
}

void PdfView::mousePressEvent(QMouseEvent* event)
{
    m_dragStart = event->pos();
    if (event->button() == Qt::LeftButton && m_tool == Tool::Select)
        m_selections.clear();
    viewport()->update();
}

void PdfView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_tool == Tool::Hand) {
        // Old position minus new: a drag of 10 pixels down lowers the scroll value by 10, so the
        // page follows the hand.
        const QPoint shift = std::exchange(m_dragStart, event->pos()) - event->pos();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + shift.y());
        return;
    }
    const int page = pageAt(m_dragStart.y());
    const QTransform toPage = transformOf(page).inverted();
    select(page, toPage.map(QPointF(m_dragStart)), toPage.map(event->position()));
}

void PdfView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier)
        setZoom(m_zoom + (event->angleDelta().y() > 0 ? kWheelZoomStep : -kWheelZoomStep));
    else
        QAbstractScrollArea::wheelEvent(event);
}

QSizeF PdfView::turnedPoints(int page) const
{
    const QSizeF size = m_document->pagePointSize(page);
    return m_turns % 2 ? size.transposed() : size;
}

void PdfView::layOut()
{
    const double pixelsPerPoint = logicalDpiX() / kPointsPerInch;
    const int page = m_pages.isEmpty() ? 0 : currentPage();
    // Must be read before the rectangles are replaced. With the viewport's top 250 pixels into a
    // page 1000 high the share is 0.25, which leads to pixel 500 once the page is 2000 high.
    const double share = m_pages.isEmpty() ? 0 : double(-viewportRect(page).top()) / m_pages[page].height();
    if (m_fit != Fit::None) {
        const QSizeF room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
        const QSizeF actual = turnedPoints(page) * pixelsPerPoint;
        const double byWidth = room.width() / actual.width();
        m_zoom = int(100 * (m_fit == Fit::Width ? byWidth : std::min(byWidth, room.height() / actual.height())));
    }
    m_zoom = std::clamp(m_zoom, kLeastZoom, kMostZoom);

    m_pages.clear();
    m_images.clear();
    QSize whole(viewport()->width(), kGap);
    for (int index = 0; index < pageCount(); ++index) {
        // At least one pixel each way, as the next layout divides by the height.
        const QSize size = (turnedPoints(index) * pixelsPerPoint * m_zoom / 100).toSize().expandedTo({1, 1});
        m_pages.append({QPoint(0, whole.height()), size});
        whole = {std::max(whole.width(), size.width() + 2 * kGap), whole.height() + size.height() + kGap};
    }
    for (QRect& rect : m_pages)
        rect.moveLeft((whole.width() - rect.width()) / 2);
    const auto fit = [](QScrollBar& bar, int length, int visible) {
        bar.setRange(0, std::max(length - visible, 0));
        bar.setPageStep(visible);
        bar.setSingleStep(kScrollStep);
    };
    // The bars come after the finished rectangles: a new range can move a bar's value, which calls
    // scrollContentsBy(), and listeners of moved() may then ask for the current page.
    fit(*horizontalScrollBar(), whole.width(), viewport()->width());
    fit(*verticalScrollBar(), whole.height(), viewport()->height());
    verticalScrollBar()->setValue(m_pages[page].top() + (share > 0 ? qRound(share * m_pages[page].height()) : -kGap));
    // A bar whose value stays the same reports nothing, yet the zoom or turn may have changed.
    scrollContentsBy(0, 0);
}

QTransform PdfView::transformOf(int page) const
{
    const QRectF rect = viewportRect(page);
    const QSizeF points = m_document->pagePointSize(page);
    const double scale = rect.width() / turnedPoints(page).width();
    // Takes effect from the last call to the first: the page's centre goes to the origin, is
    // scaled and turned there, and then moves to the centre of its rectangle.
    return QTransform::fromTranslate(rect.center().x(), rect.center().y())
        .rotate(90 * m_turns)
        .scale(scale, scale)
        .translate(-points.width() / 2, -points.height() / 2);
}

QRect PdfView::viewportRect(int page) const
{
    return m_pages[page].translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

int PdfView::pageAt(int viewportY) const
{
    // Finds the first page that ends at or below the point, so a point in a gap belongs to the
    // page after it, and one past the end to the last page.
    const auto found = std::ranges::lower_bound(m_pages, viewportY + verticalScrollBar()->value(), {}, &QRect::bottom);
    return std::min(int(found - m_pages.begin()), pageCount() - 1);
}

/// Between two lines there is no character to end at; the selection then stays as it is.
void PdfView::select(int page, const QPointF& from, const QPointF& to)
{
    if (std::optional<PdfText> selection = m_document->textBetween(page, from, to))
        m_selections = {{page, std::move(*selection)}};
    viewport()->update();
}

} // namespace quenley
