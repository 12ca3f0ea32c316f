/*
 * Lays the pages of a document below each other in millimetres and shows the part that the scroll
 * bars point at. The layout is computed once, and pixelsPerMillimetre ties it to the screen, so a
 * new zoom changes the scroll ranges but not the page positions. Scrolling derives the current
 * page from what is in sight, while jumps, zooming and searching set it themselves after moving
 * the bars. The document is held by reference and must outlive the view with its pages unchanged.
 */
#include "platform/report/preview/page_view.h"

#include "platform/report/document/painting.h"
#include "platform/widgets/theme/theme.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace quenley::report {
namespace {

constexpr double gap = 5;
constexpr double smallestZoom = 0.1;
constexpr double largestZoom = 5;

} // namespace

PageView::PageView(const Document& document, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(document), m_tops{gap}
{
    setProperty(kPaperProperty, true);
    for (const Page& page : document.pages) {
        // Each step adds the top of the next page, so the list ends with one entry more than there
        // are pages. Two pages of 297 mm give 5, 307 and 609.
        m_tops.push_back(m_tops.back() + page.setup.size.height() + gap);
        m_width = std::max(m_width, page.setup.size.width() + 2 * gap);
    }
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
}

double PageView::pixelsPerMillimetre() const
{
    return m_zoom * logicalDpiY() / kMillimetresPerInch;
}

QRectF PageView::pageRect(int index) const
{
    const double scale = pixelsPerMillimetre();
    const QSizeF size = m_document.pages[index].setup.size * scale;
    // Centres the page in the document's width or in the viewport, whichever is wider, so narrow
    // pages sit in the middle of wide ones.
    const double left = (std::max<double>(m_width * scale, viewport()->width()) - size.width()) / 2;
    return {QPointF(qRound(left) - horizontalScrollBar()->value(),
                    qRound(m_tops[index] * scale) - verticalScrollBar()->value()),
            size};
}

int PageView::pageAt(int viewportY) const
{
    const double y = (verticalScrollBar()->value() + viewportY) / pixelsPerMillimetre();
    // The last top at or above y is the page. With tops 5, 307 and 609, y = 310 finds the third
    // entry, and one less is index 1. The clamp gives the gap above the first page to that page
    // and the space below the end to the last.
    return std::clamp(int(std::ranges::upper_bound(m_tops, y) - m_tops.begin()) - 1, 0, pageCount() - 1);
}

void PageView::goToPage(int number)
{
    number = std::clamp(number, 1, pageCount());
    verticalScrollBar()->setValue(qRound((m_tops[number - 1] - gap) * pixelsPerMillimetre()));
    // Must follow the scrolling, which picks a page by position. Near the end the bar cannot bring
    // the last page to the top, and a short page would then lose to its neighbour.
    setCurrentPage(number);
}

void PageView::setCurrentPage(int number)
{
    m_currentPage = number;
    emit changed();
}

void PageView::setZoom(double zoom)
{
    m_fit = Fit::None;
    applyZoom(zoom);
}

void PageView::setFit(Fit fit)
{
    m_fit = fit;
    // Pixels per millimetre at zoom 1, so that the quotients below are zooms in their own right.
    const double scale = pixelsPerMillimetre() / m_zoom;
    const double toWidth = viewport()->width() / (m_width * scale);
    const double toHeight =
        viewport()->height() / ((m_document.pages[m_currentPage - 1].setup.size.height() + 2 * gap) * scale);
    // Fit::None applies the present zoom again, which renews the scroll ranges after a resize.
    applyZoom(fit == Fit::None ? m_zoom : fit == Fit::Width ? toWidth : std::min(toWidth, toHeight));
    if (fit == Fit::Page)
        goToPage(m_currentPage);
}

void PageView::applyZoom(double zoom)
{
    // Page and top are noted first, because changing the bars runs scrollContentsBy, which
    // overwrites the current page. The top is kept in millimetres so that the same spot stays at
    // the upper edge under the new zoom.
    const int page = m_currentPage;
    const double top = verticalScrollBar()->value() / pixelsPerMillimetre();
    m_zoom = std::clamp(zoom, smallestZoom, largestZoom);
    const double scale = pixelsPerMillimetre();
    verticalScrollBar()->setRange(0, std::max(int(m_tops.back() * scale) - viewport()->height(), 0));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setValue(qRound(top * scale));
    horizontalScrollBar()->setRange(0, std::max(int(m_width * scale) - viewport()->width(), 0));
    horizontalScrollBar()->setPageStep(viewport()->width());
    viewport()->update();
    // Restores the page and also emits changed, through which listeners learn of the new zoom.
    setCurrentPage(page);
}

void PageView::search(const QString& text)
{
    m_searched = text;
    m_matches.clear();
    m_match = -1;
    // Going through the pages in order leaves the matches sorted by page, which the binary
    // searches in find and paintEvent need. An item counts once, however often it contains the
    // text.
    for (int index = 0; index < pageCount() && !text.isEmpty(); ++index) {
        for (const Block& block : m_document.pages[index].blocks) {
            for (const Item& item : block.items) {
                if (item.plainText().contains(text, Qt::CaseInsensitive))
                    m_matches.push_back({index, item.rect.translated(block.position)});
            }
        }
    }
}

bool PageView::find(const QString& text, bool backwards)
{
    if (text != m_searched)
        search(text);
    viewport()->update();
    const qsizetype count = std::ssize(m_matches);
    if (count == 0)
        return false;
    // A new search starts at the current page. With matches on page indexes 0, 2 and 2 and index 2
    // current, the bound is 1: forwards starts at 0 and steps to 1, backwards starts at 1 and
    // steps to 0.
    if (m_match < 0)
        m_match =
            std::ranges::lower_bound(m_matches, m_currentPage - 1, {}, &Match::page) - m_matches.begin() - !backwards;
    m_match = (m_match + count + (backwards ? -1 : 1)) % count;

    const Match& match = m_matches[m_match];
    const QPointF place = pageRect(match.page).topLeft() + match.rect.topLeft() * pixelsPerMillimetre();
    // pageRect is relative to the viewport, so the bar's value is added back. The match lands a
    // third of the way down, the height at which scrollContentsBy looks for the current page.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(place.y()) - viewport()->height() / 3);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(place.x()) - viewport()->width() / 3);
    setCurrentPage(match.page + 1);
    return true;
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), mixColors(themeColor(Tone::Window), themeColor(Tone::Muted), 0.3));
    painter.setRenderHints(kSmoothPainting);
    for (int index = pageAt(0), last = pageAt(viewport()->height()); index <= last; ++index) {
        const QRectF paper = pageRect(index);
        painter.fillRect(paper.adjusted(-1, -1, 2, 3), QColor(0, 0, 0, 40));
        painter.fillRect(paper, Qt::white);
        painter.save();
        painter.setClipRect(paper);
        painter.translate(paper.topLeft());
        // paintPage draws in dots, so the painter is scaled from dots to screen pixels. The
        // matches below are converted to dots for the same reason.
        painter.scale(pixelsPerMillimetre() / kDotsPerMillimetre, pixelsPerMillimetre() / kDotsPerMillimetre);
        paintPage(painter, m_document.pages[index]);
        for (const Match& match : std::ranges::equal_range(m_matches, index, {}, &Match::page))
            painter.fillRect(toDots(match.rect),
                             &match == &m_matches[m_match] ? QColor(255, 140, 0, 110) : QColor(255, 220, 0, 70));
        painter.restore();
    }
}

void PageView::resizeEvent(QResizeEvent*)
{
    setFit(m_fit);
}

void PageView::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch is 120 units, so one notch zooms by 1.1 and two by 1.21. This goes
    // through setZoom and so ends a fit.
    if (event->modifiers() & Qt::ControlModifier)
        setZoom(m_zoom * std::pow(1.1, event->angleDelta().y() / 120.0));
    else
        QAbstractScrollArea::wheelEvent(event);
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    setCurrentPage(pageAt(viewport()->height() / 3) + 1);
}

} // namespace quenley::report
