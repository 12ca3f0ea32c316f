/*
 * Turns a tree of audit lines into the rows of one sheet and back. Saving walks the tree depth
 * first, so that a row's level and its place in the order are all that is left of the nesting;
 * loading reads the rows in that order and rebuilds the tree from the levels. Cells are found by
 * position, so the column list, the enumeration of positions and the order in which a row is
 * written have to change together.
 */
#include "methodology/item_editors/exchange/lines_exchange.h"

#include "util/procs/invariant_values.h"

namespace quenley {
namespace {

// ccOwn is the first position after the shared columns: the kind's own ones start there, or the
// three trailing ones when it has none.
enum TCommonColumn { ccName, ccCode, ccLevel, ccInfoItem, ccValueType, ccDescription, ccOwn };

std::vector<TSheetColumn> ColumnsOf(const TLineSheetLayout& layout)
{
    std::vector<TSheetColumn> columns{{"Name"},
                                      {"Code"},
                                      {"Level", "Level of item (Parent Level + 1)"},
                                      {"InfoItem", "Information Item\r\ntrue,false"},
                                      {"ValueType", "Reference\r\n0 - None\r\n1 - Value\r\n2 - Reference"},
                                      {"Description"}};
    columns.insert(columns.end(), layout.OwnColumns.begin(), layout.OwnColumns.end());
    columns.push_back({"OrderType", "List visualisation\r\n0-3"});
    columns.push_back({"NumberType", "Numbering type\r\n0-4"});
    columns.push_back({"Bullet"});
    return columns;
}

void WriteLines(const TAuditStructLine& line, const TLineSheetLayout& layout, CellValues& rows)
{
    QVariantList row{line.Name,       line.Shif, line.Level(), BoolToText(line.ItemInfoCaption), int(line.ItemRefType),
                     line.Description};
    // WriteOwn has to give one cell for each entry of OwnColumns, since ReadLine finds the
    // trailing cells by that count.
    if (layout.WriteOwn)
        row.append(layout.WriteOwn(line));
    row << int(line.ItemOrderType) << int(line.ItemNumbering) << QString(line.ItemBullet);
    rows.append(row);
    for (int index = 0; index < line.Count(); ++index)
        WriteLines(line.LineAt(index), layout, rows);
}

QVariant CellOf(const QVariantList& row, int column)
{
    // A row may end before the last column; its absent cells read as empty.
    return column < row.size() ? row[column] : QVariant();
}

void ReadLine(TAuditStructLine& line, const QVariantList& row, const TLineSheetLayout& layout)
{
    line.Name = SheetText(CellOf(row, ccName));
    line.Shif = SheetText(CellOf(row, ccCode));
    line.Description = SheetText(CellOf(row, ccDescription));
    line.ItemInfoCaption = SheetBoolean(CellOf(row, ccInfoItem));
    // The count is one above the highest number taken: 3 accepts 0 to 2, and a 3 gives irtValue.
    line.ItemRefType = SheetEnum(CellOf(row, ccValueType), irtValue, 3);
    const int own = int(layout.OwnColumns.size());
    if (layout.ReadOwn)
        layout.ReadOwn(line, row.mid(ccOwn, own));
    // With two own columns the trailing cells are at 8, 9 and 10, as ccOwn is 6.
    line.ItemOrderType = SheetEnum(CellOf(row, ccOwn + own), iotNone, 4);
    line.ItemNumbering = SheetEnum(CellOf(row, ccOwn + own + 1), inArabic, 5);
    // Only the first character counts, and an empty cell keeps the bullet that the line has.
    if (const QString bullet = SheetText(CellOf(row, ccOwn + own + 2)); !bullet.isEmpty())
        line.ItemBullet = bullet.front();
    line.DoChange();
}

} // namespace

void SaveLinesToXLS(const QString& fileName, const TAuditStructLine& root, const TLineSheetLayout& layout)
{
    CellValues rows;
    WriteLines(root, layout, rows);
    TLineSheet(layout.SheetName, ColumnsOf(layout)).Export(fileName, rows);
}

void LoadLinesFromXLS(const QString& fileName, TAuditStructLine& root, const TLineSheetLayout& layout)
{
    const CellValues rows = TLineSheet(layout.SheetName, ColumnsOf(layout)).Import(fileName);
    if (rows.isEmpty())
        return;
    ReadLine(root, rows.front(), layout);
    // The parents start empty, with the root as the last row. For a root at 0 and rows at 1, 2 and
    // 1, the first goes below the root, the second below the first, and the third cuts the parents
    // back to the root.
    TLevelNesting<TAuditStructLine*> nesting({}, &root, SheetInteger(CellOf(rows.front(), ccLevel), 0));
    for (qsizetype index = 1; index < rows.size(); ++index) {
        const int level = SheetInteger(CellOf(rows[index], ccLevel), 0);
        if (level < 1)
            break;
        const std::optional<TAuditStructLine*> parent = nesting.ParentOf(level);
        // A row that is no deeper than the root, such as 1 after a root at 1, has no parent and
        // ends the reading.
        if (!parent)
            break;
        // The nesting keeps this line's address while further lines are appended, so it relies on
        // lines staying where they are.
        TAuditStructLine& line = (*parent)->AppendLine();
        ReadLine(line, rows[index], layout);
        nesting.Added(&line, level);
    }
}

} // namespace quenley
