#pragma once

#include "core/modules/contractor_actions.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid.h"
#include "platform/grid/pivot/pivot_view.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/ribbon/ribbon_item.h"
#include "services/reports/report_template.h"
#include "ui/grid/pivot_layouts.h"
#include "ui/templates/base/template_form.h"

#include <QComboBox>

#include <optional>

namespace quenley {

/// The period's variants of a records statement, to combine with its views: all records, from a day on, up to a
/// day, between two.
const std::vector<Macros>& TimesheetReportPeriods();

/// What a report reads of each record: `&view` is the view of a scope, `%own%` the columns that only those views
/// have, each followed by a comma, and `%period%` one of TimesheetReportPeriods.
inline constexpr const char* kTimesheetRecordsSelect =
    "select RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, BILLING_TIME, "
    "cast(DURATION_TIME as numeric(18, 8)) / 60 as DURATION_HOURS, "
    "cast(BILLING_TIME as numeric(18, 8)) / 60 as BILLING_HOURS, CONTRACTOR_ID, CONTRACTOR_CODE, "
    "CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, CONTRACTOR_NAME, CONTRACTOR_SHORTNAME, ADDRESS_CITY_NAME, "
    "REG_ADDRESS_CITY_NAME, ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, WORK_DESCRIPTION, WORK_NOTES, "
    "ROUNDED_DURATION_TIME, RECORD_SUM, BILLING_SUM, OFFICE_ID, OFFICE_NAME, TO_BE_INVOICED, IS_INVOICED, %own% "
    "CONTRACTOR_PREMISE_NAME, CONTRACTOR_EMPLOYEE_NAME, VISIBLE_FOR_CLIENT from &view %period% "
    "order by RECORD_DATE, START_TIME, END_TIME, EMPLOYEE_NAME, ACTIVITY_NAME";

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
    /// The program's own date editors: every key typed stays, and a text that is no date in the user's short date is
    /// refused aloud when the records are read.
    DateEditor edFrom{"edFrom", tr("From")}, edTo{"edTo", tr("To")};
    QComboBox cbSettings;
    TPivotGridSettings FLayouts;

    Action acOwn, acAll, acClients, acOffice, acProjects, acFirstRecord, acLastRecord, acReport;
    Action acNewSettings, acDeleteSettings, acSaveSettings, acExport, acPrint, acInvoiceRecords, acClose;

protected:
    /// `records` has a variant for every entry of `views` (one a scope, in the order of TScope, each with its view
    /// and its own columns) with every period.
    TTimesheetReportForm(const Sql& records, const std::vector<Macros>& views, const std::vector<Field>& fields);

    static bool Holds(const char* code);
    /// A template of the type "ReportsTimesheet.<name>" with the records, only those of `only` when given, and the
    /// period.
    std::unique_ptr<TReportTemplate> ReportTemplate(const QString& name,
                                                    const std::optional<std::vector<Row>>& only = {});
    /// The grid of the records with its filter row, groups and totals, and these columns.
    Grid RecordsGrid(std::vector<GridColumn> columns);
    /// A total of minutes as hours and minutes.
    static QString MinutesTotal(const Value& value);
    /// The columns that lead the records grid in both reports: who, when, for whom and what.
    static std::vector<GridColumn> LeadingColumns();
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
    /// The chosen stored layout takes the pivot's. Named apart from the window's own SaveSettings, which stores the
    /// period and the scope as the window closes.
    void SaveLayout();
    void DeleteSettings();
    void Print();
    void Invoice();
    /// On a record's client, the commands that the modules offer on the client; elsewhere the report's own.
    MenuItems RecordsMenu();
    /// "First record" or "Last record" switched: its date box is greyed and shows no date of its own, only the day of
    /// the first or last record once the records are read; switched off, it shows again the date it held.
    void FollowPeriodToggle(bool end);
    /// The days of the first and the last record read, in the boxes of the ends that have no date of their own.
    void ShowReadPeriod();

    TCRMContractorActionsPopupMenu FClientMenu{CRMContractorActions()};
    const Sql& FRecords;
    const std::vector<Macros>& FViews;
    TScope FScope = tsOwn;
    /// The dates that the boxes held before "First record" and "Last record" were switched on.
    QDate FFromKept, FToKept;
};

} // namespace quenley
