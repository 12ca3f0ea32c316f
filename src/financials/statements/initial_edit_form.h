#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/office/view/office_editor.h"
#include "ui/templates/data/load_save_form.h"

#include <QTimer>

#include <map>

namespace quenley {

class TAuditReportDataStatement;
class Workbook;

/// The initial version of a statement as a protected sheet: per line the additions and the earlier periods to enter,
/// and the note as the comment of the addition, beside formulas that show how the current value is built from the
/// line's trial-balance amount, its children and the entered values of other lines. Save writes back only what was
/// changed in the sheet; the formulas' cells are never saved.
class TAuditReportDataStatementEditInitial : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataStatementEditInitial)

public:
    explicit TAuditReportDataStatementEditInitial(TAuditReportDataStatement& statement);

    /// The sheet's columns, from 1 (A).
    enum TColumn {
        colCode = 2,
        colName,
        colTB,
        colCalculated,
        colCorrection,
        colFromCorrections,
        colRowTotal,
        colUnfiltered,
        colCurrent,
        colPrevious,
        colPrePrevious
    };
    /// The sheet row of the first line; the headers are in the row above.
    static constexpr int kFirstRow = 3;

    Workbook& Sheet();
    /// The sheet row of a line, or 0.
    int RowOf(qint64 lineID) const;
    /// What the addition's cell shows where the line's corrections differ from its own addition: the corrections of
    /// its children, a sign and its own. Nothing where the cell shows its value as it is (an empty or equal addition);
    /// an empty text where the corrections cannot be read.
    static std::optional<QString> CorrectionText(const QVariant& correction, const QVariant& fromCorrections);

    Transaction ReadTransaction;
    Transaction WriteTransaction;
    DataSet qryStatement, qryFormulas;
    OfficeEditor ssItems{DocumentKind::Workbook};
    Action acImport;

protected:
    Layout BuildLayout() override;
    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;
    /// The sheet differs from the lines as they were read in what Save writes.
    bool HasUnsavedChanges() const override;

private:
    /// A line whose figures or note the sheet changes: the figures and the names of those that changed (empty for
    /// none), and the new note (empty when it stays).
    struct TLineEdit
    {
        qint64 ItemID;
        Value Current, Previous, PrePrevious;
        QString ChangedColumns;
        QString Note;
    };
    std::vector<TLineEdit> SheetEdits();
    void BuildSheet();
    /// Paints the additions of the lines whose corrections differ from them, after every change of the sheet.
    void PaintCorrections();

    /// What a line holds when the editor opened, to write only what the sheet changed.
    struct TStored
    {
        Value Current, Previous, PrePrevious;
        QString Note;
    };

    TAuditReportDataStatement& FStatement;
    std::map<qint64, int> FItemRows;
    std::map<qint64, TStored> FStored;
    /// The text that each row's addition is painted with now.
    std::map<int, QString> FPainted;
    QTimer FRepaint;
};

} // namespace quenley
