#pragma once

#include "platform/grid/export/grid_table.h"

namespace quenley {

/// Pads with blanks, or cuts off the end.
QString PadToWidth(const QString& text, int width, Qt::Alignment alignment);

/// A grid as a table of fixed-width text, with borders of ASCII or of box-drawing characters.
class TDBGridEhExportAsTextTable
{
public:
    explicit TDBGridEhExportAsTextTable(const GridTable& table, bool useBoxChars = false);

    /// Its lines end with CR LF.
    QString Text() const;

private:
    int ColumnWidth(int column) const;
    QString CellText(const GridColumn& column, RowId id) const;
    /// Each cell padded to its alignment, by default the column's.
    QString Line(const std::function<QString(int column)>& cellText,
                 const std::function<Qt::Alignment(int column)>& alignment = {}) const;
    QChar Junction(bool up, bool down, bool left, bool right) const;
    /// Across all columns; with `down`, more lines follow it.
    QString Rule(bool down) const;
    QString Titles() const;

    const GridTable& FTable;
    bool FUseBoxChars;
    std::vector<int> FWidths;
};

} // namespace quenley
