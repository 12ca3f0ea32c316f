#pragma once

#include "platform/grid/model/grid_model.h"
#include "platform/grid/model/title_bands.h"

namespace quenley {

class DataGrid;

/// What a grid shows, for the writers of files and for the printer: its visible columns, and the records that
/// pass its filters in their order, with everything expanded. The grid must not change while it exists.
class GridTable
{
public:
    enum class Scope { All, Selection };

    /// One line below the titles: a record, a group's caption or totals, or a footer row.
    struct Line
    {
        GridRow row;
        int footerRow = -1;

        bool isFooter() const { return footerRow >= 0; }
        bool isRecord() const { return !isFooter() && row.isRecord(); }
    };

    struct Cell
    {
        QString text;
        Value value;     ///< null where only the text says what the cell holds
        CellStyle style; ///< with the alignment set, and the indent of a tree or of groups
        int span = 1;
    };

    /// Without a selection, Selection is all. Posts the grid's edit.
    explicit GridTable(DataGrid& grid, Scope scope = Scope::All);

    const DataGrid& grid() const { return m_grid; }
    const GridColumns::List& columns() const { return m_columns; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    /// In pixels, as on the screen.
    int width(int column) const { return m_widths[column]; }
    bool hasTitles() const;
    const TitleBands& titles() const { return m_titles; }
    QStringList captions() const;

    const std::vector<RowId>& records() const { return m_records; }
    /// The records with their groups, and then the footer.
    const std::vector<Line>& lines() const { return m_lines; }
    int footerRows() const;
    GridTotalCell footer(int footerRow, int column) const;

    /// A cell that another one spans is not asked for. Unless `withText`, a cell with a value has no text.
    Cell cell(const Line& line, int column, bool withText = true) const;

private:
    /// What does not change from one record to the next, asked once: a large export asks for millions of cells.
    struct ColumnFacts
    {
        Qt::Alignment alignment;
        bool isCheckBox = false;
        bool hasValue = false; ///< neither a text of its own nor a blob
    };

    Cell recordCell(const GridRow& row, int column, bool withText) const;
    Cell groupCell(const GridRow& row, int column) const;

    const DataGrid& m_grid;
    const GridModel& m_model;
    GridColumns::List m_columns;
    std::vector<int> m_widths;
    std::vector<ColumnFacts> m_facts;
    TitleBands m_titles;
    std::vector<RowId> m_records;
    std::vector<Line> m_lines;
};

} // namespace quenley
