/*
 * Connects the report templates to the rest of the program: RegisterReports sets up the kinds, the
 * built-in folder and the service through which other modules show reports.
 */
#include "services/reports/reports_module.h"

#include "core/services/reports.h"
#include "core/services/vel_services.h"
#include "platform/system/folders.h"
#include "services/reports/banded_template.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/report_template.h"

#include <QDir>

namespace quenley {
namespace {

class TVelReports : public IVelReports
{
public:
    void ShowReports(const QString& type, const std::vector<TReportData>& dataSets) override
    {
        TReportTemplate Report(type);
        // A data set without an ID goes by its name: Name "Items" with an empty ID is added as
        // "Items" twice.
        for (const TReportData& Each : dataSets)
            Report.DatasetList.AddDataSet(Each.Data, Each.Name, Each.ID.isEmpty() ? Each.Name : Each.ID);
        Report.ShowReports();
    }
};

} // namespace

void RegisterReports()
{
    ReportTemplateTypes().RegisterReportTemplateClass<TFrReportTemplate>();
    ReportTemplateTypes().RegisterReportTemplateClass<TFrReportTemplateLD>();
    // This replaces the folders set for the prefix instead of adding to them.
    QDir::setSearchPaths(TBuiltInTemplates::SearchPath, {resourcePath("reports")});
    RegisterService<IVelReports, TVelReports>();
}

} // namespace quenley
