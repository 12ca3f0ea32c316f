#pragma once

#include "platform/office/bridge/remote_object.h"
#include "platform/office/cell_area.h"

#include <QColor>

namespace quenley {

class Worksheet;

/// Rows of cell values.
using CellValues = QList<QVariantList>;

/// What is left out stays as it is.
struct CellFormat
{
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> struckOut;
    std::optional<QColor> textColor;
    std::optional<QColor> background; ///< An invalid colour is none.
    std::optional<Qt::Alignment> alignment;
    std::optional<int> indent; ///< In levels. Text with the default alignment becomes left-aligned.
    std::optional<bool> wrapped;
    std::optional<bool> locked;
    std::optional<QString> numberFormat; ///< An English format code: "#,##0.00", "@".
};

/// A rectangle of cells in an open workbook. Each operation costs about the same for one cell as for a thousand, so
/// work on whole ranges.
class CellRange
{
public:
    CellRange(RemoteObject sheet, const CellArea& area);

    const CellArea& area() const { return m_area; }
    Worksheet sheet() const;
    /// Parts of the range, counted from 1 within it.
    CellRange cell(int row, int column) const;
    CellRange row(int row) const;
    CellRange column(int column) const;

    /// A double (dates and Booleans too), a text, or invalid for an empty cell and an error.
    CellValues values() const;
    /// Takes numbers, texts (never as formulas), dates, Booleans and invalid values; missing ones empty their cells.
    void setValues(const CellValues& rows);

    // These read the first cell.
    QVariant value() const;
    /// As the cell shows it.
    QString text() const;
    /// "=SUM(A1:A3)"; empty for a cell without a formula.
    QString formula() const;
    bool hasError() const;
    CellFormat format() const;
    /// The text of the note (the comment) attached to the cell; empty when it has none.
    QString note() const;

    // These write every cell.
    void setValue(const QVariant& value);
    /// As if the user had typed it: numbers and dates of the user's locale are recognised. Never a formula.
    void enter(const QString& text);
    /// With English function names, ";" between arguments and "." after a sheet's name.
    void setFormula(const QString& formula);
    /// Fills the range at once, row by row: a text that starts with "=" is a formula in the office's own English
    /// grammar (";" between arguments), any other text a constant. For the program's own formulas only.
    void setFormulas(const QList<QStringList>& rows);
    void setFormat(const CellFormat& format);
    /// Attaches a note to the first cell, or replaces the text of the one it has.
    void setNote(const QString& text);

    void merge();
    /// Thin lines around and inside.
    void drawGrid();
    /// Repeats this range's cells all over the target, as pasting does: relative references move.
    void copyTo(const CellRange& target) const;
    /// Gives each column of the target the format of this range's first cell in that column.
    void copyFormatsTo(const CellRange& target) const;

private:
    void formatDates(const CellValues& rows);
    RemoteObject firstCell() const;
    QVariantMap formatProperties(int columnOffset) const;
    int numberFormatKey(const QString& code) const;

    RemoteObject m_sheet;
    CellArea m_area;
    RemoteObject m_range;
};

/// A sheet of an open workbook. Rows and columns count from 1.
class Worksheet
{
public:
    explicit Worksheet(RemoteObject sheet) : m_sheet(std::move(sheet)) {}

    QString name() const;
    void setName(const QString& name);
    bool isVisible() const;
    void setVisible(bool visible);
    void activate();

    CellRange range(const CellArea& area) const { return {m_sheet, area}; }
    CellRange cell(int row, int column) const { return range({row, column}); }
    /// From the first to the last cell with content; A1 on an empty sheet.
    CellRange usedRange() const;

    /// Gives every cell of all the areas the format, in a few round trips however many areas there are. Indenting
    /// makes the text left-aligned unless the format aligns it.
    void setFormat(const std::vector<CellArea>& areas, const CellFormat& format);
    /// Empties the cells of all the areas of their values, texts and formulas; their formats and notes stay.
    void clearContents(const std::vector<CellArea>& areas);

    void insertRows(int before, int count);
    void deleteRows(int first, int count);
    /// Sorts whole rows with their formats, ascending: numbers, then texts, then empty cells.
    void sortRows(int first, int last, int keyColumn);
    void fitRowHeights(int first, int last);

    void setColumnWidth(int column, double characters);
    double columnWidth(int column) const; ///< in characters
    double rowHeight(int row) const;      ///< in points
    /// In hundredths of a millimetre, as the headers measure them; a protected sheet takes them too.
    void resizeColumn(int column, int length);
    void resizeRow(int row, int length);
    void fitColumnWidths(int first, int last);
    bool isColumnHidden(int column) const;
    void setColumnHidden(int column, bool hidden);
    bool isRowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    /// Keeps the locked cells from being changed, as long as the sheet stays protected.
    void protect();
    void unprotect();
    bool isProtected() const;

private:
    RemoteObject column(int column) const;
    /// The areas as one object of the office, in three round trips.
    RemoteObject cellRanges(const std::vector<CellArea>& areas) const;

    RemoteObject m_sheet;
};

} // namespace quenley
