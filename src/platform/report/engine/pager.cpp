/*
 * Spreads the blocks of a body over columns and pages. print() puts the titles and then lets the
 * body hand its bands to place(), which decides whether a break comes first; put() parts what is
 * too high, and append() sets each block at the cursor and moves it down. Cursor, column and
 * bottom limit are shared by all these steps, so a page is started before its first column, and
 * footers come last.
 */
#include "platform/report/engine/pager.h"

namespace quenley::report {
namespace {

constexpr double tolerance = 0.01;
/// A band is parted only when it is higher than this share of a page, and this much of it can stay.
constexpr double shareWorthParting = 0.2;
constexpr double smallestPart = 15;

} // namespace

Pager::Pager(Context& context, const Node& page, PageProgress progress)
    : m_counters(context.formulas().counters),
      m_name(page.name()),
      m_setup(PageSetup::of(page)),
      m_progress(std::move(progress)),
      m_body(context, page, {})
{
    for (const Node& band : page.children) {
        if (!findKind(band.kind)->find("level"))
            m_pageBands[band.kind].emplace_back(context, band, m_body.mainScope());
    }
}

void Pager::print(Document& document)
{
    m_document = &document;
    // Until the columns begin, a title that overflows goes straight to a new page, without column
    // headers or footers.
    m_inColumns = false;
    startPage();
    for (Band& title : m_pageBands["title"])
        put(title.compose().value_or(Block()));
    m_columnsTop = m_y;
    startColumn();
    m_inColumns = true;
    m_body.print(*this);
    placeWaiting();
    endColumn();
    endPage();
}

void Pager::place(const Band& band, Block block)
{
    // The request is used up even when no break follows. In a first column that holds only its
    // headers a break is left out.
    const bool wantsNewPage = std::exchange(m_counters.newPageWanted, false) || band.options().newPage;
    if (wantsNewPage && (m_y > m_freshY || m_column > 0))
        nextPage();
    if (band.options().keepWithNext) {
        m_waiting.push_back({&band, std::move(block)});
        return;
    }
    if (block.items.empty() && m_waiting.empty()) {
        // A gap is not worth a new page.
        block.height = std::min(block.height, room());
        return append(std::move(block));
    }

    double headers = 0;
    for (const Heading& waiting : m_waiting)
        headers += waiting.block.height;
    // With a print area 1000 high, headings and block of 150 together move on when they do not
    // fit, while 300 are parted, unless less than 15 would remain under the headings. With
    // keepTogether only what is higher than the whole area is parted.
    const double share = band.options().keepTogether ? 1 : shareWorthParting;
    const bool staysWhole = headers + block.height <= m_setup.printArea().height() * share;
    if (headers + block.height > room() + tolerance && m_y > m_freshY &&
        (staysWhole || room() - headers < smallestPart))
        nextColumn();
    placeWaiting();
    put(std::move(block));
}

void Pager::release(const Band& band)
{
    // Placing can add this band to the repeated headings, so the erasing comes second; otherwise
    // the heading would go on appearing in later columns.
    if (std::ranges::count(m_waiting, &band, &Heading::band))
        placeWaiting();
    std::erase_if(m_repeated, [&](const Heading& repeated) { return repeated.band == &band; });
}

void Pager::placeWaiting()
{
    for (Heading& waiting : std::exchange(m_waiting, {})) {
        // A heading joins the repeated ones only after it is put, or a column begun by this very
        // call would show it twice.
        put(waiting.block);
        if (waiting.band->options().repeat) {
            waiting.block.part = Block::Repeated;
            m_repeated.push_back(std::move(waiting));
        }
    }
}

void Pager::put(Block block)
{
    // The first round may take nothing because little room is left, so the rest gets another try
    // in a new column. If that takes nothing either, the loop ends and the block is appended
    // although it overflows; otherwise pages would be added without end.
    for (bool hasWholeColumn = false; block.height > std::max(room(), 0.0) + tolerance; hasWholeColumn = true) {
        Block top = block.takeTop(room());
        if (top.height <= 0 && hasWholeColumn)
            break; // It fits on no page.
        append(std::move(top));
        nextColumn();
    }
    append(std::move(block));
}

void Pager::append(Block block)
{
    if (block.height <= 0)
        return;
    block.position = {m_setup.margins.left() + m_column * (m_setup.columnWidth() + m_setup.columnGap), m_y};
    m_y += block.height;
    m_document->pages.back().blocks.push_back(std::move(block));
}

void Pager::startPage()
{
    m_document->pages.push_back({m_setup});
    // Set before the headers are composed, while nextPage() composes the old footers before it
    // comes here, so both see the number of their own page.
    m_counters.page = int(m_document->pages.size());
    if (m_progress)
        m_progress(m_counters.page);
    m_column = 0;
    m_y = m_setup.printArea().top();
    appendBands("overlay", Block::Overlay);
    m_y = m_setup.printArea().top();
    appendBands("pageHeader", Block::PageHeader);
    m_columnsTop = m_freshY = m_y;
    m_bottom = m_setup.printArea().bottom() - heightOf("pageFooter") - heightOf("columnFooter");
    if (room() - heightOf("columnHeader") < 1)
        throw ReportError(m_name, QCoreApplication::translate(
                                      "report::Pager", "the margins, headers and footers leave no room on the page."));
}

void Pager::endPage()
{
    m_column = 0;
    appendBandsAtBottom("pageFooter", m_setup.printArea().bottom());
}

void Pager::startColumn()
{
    m_y = m_columnsTop;
    appendBands("columnHeader", m_inColumns ? Block::Repeated : Block::Body);
    for (const Heading& repeated : m_repeated) {
        // Repeated headings may fill only the upper half: in a column from 100 to 900, one that
        // would end at 500 or lower is skipped.
        if (m_y + repeated.block.height < (m_columnsTop + m_bottom) / 2)
            append(repeated.block);
    }
    m_freshY = m_y;
}

void Pager::endColumn()
{
    appendBandsAtBottom("columnFooter", m_setup.printArea().bottom() - heightOf("pageFooter"));
}

void Pager::nextColumn()
{
    if (!m_inColumns || m_column + 1 == m_setup.columns)
        return nextPage();
    endColumn();
    ++m_column;
    startColumn();
}

void Pager::nextPage()
{
    // The column footer goes first, because endPage() sets the column back to 0 and the footer
    // would land there.
    if (m_inColumns)
        endColumn();
    endPage();
    startPage();
    if (m_inColumns)
        startColumn();
}

void Pager::appendBands(const QString& kind, Block::Part part)
{
    for (Band& band : m_pageBands[kind]) {
        Block block = band.compose().value_or(Block());
        block.part = part;
        append(std::move(block));
    }
}

void Pager::appendBandsAtBottom(const QString& kind, double bottom)
{
    // The cursor stays at the bottom afterwards, so only another footer, a new column or page, or
    // the end of printing may follow.
    m_y = bottom - heightOf(kind);
    appendBands(kind, Block::PageFooter);
}

double Pager::heightOf(const QString& kind)
{
    double height = 0;
    for (const Band& band : m_pageBands[kind])
        height += band.designedHeight();
    return height;
}

} // namespace quenley::report
