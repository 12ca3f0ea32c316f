/*
 * Turns the freely placed items of a report into what editable formats can hold. A document is
 * first cut into sequences, by page or by paper; TextFlow::write then hands prose blocks on as
 * paragraphs and gathers the blocks between them into a CellGrid. The column edges of a grid come
 * from all its blocks together, its row edges from one block at a time. Sequences and cells point
 * into the document, so it must outlive them. The functions at the end turn looks, lengths and
 * values into the words of a format.
 */
#include "platform/report/exports/cell_grid.h"

#include "platform/data/value_format.h"

#include <set>

namespace quenley::report {
namespace {

/// Edges closer than this are one.
constexpr double snap = 0.6;

// Measures from the last edge kept, not from the last one seen: 0, 0.5 and 1.0 give 0 and 1.0,
// since 1.0 is compared with 0. The set delivers the positions in ascending order, which this
// relies on.
std::vector<double> mergedEdges(const std::set<double>& positions)
{
    std::vector<double> edges;
    for (const double position : positions) {
        if (edges.empty() || position - edges.back() > snap)
            edges.push_back(position);
    }
    // Callers count on at least one stretch. A block with neither items nor height has only the
    // edge 0 and gets one stretch of length 1.
    if (edges.size() < 2)
        edges = {0, 1};
    return edges;
}

/// The first and the last stretch between edges that an item touches.
std::pair<int, int> stretchOf(const std::vector<double>& edges, double from, double to)
{
    const auto indexOf = [&](double position) {
        return int(std::ranges::upper_bound(edges, position) - edges.begin()) - 1;
    };
    // With the edges 0, 50 and 100, an item from 50 to 100 gets stretch 1 alone. One from 50 to
    // 50.3 ends in the stretch where it begins, and one that starts at 100 is held in the last, so
    // the result is never empty or out of range.
    const int first = std::clamp(indexOf(from), 0, int(edges.size()) - 2);
    return {first, std::max(indexOf(to) - 1, first)};
}

bool hasText(const Item& item)
{
    return !item.text.isEmpty();
}

bool isProse(const Block& block, const PageSetup& setup)
{
    // all_of also holds for an empty block, hence the first test. One framed, filled or narrow
    // item makes the whole block tabular.
    return !block.items.empty() && std::ranges::all_of(block.items, [&](const Item& item) {
        return !item.look->borders && !item.look->fill.isValid() && item.rect.width() > setup.columnWidth() * 0.9;
    });
}

/// Spreadsheets give a meaning to "%" and to letters, and take a leading comma for a literal.
QString spreadsheetNumberFormat(const QString& pattern)
{
    QString format;
    bool quoted = false;
    for (const QChar c : pattern) {
        const bool isQuote = c == '\'' || c == '"';
        quoted ^= isQuote;
        if (c == ',' && !quoted && !format.endsWith('#') && !format.endsWith('0'))
            format += "#,##";
        else if (!isQuote)
            format += !quoted && QStringView(u"0#.,;").contains(c) ? QString(c) : '\\' + QString(c);
    }
    return format.isEmpty() ? "General" : format;
}

} // namespace

std::vector<Sequence> sequencesByPage(const Document& document)
{
    std::vector<Sequence> sequences;
    for (const Page& page : document.pages) {
        sequences.push_back({page.setup});
        for (const Block& block : page.blocks) {
            if (block.part != Block::Overlay)
                sequences.back().blocks.push_back(&block);
        }
    }
    return sequences;
}

std::vector<Sequence> continuousSequences(const Document& document)
{
    const std::vector<Sequence> pages = sequencesByPage(document);
    std::vector<Sequence> sequences;
    for (size_t i = 0; i < pages.size(); ++i) {
        // With three pages on the papers A, A and B, page headers come from pages 1 and 3, page
        // footers from pages 2 and 3.
        const bool starts = i == 0 || pages[i].setup != pages[i - 1].setup;
        const bool ends = i + 1 == pages.size() || pages[i].setup != pages[i + 1].setup;
        if (starts)
            sequences.push_back({pages[i].setup});
        std::ranges::copy_if(pages[i].blocks, std::back_inserter(sequences.back().blocks), [&](const Block* block) {
            return block->part == Block::Body || (block->part == Block::PageHeader && starts) ||
                   (block->part == Block::PageFooter && ends);
        });
    }
    return sequences;
}

Blocks continuousBlocks(const Document& document)
{
    Blocks blocks;
    for (const Sequence& sequence : continuousSequences(document))
        blocks.insert(blocks.end(), sequence.blocks.begin(), sequence.blocks.end());
    return blocks;
}

CellGrid::CellGrid(const Blocks& blocks)
{
    std::set<double> positions{0};
    for (const Block* block : blocks) {
        for (const Item& item : block->items)
            positions.insert({item.rect.left(), item.rect.right()});
    }
    // All columns must be known before the first row, because addRows places the items by them.
    edges = mergedEdges(positions);

    for (const Block* block : blocks) {
        std::vector<const Item*> items;
        for (const Item& item : block->items)
            items.push_back(&item);
        // Texts claim their cells first, then graphics, then bare frames. Among equals the order
        // of the block stands.
        std::ranges::stable_sort(items, {}, [](const Item* item) {
            return hasText(*item) ? 0 : item->graphic ? 1 : 2;
        });
        addRows(items, block->height);
    }
}

void CellGrid::addRows(const std::vector<const Item*>& items, double height)
{
    std::set<double> positions{0, height};
    for (const Item* item : items)
        positions.insert({item->rect.top(), item->rect.bottom()});
    const std::vector<double> tops = mergedEdges(positions);

    std::vector<std::vector<Cell>> placed(tops.size() - 1);
    std::vector<const Item*> displaced;
    for (const Item* item : items) {
        const auto [left, right] = stretchOf(edges, item->rect.left(), item->rect.right());
        const auto [top, bottom] = stretchOf(tops, item->rect.top(), item->rect.bottom());
        const auto covered = std::span(placed).subspan(top, bottom - top + 1);
        const auto overlaps = [left = left, right = right](const Cell& cell) {
            return cell.column <= right && cell.column + cell.columnSpan > left;
        };
        // The first item always finds its cells free, so fewer texts are displaced than were
        // passed in, and the recursion below ends. An overlapping item without text is left out.
        if (std::ranges::none_of(covered | std::views::join, overlaps)) {
            // The rows below the first get the item too, marked as covered, so that addRow puts no
            // gap there and a writer can merge the cells.
            for (std::vector<Cell>& cells : covered)
                cells.push_back({left, right - left + 1, int(covered.size()), item, &cells != &covered.front()});
        } else if (hasText(*item)) {
            displaced.push_back(item);
        }
    }
    for (size_t i = 0; i < placed.size(); ++i)
        addRow(std::move(placed[i]), tops[i + 1] - tops[i]);
    if (!displaced.empty())
        addRows(displaced, 0);
}

void CellGrid::addRow(std::vector<Cell> cells, double height)
{
    std::ranges::sort(cells, {}, &Cell::column);
    Row& row = rows.emplace_back(Row{height});
    int next = 0;
    for (const Cell& cell : cells) {
        // With five columns and one cell over columns 1 and 2, the row becomes a gap at 0, the
        // cell, and a gap over 3 and 4. A row without cells becomes a single gap.
        if (cell.column > next)
            row.cells.push_back({next, cell.column - next});
        row.cells.push_back(cell);
        next = cell.column + cell.columnSpan;
    }
    if (next < columnCount())
        row.cells.push_back({next, columnCount() - next});
}

void TextFlow::write(const Sequence& sequence) const
{
    Blocks tabular;
    const auto flush = [&] {
        // The exchange empties the list for the next table.
        if (!tabular.empty())
            table(CellGrid(std::exchange(tabular, {})));
    };
    for (const Block* block : sequence.blocks) {
        if (isProse(*block, sequence.setup)) {
            flush();
            std::vector<Item> items = block->items;
            std::ranges::stable_sort(items, {}, [](const Item& item) { return item.rect.top(); });
            std::ranges::for_each(items, paragraphs);
            continue;
        }
        // An empty block counts only below a table. It adds a row of its height there and, having
        // no item near its bottom, ends the table.
        if (!block->items.empty() || !tabular.empty())
            tabular.push_back(block);
        // A gap ends a table, so that the next has only its own columns.
        if (std::ranges::none_of(block->items,
                                 [&](const Item& item) { return item.rect.bottom() > block->height - 2; }))
            flush();
    }
    flush();
}

double leastRowHeight(const CellGrid::Row& row)
{
    return std::max(row.height - 0.5, 0.1);
}

int twips(double millimetres)
{
    // An inch has 1440 twips, so 10 mm give 567.
    return qRound(millimetres * 1440 / kMillimetresPerInch);
}

const char* byAlignment(Qt::Alignment alignment, const std::array<const char*, 4>& words)
{
    // Pass the flags of one direction only: centre is tested first, so right together with a
    // vertical centre would give the centre word. A list of three words leaves the fourth null.
    return words[alignment & Qt::AlignCenter                      ? 1
                 : alignment & (Qt::AlignRight | Qt::AlignBottom) ? 2
                 : alignment & Qt::AlignJustify                   ? 3
                                                                  : 0];
}

QList<const char*> borderedSides(const Look& look, const std::array<const char*, 4>& words)
{
    constexpr std::array edges{Qt::TopEdge, Qt::LeftEdge, Qt::BottomEdge, Qt::RightEdge};
    QList<const char*> sides;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (look.borders & edges[i])
            sides << words[i];
    }
    return sides;
}

std::optional<std::vector<Paragraph>> paragraphsOf(const Item& item)
{
    if (item.graphic)
        return item.graphic->paragraphs();
    std::vector<Paragraph> paragraphs;
    // An empty text still gives one empty paragraph, as split then returns one empty line.
    for (const QString& line : item.plainText().split('\n'))
        paragraphs.push_back({item.look->horizontal, {{line, item.look->lettering}}});
    return paragraphs;
}

QString spreadsheetFormatOf(const Item& item)
{
    const FieldType type = item.value.type();
    QString pattern = item.look->format.isEmpty() ? item.look->fieldFormat : item.look->format;
    if (!isTemporal(type))
        return isNumeric(type) ? spreadsheetNumberFormat(pattern) : QString();
    const QString date = displayFormats().datePattern();
    const QString time = displayFormats().timePattern();
    if (pattern.isEmpty())
        pattern = type == FieldType::Date ? date : type == FieldType::Time ? time : date + ' ' + time;
    // Lower case comes first, so that "AP" is found as well and "AM/PM" keeps its capitals: "h:mm
    // AP" becomes "h:mm AM/PM".
    return pattern.toLower().replace('\'', '"').replace("ap", "AM/PM");
}

} // namespace quenley::report
