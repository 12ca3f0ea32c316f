#pragma once

#include "platform/office/cell_range.h"
#include "platform/office/office_format.h"

#include <QCoreApplication>

#include <limits>
#include <optional>
#include <vector>

namespace quenley {

/// A column of an exchange sheet: its header, and the note on the header cell that says what it takes.
struct TSheetColumn
{
    QString Header;
    QString Note = {};
};

/// The one sheet through which checklists, audit programs and questionnaires go to a workbook and come back: a header
/// row, then a row for each line. No spreadsheet program is needed: the office host reads and writes the file.
class TLineSheet
{
    Q_DECLARE_TR_FUNCTIONS(TLineSheet)

public:
    TLineSheet(QString sheetName, std::vector<TSheetColumn> columns);

    /// Writes a new workbook with the sheet in place of the file, then opens it in the desktop's program. The format is
    /// `format`, else that of the extension (".xls" is the Excel 97-2003 format), else Excel 97-2003. A file that
    /// cannot be written is an error, and no older file of that name is opened.
    void Export(const QString& fileName, const CellValues& rows, std::optional<OfficeFormat> format = {}) const;
    /// The rows below the header, up to the last that has content. A workbook without the sheet is an error, so that
    /// the caller changes nothing.
    CellValues Import(const QString& fileName) const;

private:
    QString FSheetName;
    std::vector<TSheetColumn> FColumns;
};

/// The workbook formats that the import and export dialogs offer.
QString WorkbookFilter();
/// The name that an export proposes for a paper's workbook: its code and name, as a file name may hold them.
QString WorkbookFileName(const QString& shifName);

// Reading cells. A cell holds a number (a double) or a text, or nothing.

/// A whole number in the cell, as a number or as a text.
std::optional<qint64> SheetWholeNumber(const QVariant& cell);
/// A whole number that an integer holds; a larger one gives `fallback` too, rather than the remainder of it.
inline int SheetInteger(const QVariant& cell, int fallback)
{
    const std::optional<qint64> number = SheetWholeNumber(cell);
    return number && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max()
               ? int(*number)
               : fallback;
}
/// The value of an enumeration by its number; a number outside its `count` values gives `fallback` too.
template <class E>
E SheetEnum(const QVariant& cell, E fallback, int count)
{
    const qint64 number = SheetWholeNumber(cell).value_or(qint64(fallback));
    return number >= 0 && number < count ? E(number) : fallback;
}
/// A number in the cell, or a text of one in the invariant or the user's format.
std::optional<double> SheetNumber(const QVariant& cell);
/// "true", "false" and the other forms of the invariant format; anything else is false.
bool SheetBoolean(const QVariant& cell);
/// A whole number without decimals.
QString SheetText(const QVariant& cell);

/// Where each row of a sheet goes by its level: below the line of the last row that had a lower level. A jump of
/// several levels still nests one level deeper. The parents' levels are their positions in the stack, from 0.
template <class Node>
class TLevelNesting
{
public:
    /// `parents` are the lines that rows can go below, outermost first; `last` is that of the row read before, at
    /// `level`.
    TLevelNesting(std::vector<Node> parents, std::optional<Node> last, int level)
        : FParents(std::move(parents)), FLast(std::move(last)), FLevel(level)
    {
    }

    /// The parent of the next row, which has this level; none ends the sheet.
    std::optional<Node> ParentOf(int level)
    {
        if (FLevel < level && FLast)
            FParents.push_back(*FLast);
        else if (FLevel > level)
            while (int(FParents.size()) > level)
                FParents.pop_back();
        if (FParents.empty())
            return std::nullopt;
        return FParents.back();
    }

    void Added(Node node, int level)
    {
        FLast = std::move(node);
        FLevel = level;
    }

private:
    std::vector<Node> FParents;
    std::optional<Node> FLast;
    int FLevel;
};

} // namespace quenley
