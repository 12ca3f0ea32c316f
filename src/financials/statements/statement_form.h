#pragma once

#include "platform/grid/grid.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TAuditReportDataStatement;

/// Both versions of a statement side by side on two tabs, read-only, negatives in red, with the commands to print,
/// to edit the version shown and to edit the engagement's statement lines.
class TAuditReportDataStatementForm : public TVelTemplateFormRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataStatementForm)

public:
    explicit TAuditReportDataStatementForm(TAuditReportDataStatement& statement);
    ~TAuditReportDataStatementForm() override;

    /// Reads both versions again.
    void Refresh();

    DataGrid dgInitial{"dgInitial"}, dgFinal{"dgFinal"};
    Action acPrint, acEditData, acEditNomenclature, acRefresh, acClose;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    /// Each statement keeps its window's settings apart, under the name of its own window.
    QString GetStorageName() const override;
    QString StoragePath() const override;

private:
    /// The version on the tab shown.
    int ActiveVersion() const;

    TAuditReportDataStatement& FStatement;
};

} // namespace quenley
