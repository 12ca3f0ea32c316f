#pragma once

#include "platform/report/document/document.h"

#include <array>

// Editable formats have no freely placed items. This turns blocks into the tables and paragraphs that they do have.

namespace quenley::report {

using Blocks = std::vector<const Block*>;

/// Blocks that follow each other on one kind of paper.
struct Sequence
{
    PageSetup setup;
    Blocks blocks = {};
};

/// One for each page.
std::vector<Sequence> sequencesByPage(const Document& document);
/// The pages run together for as long as the paper stays the same, without what was printed only because one ended.
std::vector<Sequence> continuousSequences(const Document& document);
Blocks continuousBlocks(const Document& document);

/// The grid that the edges of the items form.
struct CellGrid
{
    struct Cell
    {
        int column;
        int columnSpan = 1;
        int rowSpan = 1;
        const Item* item = nullptr; ///< Null for a gap.
        bool isCovered = false;     ///< The item began in a row above.

        bool hasContent() const { return item && !isCovered; }
    };

    struct Row
    {
        double height;
        std::vector<Cell> cells = {}; ///< From the first column to the last, without holes.
    };

    /// Where items overlap, the first text wins; other texts move to rows of their own below the block.
    explicit CellGrid(const Blocks& blocks);

    int columnCount() const { return int(edges.size()) - 1; }
    double widthOf(const Cell& cell) const { return edges[cell.column + cell.columnSpan] - edges[cell.column]; }

    std::vector<double> edges; ///< From 0.
    std::vector<Row> rows;

private:
    void addRows(const std::vector<const Item*>& items, double height);
    void addRow(std::vector<Cell> cells, double height);
};

/// A word processor's view of a sequence: unframed texts as wide as the page are paragraphs, the rest tables.
struct TextFlow
{
    std::function<void(const Item&)> paragraphs;
    std::function<void(const CellGrid&)> table;

    void write(const Sequence& sequence) const;
};

/// What a word processor leaves beside the text of a cell and below a paragraph, in millimetres.
inline constexpr double kCellMargin = 0.8;
inline constexpr double kParagraphSpacing = 1.2;

/// A word processor adds the lines to the height of a row; with this a full page still fits on one.
double leastRowHeight(const CellGrid::Row& row);
int twips(double millimetres);

/// Picks a format's word for left or top, centre, right or bottom, and justified.
const char* byAlignment(Qt::Alignment alignment, const std::array<const char*, 4>& words);
/// Of a format's words for top, left, bottom and right, those of the sides that have a line.
QList<const char*> borderedSides(const Look& look, const std::array<const char*, 4>& words);

/// Nothing for an item that can only be a picture.
std::optional<std::vector<Paragraph>> paragraphsOf(const Item& item);

/// The number format of a spreadsheet that shows the item's value as the report does; empty for text.
QString spreadsheetFormatOf(const Item& item);

} // namespace quenley::report
