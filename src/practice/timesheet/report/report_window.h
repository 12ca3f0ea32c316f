#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid.h"
#include "platform/grid/pivot/pivot_view.h"
#include "platform/widgets/ribbon/ribbon_item.h"
#include "services/reports/report_template.h"
#include "ui/grid/pivot_layouts.h"
#include "ui/templates/base/template_form.h"

#include <QComboBox>
#include <QDateEdit>

#include <optional>

namespace quenley {

/// The period's variants of a records statement, to combine with its views: all records, from a day on, up to a
/// day, between two.
const std::vector<Macros>& TimesheetReportPeriods();

/// What both reports of work records share: the records of a period in the scope that the user chooses (his own,
/// all, his offices' clients', his office mates', the engagements he leads) in a grid and in a pivot with its chart,
/// drill-down and the stored layouts that both windows list; printing, the export of the pivot and the invoicing of
/// chosen records. The server decides which records a scope holds.
class TTimesheetReportForm : public TVelTemplateFormRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TTimesheetReportForm)

public:
    static constexpr bool MultipleInstances = false;

    enum TScope { tsOwn, tsAll, tsClients, tsOffice, tsProjects };

    ~TTimesheetReportForm() override;

    /// Reads the records again, as "Report" does.
    void Report();
    bool Loaded() const { return mtRecords.isOpen(); }
    void SetScope(TScope scope);
    TScope Scope() const { return FScope; }

    /// The report of the records shown, or of those selected when several are.
    virtual std::unique_ptr<TReportTemplate> BuildReportTemplate() = 0;
    /// The records' selected keys, or the current one.
    std::vector<qint64> ChosenRecords() const;
    /// The fields that both record lists have.
    static std::vector<Field> CommonFields();

    Transaction ReadTransaction;
    DataSet mtRecords;
    DataGrid dgRecords{"dgRecords"};
    PivotView pgAnalysis;
    QDateEdit edFrom, edTo;
    QComboBox cbSettings;
    TPivotGridSettings FLayouts;

    Action acOwn, acAll, acClients, acOffice, acProjects, acFirstRecord, acLastRecord, acReport;
    Action acNewSettings, acDeleteSettings, acSaveSettings, acExport, acPrint, acInvoiceRecords, acClose;

protected:
    /// `records` has a variant for every view of `views` (one a scope, in the order of TScope) with every period.
    TTimesheetReportForm(const Sql& records, const std::vector<Macros>& views, const std::vector<Field>& fields);

    static bool Holds(const char* code);
    /// A template of the type "ReportsTimesheet.<name>" with the records, only those of `only` when given, and the
    /// period.
    std::unique_ptr<TReportTemplate> ReportTemplate(const QString& name,
                                                    const std::optional<std::vector<Row>>& only = {});
    /// The grid of the records with its filter row, groups and totals, and these columns.
    Grid RecordsGrid(std::vector<GridColumn> columns);
    /// The two pages: the data shown as `data`, and the analysis.
    Layout Pages(Layout data);
    RibbonGroup RecordsGroup();
    RibbonGroup PeriodGroup();
    RibbonGroup CubeGroup();
    bool AnalysisShown() const;
    void ExportPivot();
    QString PeriodText(bool end) const;

    /// After the records are read.
    virtual void AfterReport() {}
    /// Where the pivot starts before a stored layout is chosen.
    virtual void DefaultPivot(PivotLayout& layout) = 0;
    virtual void Export();

private:
    void CloseRecords();
    void FillSettings();
    void ApplySettings(int index);
    void NewSettings();
    void SaveSettings();
    void DeleteSettings();
    void Print();
    void Invoice();

    const Sql& FRecords;
    const std::vector<Macros>& FViews;
    TScope FScope = tsOwn;
};

} // namespace quenley
