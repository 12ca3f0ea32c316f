#pragma once

#include "practice/crm/organisation/org_chart.h"
#include "ui/templates/data/db_form.h"
#include "util/languages/languages_dm.h"

#include <memory>

namespace quenley {

/// The firm: its data, its offices and its chart of departments. Everything is written in the window's transaction, so
/// Cancel takes back the chart and the offices deleted here too.
class TCRMOrganisationFormEdit : public TTemplateDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMOrganisationFormEdit)

public:
    /// A null organisation is the default one.
    explicit TCRMOrganisationFormEdit(const Value& organisationID, Transaction* transaction = nullptr);

    DataSet& fbqCountries = AddDataSet();
    DataSet& ibdsOrganisation = AddDataSet();
    DataSet& fbqOffices = AddDataSet();
    DataSet& fbqOrgChart = AddDataSet();

    TOrgChart ocChart{fbqOrgChart};

    Action acOfficeAdd;
    Action acOfficeEdit;
    Action acOfficeDelete;
    Action acChartAdd;
    Action acChartAddChild;
    Action acChartEdit;
    Action acChartDelete;
    Action acChartZoom;
    std::vector<std::unique_ptr<Action>> TypeActions;

protected:
    Layout BuildLayout() override;
    void AfterOpenDatasets() override;

private:
    void AddDepartment(const Value& parent);

    TVelLanguagesDM FLanguages;
    Value FOrganisationID;
};

} // namespace quenley
