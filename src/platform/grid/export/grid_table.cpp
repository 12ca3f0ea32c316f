/*
 * Fixes which columns and lines of a grid are written out, and then answers for one cell at a
 * time. The constructor posts the edit, takes records and columns from the selection or from the
 * model, and lists the lines as records, groups and footer rows. The method cell sends each kind
 * of line to its own helper and then completes the style, so writers get a cell with its alignment
 * set. Lines hold rows and footer numbers rather than texts; the contents are read from the grid
 * when a cell is asked for.
 */
#include "platform/grid/export/grid_table.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/view/grid_view.h"

namespace quenley {
namespace {

/// A column headed on screen by an image, or by words turned on end, is narrower than its words. On paper and in a
/// workbook it is headed by its words across, which then take the room of their longest word in bold, where they shrank
/// to a size nobody could read.
int widthOfWordsHeading(const DataGrid& grid, const GridColumn& column)
{
    if (column.spec().titleIcon.isNull() && !column.spec().verticalTitle)
        return 0;
    QFont bold = grid.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    // The last part of a title such as Sales|Net amount heads the column itself, and it can wrap
    // between words: here amount is the widest and sets the width.
    for (const QString& word : column.title().section('|', -1).split(' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    constexpr int kRoomBesideWords = 12;
    return widest + kRoomBesideWords;
}

GridTable::Cell totalCell(const GridTotalCell& total, const GridTotal& definition)
{
    // A total worded by a text of its own leaves the value null, so that writers take the text.
    const bool isPlain = definition.function && !definition.text;
    return {total.text, isPlain ? total.value : Value(), total.style};
}

} // namespace

GridTable::GridTable(DataGrid& grid, Scope scope) : m_grid(grid), m_model(grid.model())
{
    // What is printed or exported holds the posted records: a record begun and left blank is none yet.
    grid.post();
    GridBlock block = scope == Scope::Selection ? grid.selection().block() : GridBlock();
    if (block.records.empty()) {
        for (const GridRow& row : grid.model().expandedRows())
            m_lines.push_back({row});
        block = {m_model.records(), grid.columns().visible()};
    } else {
        // The selection decides which records, the model in which order.
        std::ranges::sort(block.records, {}, [this](RowId id) { return m_model.recordIndexOf(id); });
        for (RowId id : block.records)
            m_lines.push_back({{id}});
    }
    m_records = std::move(block.records);
    m_columns = std::move(block.columns);
    for (int footerRow = 0; footerRow < footerRows(); ++footerRow)
        m_lines.push_back({{}, footerRow});

    QStringList titles;
    for (const GridColumn* column : m_columns) {
        titles << column->title();
        // The slots count the grid's visible columns, of which the selection may hold only some,
        // so the index is looked up rather than counted along.
        m_widths.push_back(std::max(grid.view().places().columnSlots()[grid.columns().visibleIndexOf(column)].width,
                                    widthOfWordsHeading(grid, *column)));
        m_facts.push_back({.alignment = column->alignment(),
                           .isCheckBox = column->display() == GridColumn::Display::CheckBox,
                           .hasValue = !column->hasOwnText() && column->type() != FieldType::Blob});
    }
    m_titles = titleBands(titles);
}

bool GridTable::hasTitles() const
{
    return m_grid.options().titles;
}

QStringList GridTable::captions() const
{
    QStringList captions;
    for (const GridColumn* column : m_columns)
        captions << column->caption();
    return captions;
}

int GridTable::footerRows() const
{
    return m_model.columns().footerRows();
}

GridTotalCell GridTable::footer(int footerRow, int column) const
{
    // Over the table's own records: for a selection, the footer totals what is selected.
    return m_model.footerOver(*m_columns[column], footerRow, m_records);
}

GridTable::Cell GridTable::cell(const Line& line, int column, bool withText) const
{
    const GridColumn& shown = *m_columns[column];
    Cell cell;
    if (line.isRecord())
        cell = recordCell(line.row, column, withText);
    else if (!line.isFooter())
        cell = groupCell(line.row, column);
    else if (line.footerRow < std::ssize(shown.spec().footers))
        cell = totalCell(footer(line.footerRow, column), shown.spec().footers[line.footerRow]);

    if (!cell.style.alignment)
        cell.style.alignment = m_facts[column].alignment;
    if (column == 0 && !line.isFooter())
        cell.style.indent += line.row.level * grid_metrics::kIndent;
    return cell;
}

GridTable::Cell GridTable::recordCell(const GridRow& row, int column, bool withText) const
{
    const GridColumn& shown = *m_columns[column];
    const ColumnFacts& facts = m_facts[column];
    Cell cell{.style = m_model.style(row, shown)};
    // Dropped before spanRow and blank are read, so a style meant for the screen neither merges
    // nor empties a cell here.
    if (cell.style.screenOnly)
        cell.style = {};
    if (cell.style.spanRow)
        cell.span = columnCount() - column;
    if (cell.style.blank)
        return cell;
    if (facts.isCheckBox) {
        // The value stays null: the workbook writer tells checked from unchecked by whether the
        // text is empty.
        cell.text = shown.value(row.id).toBool() ? "X" : "";
        return cell;
    }
    if (facts.hasValue)
        cell.value = shown.value(row.id);
    if (withText || cell.value.isNull())
        cell.text = shown.text(row.id);
    return cell;
}

GridTable::Cell GridTable::groupCell(const GridRow& row, int column) const
{
    const bool isCaptionRow = row.kind == GridRow::Kind::Group;
    const bool hasTotals = !isCaptionRow || !m_grid.options().groupFooters;
    if (column > 0 || !isCaptionRow)
        return totalCell(m_model.groupTotal(*m_columns[column], row.group), m_columns[column]->groupTotal());

    Cell caption{.text = m_model.groupText(row.group), .style = m_model.group(row.group).column->spec().groupStyle};
    caption.style.bold = true;
    caption.style.alignment = Qt::AlignLeft;
    // With five columns and the first total beyond column 0 in column 3, the caption spans columns
    // 0 to 2; with the totals in lines of their own it takes all five.
    while (caption.span < columnCount() && (!hasTotals || m_columns[caption.span]->groupTotal().isEmpty()))
        ++caption.span;
    return caption;
}

} // namespace quenley
