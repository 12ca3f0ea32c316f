#pragma once

#include "services/import/excel_macro_kind.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTreeWidget;

namespace quenley {

class DataSet;

/// Edits the settings of a macro import: the sheet, the first row, and the column of each visible field, with its
/// check box for a key.
class TExcelMacroImportForm : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TExcelMacroImportForm)

public:
    TExcelMacroImportForm(const TExcelMacroImportSettings& Settings, const DataSet& Target);

    /// The editors' values; mappings of fields that the tree does not show are dropped.
    TExcelMacroImportSettings Settings() const;

private:
    TExcelMacroImportSettings FSettings;
    QStringList FFields; ///< of the tree's rows
    QLineEdit* edSheetName;
    QSpinBox* seFirstRow;
    QTreeWidget* tlFieldMap;
    QLineEdit* edMacroName;
    QPlainTextEdit* edMacroSource;
};

} // namespace quenley
