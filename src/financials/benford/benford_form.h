#pragma once

#include "financials/benford/benford.h"
#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/base/template_form.h"

#include <QPointer>

class QStackedWidget;

namespace quenley {
class ChartView;
class TReportTemplate;
} // namespace quenley

namespace quenley {

/// How often each group of leading digits occurs among the values of one numeric column of a grid's data, against
/// what Benford's law expects; groups that deviate more than the tolerance are drawn in the error colour.
class TAuditReportBenford : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportBenford)

public:
    /// The data analysed are the grid's; the field of its current column is chosen, if it is one to analyse.
    explicit TAuditReportBenford(DataGrid& grid);
    ~TAuditReportBenford() override;

    /// Counts the focused field with the parameters shown.
    void Calculate();
    void Print();
    /// The report template of the analysis with its data and parameters; none before a count, or when the field has
    /// gone.
    std::unique_ptr<TReportTemplate> Report();
    /// Sets position and digits as the presets do.
    void SetTest(int position, int digits);
    QString SelectedField() const { return FSelectedField; }

    DataSet mtFields, mtParams, mtData;
    DataGrid grFields{"grFields"}, grData{"grData"};

    Action acFirst, acSecond, acFirstTwo, acCalculate, acPrint, acClose;

protected:
    Layout BuildLayout() override;

private:
    void ShowChart();

    QPointer<DataSet> FData;
    QString FSelectedField;
    TBenfordTest FTest;
    ChartView* FChart;
    QStackedWidget* FChartPane; ///< A notice until the first count, the chart after it.
};

/// Opens the analysis modally on the grid's data.
void ShowBenford(DataGrid& grid);

} // namespace quenley
