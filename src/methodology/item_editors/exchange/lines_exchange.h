#pragma once

#include "methodology/item_editors/exchange/line_sheet.h"
#include "methodology/item_editors/lines/struct_line.h"

#include <functional>

namespace quenley {

/// How the lines of a kind stand in its sheet: the columns that every kind has, with the kind's own after
/// "Description". The root line is the first row; the sheet carries no IDs, UIDs, references or rules.
struct TLineSheetLayout
{
    QString SheetName;
    std::vector<TSheetColumn> OwnColumns = {};
    std::function<QVariantList(const TAuditStructLine&)> WriteOwn = {};
    /// Gets the row's cells of the kind's own columns, in their order.
    std::function<void(TAuditStructLine&, const QVariantList&)> ReadOwn = {};
};

/// Writes the tree, the root first and each line before those below it, and opens the file.
void SaveLinesToXLS(const QString& fileName, const TAuditStructLine& root, const TLineSheetLayout& layout);
/// The first row goes into the root; the lines of the other rows are added after the root's children, each below the
/// line of the last row of a lower level, up to the first row whose level is not a positive number. Nothing is
/// stored until the item is saved.
void LoadLinesFromXLS(const QString& fileName, TAuditStructLine& root, const TLineSheetLayout& layout);

} // namespace quenley
