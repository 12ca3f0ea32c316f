#pragma once

#include "core/modules/engagement_reports.h"
#include "platform/data/data_set.h"
#include "platform/grid/grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TAuditsReportAuditsList;

/// "Audit register": the period and its choices, the engagements that Refresh reads for them, and the information,
/// team and client of the current one. Print waits for a list.
class TAuditReportAuditsListForm : public TVelTemplateFormRibbon, public IReportForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportAuditsListForm)

public:
    explicit TAuditReportAuditsListForm(TAuditsReportAuditsList& report);
    ~TAuditReportAuditsListForm() override;

    void ShowIt() override { TVelTemplateFormRibbon::ShowIt(); }
    void Close() override { TVelTemplateFormRibbon::Close(); }

    TGridList GetGridList() override;

    /// The period and the three choices, as the user sets them.
    DataSet mtFilter;
    DataGrid dgAudits{"dgAudits"}, dgTeam{"dgTeam"};
    Action acRefresh, acPrint, acClose;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;

private:
    void Refresh();

    TAuditsReportAuditsList& FReport;
};

} // namespace quenley
