#pragma once

#include "platform/system/error.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quenley::sheet {

/// A workbook that cannot be read: damaged, cut short, of another format, or without the sheet asked for.
class SheetError : public Error
{
public:
    using Error::Error;
};

enum class Format { Xlsx, Ods, Xls };

enum class CellKind { Empty, Text, Number, Boolean, Date, Error };

/// A cell as the workbook stores it. A number is in invariant form ("-1234.5", "1E-3"), exactly as written where the
/// format keeps numbers as text; a date is ISO ("2024-01-31" or "2024-01-31T10:30:00"); a Boolean is "1" or "0".
struct Cell
{
    CellKind kind = CellKind::Empty;
    QString text;

    bool isEmpty() const { return kind == CellKind::Empty || (kind == CellKind::Text && text.isEmpty()); }
    bool operator==(const Cell&) const = default;
};

/// One row of a sheet: `cells[0]` is column A. Rows come in order; empty ones may be left out.
struct Row
{
    int number = 0; ///< From 1.
    std::vector<Cell> cells;
};

/// Reads the sheets of a workbook from first row to last without holding a sheet in memory.
class Reader
{
public:
    virtual ~Reader() = default;

    /// In the workbook's order.
    virtual QStringList sheetNames() = 0;
    /// Starts reading the sheet of that name (in any letter case), or, for an empty name, the one with that index,
    /// from 0. Throws a SheetError when there is no such sheet.
    virtual void select(const QString& name, int index = 0) = 0;
    /// The next row that has a cell, false after the last.
    virtual bool next(Row& row) = 0;
};

/// The format given by the file's first bytes, which the extension cannot be trusted for.
Format formatOf(const QString& path);
std::unique_ptr<Reader> openWorkbook(const QString& path, Format format);
inline std::unique_ptr<Reader> openWorkbook(const QString& path)
{
    return openWorkbook(path, formatOf(path));
}

/// "A" is 1, "Z" 26, "AA" 27; 0 for anything but letters A to Z, in either case, up to "XFD".
int columnNumber(QStringView letters);
QString columnLetters(int number);

/// Days since 1899-12-30, as spreadsheets count them, with the time as the fraction.
QString serialToIso(double serial);

} // namespace quenley::sheet
