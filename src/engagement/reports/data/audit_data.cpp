/*
 * Supplies the engagement data report with its data, its window and its print template. The data
 * module's constructor sets the scope, starts the read-only transaction and opens the engagement's
 * row. The window and the templates then read through the same Sets, and so within the same
 * transaction, until Reopen starts a new one.
 */
#include "engagement/reports/data/audit_data.h"

#include "core/database/vel_dm.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/reports/data/audit_data_form.h"
#include "engagement/reports/registry/report_items.h"
#include "platform/widgets/busy.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {

// ReadTransaction is declared before Sets, which is constructed on it and is destroyed before it.
TAuditReportAuditDataDM::TAuditReportAuditDataDM(IAuditDataMethod& engagement, qint64 stepID)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly), Sets(ReadTransaction), FMethod(engagement), FStepID(stepID)
{
    // The scope has to be set before the first open, since it decides which engagement and section
    // the sets read.
    Sets.SetScope(TAuditDataScope::Engagement(engagement.AuditID(), stepID));
    OpenDataSets();
}

TAuditReportAuditDataDM::~TAuditReportAuditDataDM()
{
    CloseDataSets();
}

void TAuditReportAuditDataDM::OpenDataSets()
{
    ReadTransaction.start();
    Sets.fbdsAudits.open();
}

void TAuditReportAuditDataDM::CloseDataSets()
{
    // The sets are closed before their transaction ends. A rollback loses nothing, because the
    // transaction only reads.
    Sets.Close();
    ReadTransaction.rollback();
}

void TAuditReportAuditDataDM::Reopen()
{
    const WaitCursor wait;
    CloseDataSets();
    OpenDataSets();
}

std::unique_ptr<TReportTemplate> TAuditReportAuditDataDM::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Reports", "AuditData");
    // The template gets the module's own sets, not copies, so it must not be used after the module
    // is gone.
    AddAuditDataSets(report->DatasetList, Sets, AuditDataSetNames());
    return report;
}

void TAuditReportAuditData::ShowReport()
{
    GetReportTemplate()->ShowReports();
}

IReportForm* TAuditReportAuditData::CreateReportForm()
{
    return &TFormUtils::CreateForm<TAuditReportAuditDataForm>(*this);
}

void RegisterAuditDataReport()
{
    RegisterAuditReportKind<TAuditReportAuditData>({.Report = TAuditReport::AuditData,
                                                    .Name = "Audit.Report.AuditData",
                                                    .TemplateType = "Reports.AuditData",
                                                    .Caption = TAuditReportAuditData::tr("Data")});
}

} // namespace quenley
