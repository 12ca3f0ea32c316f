/*
 * Keeps the window and the data module of an engagement's financial indicators and makes the
 * report on them. The module is created on first demand and shared; Unload, which the destructor
 * also runs, deletes the window before letting go of the module.
 */
#include "financials/indicators/indicators.h"

#include "core/modules/common_datasets.h"
#include "engagement/reports/audit_report_template.h"
#include "financials/indicators/indicators_form.h"
#include "ui/templates/base/form_utils.h"

#include <QCoreApplication>

namespace quenley {

TAuditDataGlobalParamFinancialIndicators::~TAuditDataGlobalParamFinancialIndicators()
{
    Unload();
}

std::shared_ptr<TAuditDataGlobalParametersFinancialIndicatorsDM> TAuditDataGlobalParamFinancialIndicators::SharedDM()
{
    if (!FDM)
        FDM = std::make_shared<TAuditDataGlobalParametersFinancialIndicatorsDM>(FEngagement);
    return FDM;
}

void TAuditDataGlobalParamFinancialIndicators::Show()
{
    // A window that is still kept is shown again instead of a second one being made.
    if (TFormUtils::Kept(FForm)) {
        static_cast<TTemplateWindow*>(FForm.data())->ShowIt();
        return;
    }
    auto& form = TFormUtils::CreateForm<TAuditDataGlobalParametersFinancialIndicatorsForm>(*this);
    FForm = &form;
    form.ShowIt();
}

void TAuditDataGlobalParamFinancialIndicators::Unload()
{
    if (QWidget* form = FForm.data()) {
        // Cleared before the delete, so that code run by the deletion or by the events processed
        // after it finds no window.
        FForm = nullptr;
        delete form;
        QCoreApplication::processEvents();
    }
    FDM.reset();
}

std::unique_ptr<TReportTemplate> TAuditDataGlobalParamFinancialIndicators::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("GlobalParameters", "FinancialIndicators");
    Load();
    // The common data sets are optional: without that part, the report carries just the two
    // indicator tables.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FEngagement.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    report->DatasetList.AddDataSet(DM().mtInitialIndicators, tr("Initial indicators"), "mtInitialIndicators");
    report->DatasetList.AddDataSet(DM().mtFinalIndicators, tr("Final indicators"), "mtFinalIndicators");
    return report;
}

void TAuditDataGlobalParamFinancialIndicators::Print()
{
    GetReportTemplate()->ShowReports();
}

} // namespace quenley
