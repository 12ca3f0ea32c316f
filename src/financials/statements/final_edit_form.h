#pragma once

#include "core/modules/report_data.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "ui/templates/base/template_form.h"
#include "ui/templates/data/load_save_form.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace quenley {

class TAuditReportDataStatement;

/// "Calculate statement": where the values come from. The periods to copy stand under the copy, which alone reads
/// them.
class TAuditReportDataStatementsCopyFromInitialDialog : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataStatementsCopyFromInitialDialog)

public:
    /// The control trial balance is offered only for the final version. The editor's help page tells what each source
    /// does.
    TAuditReportDataStatementsCopyFromInitialDialog(bool withControl, int helpContext)
        : TTemplateSDIForm({.Caption = tr("Calculate statement"), .Icon = "calculate", .HelpContext = helpContext}),
          Copy(this, "Copy", tr("Calculate"), "ok", {.run = [this] { Close(mrOk); }, .primary = true}),
          Cancel(this, "Cancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }),
          FWithControl(withControl)
    {
        mtChoice.createTable({Field{"SOURCE", tr("Select data source"), FieldType::Integer},
                              Field{"COPY_CURRENT", tr("Current period"), FieldType::Integer}.boolean(),
                              Field{"COPY_PRECURRENT", tr("Period-1 and Period-2"), FieldType::Integer}.boolean()});
        mtChoice.append({{"SOURCE", 0}, {"COPY_CURRENT", 0}, {"COPY_PRECURRENT", 1}});
        const std::pair<QRadioButton*, const char*> sources[]{
            {&rbCopyDataFromInitialReport, "rbCopyDataFromInitialReport"},
            {&rbCalculateFromFinalTB, "rbCalculateFromFinalTB"},
            {&rbCalculateFromControlTB, "rbCalculateFromControlTB"}};
        rbCopyDataFromInitialReport.setText(tr("Copy data from Initial statement"));
        rbCalculateFromFinalTB.setText(tr("Calculate from Final trial balance"));
        rbCalculateFromControlTB.setText(tr("Calculate from Control trial balance"));
        for (int id = 0; const auto& [button, name] : sources) {
            button->setObjectName(name);
            FSources.addButton(button, id++);
        }
        FIndent.setObjectName("dxiIndent");
        ShowSource();
        connect(&FSources, &QButtonGroup::idToggled, this, [this](int id, bool on) {
            if (on && mtChoice["SOURCE"].toInt() != id)
                mtChoice.set("SOURCE", id);
        });
        connect(&mtChoice, &DataSet::currentValueChanged, this, [this] { ShowSource(); });
    }

    int Choice(const char* name)
    {
        if (mtChoice.isEditing())
            mtChoice.post();
        return mtChoice[name].toInt();
    }

    DataSet mtChoice;
    QRadioButton rbCopyDataFromInitialReport, rbCalculateFromFinalTB, rbCalculateFromControlTB;
    Action Copy, Cancel;

protected:
    Layout BuildLayout() override
    {
        Column choices{Label{tr("Select data source")}, rbCopyDataFromInitialReport,
                       Across{Item{FIndent}.width(3), Column{Input{"COPY_CURRENT"}, Input{"COPY_PRECURRENT"}}},
                       rbCalculateFromFinalTB};
        if (FWithControl)
            choices.add(Item{rbCalculateFromControlTB}.named("dxiCalculateFromControlTB"));
        return Column{choices, Buttons{Stretch{}, Copy, Cancel}}.of(mtChoice);
    }

private:
    void ShowSource()
    {
        if (QAbstractButton* button = FSources.button(mtChoice["SOURCE"].toInt()))
            button->setChecked(true);
    }

    bool FWithControl;
    QButtonGroup FSources;
    QWidget FIndent;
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
