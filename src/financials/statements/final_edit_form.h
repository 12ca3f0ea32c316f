#pragma once

#include "core/modules/report_data.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "ui/templates/base/template_form.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

class TAuditReportDataStatement;

/// "Calculate statement": where the values come from.
class TAuditReportDataStatementsCopyFromInitialDialog : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataStatementsCopyFromInitialDialog)

public:
    /// The control trial balance is offered only for the final version.
    explicit TAuditReportDataStatementsCopyFromInitialDialog(bool withControl)
        : TTemplateSDIForm({.Caption = tr("Calculate statement"), .Icon = "calculate"}),
          Copy(this, "Copy", tr("Calculate"), "ok", {.run = [this] { Close(mrOk); }, .primary = true}),
          Cancel(this, "Cancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
    {
        QStringList sources{tr("Copy data from Initial statement"), tr("Calculate from Final trial balance")};
        if (withControl)
            sources << tr("Calculate from Control trial balance");
        mtChoice.createTable({Field{"SOURCE", tr("Select data source"), FieldType::Integer}.choicesFrom(sources),
                              Field{"COPY_CURRENT", tr("Current period"), FieldType::Integer}.boolean(),
                              Field{"COPY_PRECURRENT", tr("Period-1 and Period-2"), FieldType::Integer}.boolean()});
        mtChoice.append({{"SOURCE", 0}, {"COPY_CURRENT", 0}, {"COPY_PRECURRENT", 1}});
    }

    int Choice(const char* name)
    {
        if (mtChoice.isEditing())
            mtChoice.post();
        return mtChoice[name].toInt();
    }

    DataSet mtChoice;
    Action Copy, Cancel;

protected:
    Layout BuildLayout() override
    {
        return Column{Input{"SOURCE", {.kind = EditorKind::Radio, .columns = 1}}.captionAbove(),
                      Group{tr("Copy"), Input{"COPY_CURRENT"}, Input{"COPY_PRECURRENT"}},
                      Buttons{Stretch{}, Copy, Cancel}}
            .of(mtChoice);
    }
};

/// The stored values of a version of a statement, line by line: typed, imported, copied from the initial version or
/// calculated from the final or the control trial balance. Everything it writes, calculations included, runs in its one
/// transaction: Save commits it, Cancel rolls it back.
class TAuditReportDataStatementEdit : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataStatementEdit)

public:
    TAuditReportDataStatementEdit(TAuditReportDataStatement& statement, TRDType version);

    /// How "Calculate" fills the version.
    enum TSource { CopyInitial, FromFinalTB, FromControlTB };
    /// Runs one calculation in the editor's transaction and shows its result; the rows typed so far are written first.
    void Calculate(TSource source, bool copyCurrent, bool copyEarlier);

    Transaction WriteTransaction;
    DataSet qryStatement;
    DataGrid dgStatement{"dgStatement"};
    Action acImport, acCopyFromInitialReport;

protected:
    Layout BuildLayout() override;
    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;

private:
    void Open();

    TAuditReportDataStatement& FStatement;
    TRDType FRDType;
};

} // namespace quenley
