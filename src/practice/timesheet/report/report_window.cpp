/*
 * Reads time records for a scope and a period, shows them as a grid and as a pivot with chart, and
 * prints, exports or invoices them. Report() is the hub: it takes FScope, the two toggles and the
 * date boxes, picks the view and the period condition, reopens mtRecords and hands its rows to
 * pgAnalysis. Grid, pivot, printing and invoicing share mtRecords, so a changed date box has no
 * effect on the rows until the next Report(). A derived window supplies the statement, the views,
 * the fields and the starting pivot.
 */
#include "practice/timesheet/report/report_window.h"

#include "core/database/vel_dm.h"
#include "core/modules/timesheet.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/errors.h"
#include "platform/grid/export/grid_printer.h"
#include "platform/grid/export/grid_table.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/chart/chart_view.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "practice/timesheet/timesheet_fields.h"
#include "practice/timesheet/timesheet_properties.h"
#include "practice/timesheet/timesheet_rules.h"
#include "util/grid/export/grid_formats.h"
#include "util/grid/grid_files.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTabWidget>

#include <algorithm>

namespace quenley {
namespace {

/// The period's variants of every records statement, in this order: all records, from a day on, up to a day, both.
enum TPeriodVariant { pvAll, pvFrom, pvTo, pvBetween };

// The text follows the user's display setting, so it is worked out from the row when shown and is
// no key to group or compare by.
QString ClientText(const Row& row)
{
    return TimesheetProperties().ContractorText(row);
}

QString ActivityText(const Row& row)
{
    return TimesheetProperties().ActivityText(row);
}

} // namespace

// A static inside the function is built on the first call. Report windows use the list while their
// own constants at namespace level are initialized, when a constant of this source file might not
// exist yet.
const std::vector<Macros>& TimesheetReportPeriods()
{
    // Same order as TPeriodVariant, which indexes the list. Each entry holds exactly one macro,
    // because Report() takes element 0 alone. Both limits are inclusive: from the 1st to the 1st
    // reads that one day.
    static const std::vector<Macros> periods{{{"period", ""}},
                                             {{"period", "where RECORD_DATE >= :FROMDATE"}},
                                             {{"period", "where RECORD_DATE <= :TODATE"}},
                                             {{"period", "where RECORD_DATE between :FROMDATE and :TODATE"}}};
    return periods;
}

// `views` must have an entry for every scope, at the scope's number, since Report() indexes it
// with FScope unchecked. The scope actions take their check mark from FScope, so whatever sets the
// scope, a click or the stored settings, also decides which one appears pressed. The commands on
// pivot settings need loaded records and the analysis page in front; deleting and saving also need
// a real entry chosen, as entry 0 is only the prompt.
TTimesheetReportForm::TTimesheetReportForm(const Sql& records, const std::vector<Macros>& views,
                                           const std::vector<Field>& fields)
    : TVelTemplateFormRibbon({.Caption = tr("Report - Timesheets"), .Icon = "timesheet", .HelpContext = 500100}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtRecords(ReadTransaction),
      FLayouts(VelDM->cnVel, "Timesheet", "ReportAllRecords"),
      acOwn(this, "acOwn", tr("Own"), "user",
            {.run = [this] { SetScope(tsOwn); }, .checked = [this] { return FScope == tsOwn; }}),
      acAll(this, "acAll", tr("All"), "users",
            {.run = [this] { SetScope(tsAll); },
             .enabled = [] { return Holds("TimesheetReports"); },
             .checked = [this] { return FScope == tsAll; }}),
      acClients(this, "acClients", tr("Clients"), "client",
                {.run = [this] { SetScope(tsClients); },
                 .enabled = [] { return Holds("TSOfficeContrReps"); },
                 .checked = [this] { return FScope == tsClients; }}),
      acOffice(this, "acOffice", tr("Office"), "organisation",
               {.run = [this] { SetScope(tsOffice); },
                .enabled = [] { return Holds("TSOfficeMateReps"); },
                .checked = [this] { return FScope == tsOffice; }}),
      acProjects(this, "acProjects", tr("Projects"), "engagement",
                 {.run = [this] { SetScope(tsProjects); }, .checked = [this] { return FScope == tsProjects; }}),
      acFirstRecord(this, "acFirstRecord", tr("First record"), "first", {.toggle = true}),
      acLastRecord(this, "acLastRecord", tr("Last record"), "last", {.toggle = true}),
      acReport(this, "acReport", tr("Report"), "report", {.shortcut = "F9", .run = [this] { Report(); }}),
      acNewSettings(this, "acNewSettings", tr("New settings"), "add",
                    {.run = [this] { NewSettings(); }, .enabled = [this] { return Loaded() && AnalysisShown(); }}),
      acDeleteSettings(this, "acDeleteSettings", tr("Delete settings"), "delete",
                       {.run = [this] { DeleteSettings(); },
                        .enabled = [this] { return Loaded() && AnalysisShown() && cbSettings.currentIndex() > 0; }}),
      acSaveSettings(this, "acSaveSettings", tr("Save settings"), "save",
                     {.run = [this] { SaveLayout(); },
                      .enabled = [this] { return Loaded() && AnalysisShown() && cbSettings.currentIndex() > 0; }}),
      acExport(this, "acExport", tr("Export"), "export",
               {.run = [this] { Export(); }, .enabled = [this] { return Loaded() && AnalysisShown(); }}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P", .run = [this] { Print(); }, .enabled = [this] { return Loaded(); }}),
      acInvoiceRecords(this, "acInvoiceRecords", tr("Invoice records"), "money",
                       {.hint = tr("Invoice the selected records"),
                        .run = [this] { Invoice(); },
                        .enabled =
                            [this] {
                                // Invoicing needs write access: a user who may merely read here
                                // finds the command disabled, unlike the scope commands, which
                                // accept any access but none.
                                return Loaded() && !mtRecords.isEmpty() &&
                                       VelServices->GetUser().GetACL("TimesheetInvoicing") == aclWrite;
                            },
                        .visible = [] { return HasModule<ITimesheet>(); }}),
      acClose(this, "acClose", tr("Close"), "close", [this] { Close(); }),
      FRecords(records),
      FViews(views)
{
    // The fields are defined once, with the first variant as a placeholder; Report() later
    // exchanges only the statement. Nothing is read yet.
    mtRecords.define({.select = FRecords.variant(0), .key = {"RECORD_ID"}}, fields);
    mtRecords.setReadOnly(true);
    for (DateEditor* date : {&edFrom, &edTo}) {
        date->setObjectName(date->field().name());
        // Without stored settings the period is today alone.
        date->setValue(QDate::currentDate());
    }
    // Also when the window's settings switch them on as it opens.
    connect(&acFirstRecord, &QAction::toggled, this, [this] { FollowPeriodToggle(false); });
    connect(&acLastRecord, &QAction::toggled, this, [this] { FollowPeriodToggle(true); });
    cbSettings.setObjectName("cbSettings");
    cbSettings.setMinimumContentsLength(18);
    cbSettings.addItem(tr("<choose>"));
    // Entry 0 is the prompt, so a layout's index is one less than its entry's; the prompt itself
    // arrives as -1, which ApplySettings ignores.
    connect(&cbSettings, &QComboBox::activated, this, [this](int index) { ApplySettings(index - 1); });
    pgAnalysis.setObjectName("pgAnalysis");
    pgAnalysis.setChartCaption(tr("Diagram"));

    // A text left in a box that is no date is not kept: the box opens on today's date next time.
    const auto read = [](const DateEditor& edit) {
        // The editor throws when its text is no date. Caught here, a half-typed date cannot break
        // the storing of the settings.
        try {
            return edit.value().toDate().toString(Qt::ISODate);
        } catch (const ValidationError&) {
            return QString();
        }
    };
    const auto write = [](DateEditor& edit, const QString& value) {
        // The ISO form reads the same under every language setting. An empty or unreadable text
        // gives an invalid date and so today's.
        const QDate stored = QDate::fromString(value, Qt::ISODate);
        edit.setValue(stored.isValid() ? stored : QDate::currentDate());
    };
    // A box that "First record" or "Last record" greys keeps the date it held before.
    const auto storePeriodEnd = [this, read, write](const QString& name, QAction* toggle, DateEditor* edit,
                                                    QDate* kept) {
        // Works whichever of date and toggle is restored first. With the date first, the box gets
        // it and FollowPeriodToggle moves it to the kept date when the toggle goes on. With the
        // toggle first, the box is already grey and the date goes straight to the kept one.
        StoreValue(
            name,
            [toggle, edit, kept, read] { return toggle->isChecked() ? kept->toString(Qt::ISODate) : read(*edit); },
            [toggle, edit, kept, write](const QString& value) {
                if (toggle->isChecked())
                    *kept = QDate::fromString(value, Qt::ISODate);
                else
                    write(*edit, value);
            });
    };
    storePeriodEnd("ChoosePeriod/FromDate", &acFirstRecord, &edFrom, &FFromKept);
    storePeriodEnd("ChoosePeriod/ToDate", &acLastRecord, &edTo, &FToKept);
    StoreValue(
        "ChoosePeriod/Scope", [this] { return QString::number(int(FScope)); },
        [this](const QString& value) {
            // A text that is no number reads as 0, and a number outside the known scopes is turned
            // down below before the cast, because FScope later indexes FViews.
            const int scope = value.toInt();
            // A scope whose permission is gone falls back to the own records.
            const bool allowed = (scope != tsAll || Holds("TimesheetReports")) &&
                                 (scope != tsClients || Holds("TSOfficeContrReps")) &&
                                 (scope != tsOffice || Holds("TSOfficeMateReps"));
            FScope = scope >= tsOwn && scope <= tsProjects && allowed ? TScope(scope) : tsOwn;
        });
    StoreChecked(acFirstRecord);
    StoreChecked(acLastRecord);
}

TTimesheetReportForm::~TTimesheetReportForm() = default;

// Greys or frees one end of the period. The user's own date is parked in FFromKept or FToKept
// while the box is grey, since ShowReadPeriod() then uses the box to show the first or last day
// read.
void TTimesheetReportForm::FollowPeriodToggle(bool end)
{
    QAction& toggle = end ? acLastRecord : acFirstRecord;
    DateEditor& edit = end ? edTo : edFrom;
    QDate& kept = end ? FToKept : FFromKept;
    if (toggle.isChecked()) {
        // Only an enabled box holds the user's date. In a grey one the value may come from the
        // records read, and keeping that would lose the date the user entered.
        if (edit.isEnabled()) {
            try {
                kept = edit.value().toDate();
            } catch (const ValidationError&) {
                // No valid date to keep: switching the toggle off again then puts today's date
                // into the box.
                kept = {};
            }
        }
        // Emptied so that the placeholder shows, reading "First record" or "Last record" until a
        // report fills in a day.
        edit.setValue(Value());
        edit.setPlaceholderText(toggle.text());
    } else {
        edit.setPlaceholderText({});
        edit.setValue(kept.isValid() ? kept : QDate::currentDate());
    }
    // Comes last, as the check above needs the state from before the toggle.
    edit.setEnabled(!toggle.isChecked());
}

// Fills the grey boxes with the days actually read. With records of the 9th, the 3rd and the 5th,
// an open start shows the 3rd and an open end the 9th. A box whose toggle is off keeps the user's
// date, even when no record falls on it.
void TTimesheetReportForm::ShowReadPeriod()
{
    QDate first, last;
    for (int i = 0; i < mtRecords.rowCount(); ++i) {
        // Every row is compared, so the result does not depend on the order in which the statement
        // returns them.
        const QDate day = mtRecords.rowAt(i)["RECORD_DATE"].toDate();
        if (!day.isValid())
            continue;
        if (!first.isValid() || day < first)
            first = day;
        if (!last.isValid() || day > last)
            last = day;
    }
    // Without a dated record the box is emptied and its placeholder shows again.
    if (acFirstRecord.isChecked())
        edFrom.setValue(first.isValid() ? Value(first) : Value());
    if (acLastRecord.isChecked())
        edTo.setValue(last.isValid() ? Value(last) : Value());
}

bool TTimesheetReportForm::Holds(const char* code)
{
    // Any access level but none is enough; invoicing compares with aclWrite instead.
    return VelServices->GetUser().GetACL(code) != aclNone;
}

std::vector<Field> TTimesheetReportForm::CommonFields()
{
    // A new list on each call, which a derived report may relabel or extend. Other methods here
    // use RECORD_ID, CONTRACTOR_ID and RECORD_DATE by name, so these must stay even where a grid
    // leaves them out.
    return {
        Field{"RECORD_ID", tr("ID"), FieldType::BigInt}.hidden(),
        Field{"EMPLOYEE_ID", tr("Employee ID"), FieldType::BigInt}.hidden(),
        Field{"EMPLOYEE_NAME", tr("Employee")}.width(92), Field{"RECORD_DATE", tr("Date"), FieldType::Date},
        TimesheetTimeField("START_TIME", tr("Start")), TimesheetTimeField("END_TIME", tr("End")),
        TimesheetWorkedMinutesField("DURATION_TIME", tr("Duration")),
        TimesheetWorkedMinutesField("BILLING_TIME", tr("Billing time")),
        TimesheetHoursField("DURATION_HOURS", tr("Hours")), TimesheetHoursField("BILLING_HOURS", tr("Billing hours")),
        // The pivot and the grid group a client by its key, so that two clients of one name stay two, and show
        // him as the user's display setting says.
        Field{"CONTRACTOR_ID", tr("Client"), FieldType::BigInt}.onGetText(
            [](const Row& row, const Value&) { return ClientText(row); }),
        Field{"CONTRACTOR_CODE", tr("Client Code")}, Field{"CONTRACTOR_EXT_CODE", tr("Client Ext code")},
        Field{"CONTRACTOR_EXT_CODE2", tr("Client Ext code 2")},
        Field{"CONTRACTOR_NAME", tr("Client name")}.hidden().onGetText(
            [](const Row& row, const Value&) { return ClientText(row); }),
        Field{"CONTRACTOR_SHORTNAME", tr("Client short name")}.hidden(), Field{"ADDRESS_CITY_NAME", tr("Client City")},
        Field{"REG_ADDRESS_CITY_NAME", tr("Client City (Registration)")},
        Field{"ACTIVITY_ID", tr("Activity"), FieldType::BigInt}.onGetText(
            [](const Row& row, const Value&) { return ActivityText(row); }),
        Field{"ACTIVITY_CODE", tr("Activity code")},
        Field{"ACTIVITY_NAME", tr("Activity name")}.hidden().onGetText(
            [](const Row& row, const Value&) { return ActivityText(row); }),
        Field{"WORK_DESCRIPTION", tr("Description")}.width(60), Field{"WORK_NOTES", tr("Note")},
        TimesheetWorkedMinutesField("ROUNDED_DURATION_TIME", tr("Rounded time")),
        Field{"RECORD_SUM", tr("Sum"), FieldType::Decimal, 2}.money(),
        Field{"BILLING_SUM", tr("To bill"), FieldType::Decimal, 2}.money(),
        Field{"OFFICE_ID", tr("Office ID"), FieldType::BigInt}.hidden(), Field{"OFFICE_NAME", tr("Office")},
        Field{"TO_BE_INVOICED", tr("To be invoiced"), FieldType::Integer}.boolean(),
        Field{"IS_INVOICED", tr("Invoiced"), FieldType::Integer}.boolean(),
        Field{"CONTRACTOR_PREMISE_NAME", tr("Client premise name")},
        Field{"CONTRACTOR_EMPLOYEE_NAME", tr("Client employee name")},
        Field{"VISIBLE_FOR_CLIENT", tr("Visible for client"), FieldType::Integer}.boolean()};
}

Grid TTimesheetReportForm::RecordsGrid(std::vector<GridColumn> columns)
{
    return Grid{dgRecords, mtRecords}
        .readOnly()
        .multiSelect()
        .filterRow()
        .groupPanel()
        .groupFooters()
        .onContextMenu([this] { return RecordsMenu(); })
        .columns(std::move(columns));
}

MenuItems TTimesheetReportForm::RecordsMenu()
{
    // Over a client's cell the menu is that client's; everywhere else, and for a record without a
    // client, it offers invoicing and printing. The checks come before the field is read, so an
    // empty grid ends up with the general menu too.
    const GridColumn* column = dgRecords.currentColumn();
    if (column && column->name() == "CONTRACTOR_ID" && mtRecords.isOpen() && !mtRecords.isEmpty() &&
        !mtRecords["CONTRACTOR_ID"].isNull())
        return FClientMenu.ItemsFor(mtRecords["CONTRACTOR_ID"].toInt64());
    return {acInvoiceRecords, acPrint};
}

QString TTimesheetReportForm::MinutesTotal(const Value& value)
{
    // A sum over no values is null and is written as zero minutes.
    return FormatMinutesText(value.isNull() ? 0 : value.toInt64());
}

std::vector<GridColumn> TTimesheetReportForm::LeadingColumns()
{
    // The minutes are summed as numbers, and only the finished total is turned into text by
    // MinutesTotal.
    return {
        GridColumn{"EMPLOYEE_NAME"}.count(),
        "RECORD_DATE",
        "START_TIME",
        "END_TIME",
        GridColumn{"DURATION_TIME"}.align(Qt::AlignRight).footer({.function = Aggregate::Sum, .text = MinutesTotal}),
        GridColumn{"DURATION_HOURS"}.sum("0.00"),
        GridColumn{"CONTRACTOR_ID"}.width(160),
        GridColumn{"ACTIVITY_ID"}.width(120),
        GridColumn{"WORK_DESCRIPTION"}.width(180),
        GridColumn{"WORK_NOTES"}.width(120)};
}

Layout TTimesheetReportForm::Pages(Layout data)
{
    // AnalysisShown() finds this control by the name "pcReport" and takes the second page for the
    // analysis. Renaming it or putting a page before "tsAnalysis" would mislead printing,
    // exporting and the settings commands.
    return Tabs{
        Page{tr("Data"), std::move(data)}.named("tsData").flush(),
        // Until the records are loaded the analysis has nothing to lay out.
        Page{tr("Analysis"), Item{pgAnalysis}}.named("tsAnalysis").enabledWhen([this] { return Loaded(); }).flush()}
        .named("pcReport")
        .flush();
}

RibbonGroup TTimesheetReportForm::RecordsGroup()
{
    return {"dxbRecords", tr("Records"), {acOwn, acAll, ribbon::newColumn(), acClients, acOffice, acProjects}};
}

RibbonGroup TTimesheetReportForm::PeriodGroup()
{
    return {"dxbPeriod",
            tr("Period"),
            {ribbon::editor(&edFrom, tr("From")), acFirstRecord, ribbon::newColumn(), ribbon::editor(&edTo, tr("To")),
             acLastRecord, ribbon::newColumn(), ribbon::large(acReport)}};
}

RibbonGroup TTimesheetReportForm::CubeGroup()
{
    return {"dxbCube",
            tr("Cube"),
            {ribbon::editor(&cbSettings, tr("Settings")), acNewSettings, acDeleteSettings, acSaveSettings}};
}

bool TTimesheetReportForm::AnalysisShown() const
{
    // When the item is no tab widget the cast gives null and the answer is no.
    const auto* tabs = dynamic_cast<QTabWidget*>(LayoutControl().item("pcReport").widget());
    return tabs && tabs->currentIndex() == 1;
}

void TTimesheetReportForm::SetScope(TScope scope)
{
    FScope = scope;
    // Before the first report the choice is only remembered; afterwards it reads the records again
    // at once.
    if (Loaded())
        Report();
}

// Lets go of the records in the order of their use: first the pivot, which works on the rows of
// mtRecords, then the data set, then the transaction it read in. Called with nothing open, it does
// no harm, so Report() needs no check of its own.
void TTimesheetReportForm::CloseRecords()
{
    if (mtRecords.isOpen())
        pgAnalysis.setSource(mtRecords, {});
    mtRecords.close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TTimesheetReportForm::Report()
{
    const WaitCursor wait;
    // True where a limit applies: a pressed toggle means that this end is open.
    const bool from = !acFirstRecord.isChecked(), to = !acLastRecord.isChecked();
    // A date box holding text that is no date refuses here, before the records shown are closed.
    const Value fromDate = from ? edFrom.value() : Value(), toDate = to ? edTo.value() : Value();
    // From here on the old records are gone; a failure further down leaves the window without any.
    CloseRecords();
    // A start without an end gives pvFrom, so the statement gets "where RECORD_DATE >= :FROMDATE".
    // The limit that does not apply is passed as null below, and its parameter does not occur in
    // the statement.
    const int period = from && to ? pvBetween : from ? pvFrom : to ? pvTo : pvAll;
    // A copy, because the period is added to it; FViews has to stay as it is for the next report.
    Macros macros = FViews[FScope];
    macros.push_back(TimesheetReportPeriods()[period][0]);
    mtRecords.setSource({.select = FRecords.with(macros), .key = {"RECORD_ID"}});
    ReadTransaction.start();
    mtRecords.open({{"FROMDATE", fromDate}, {"TODATE", toDate}});
    // Needs the open records and has to follow the reading of the boxes above, as it overwrites
    // the grey ones.
    ShowReadPeriod();
    // The analysis covers all rows read, whatever is selected in the grid.
    std::vector<RowId> all(mtRecords.rowIds());
    pgAnalysis.setSource(mtRecords, std::move(all));
    // A pivot without row fields has not been arranged yet and gets the starting layout. One that
    // the user or a stored setting arranged survives further reports.
    if (pgAnalysis.pivotLayout().in(PivotArea::Row).empty()) {
        PivotLayout layout = pgAnalysis.pivotLayout();
        DefaultPivot(layout);
        pgAnalysis.setPivotLayout(layout);
    }
    // Returns the settings box to its prompt, though the pivot keeps the layout it has.
    FillSettings();
    AfterReport();
}

// The keys of the selected rows or, when none is selected, of the current one. Empty only without
// records, which is why Invoice() checks for it.
std::vector<qint64> TTimesheetReportForm::ChosenRecords() const
{
    std::vector<qint64> ids;
    for (const Row& row : dgRecords.selectedRows())
        ids.push_back(row["RECORD_ID"].toInt64());
    if (ids.empty() && mtRecords.isOpen() && !mtRecords.isEmpty())
        ids.push_back(mtRecords["RECORD_ID"].toInt64());
    return ids;
}

QString TTimesheetReportForm::PeriodText(bool end) const
{
    // An open end is named, not dated, even though its grey box may show the day found by
    // ShowReadPeriod().
    if (end ? acLastRecord.isChecked() : acFirstRecord.isChecked())
        return end ? tr("Last record") : tr("First record");
    return QLocale().toString((end ? edTo : edFrom).value().toDate(), QLocale::ShortFormat);
}

std::unique_ptr<TReportTemplate> TTimesheetReportForm::ReportTemplate(const QString& name,
                                                                      const std::optional<std::vector<Row>>& only)
{
    auto report = std::make_unique<TReportTemplate>("ReportsTimesheet", name);
    TReportDataSetItem& item = report->DatasetList.AddDataSet(mtRecords, tr("Records"), "Records");
    // No list means all records, whereas an empty list is still passed on as a selection of none.
    if (only) {
        item.SelectRows(*only);
        // Makes the first chosen record current, because the recipient below is taken from the
        // current row. With rows of clients A and B chosen in this order, A's address is proposed.
        if (!only->empty())
            mtRecords.moveTo(only->front().id());
    }
    // Not every report has the address among its fields, and reading it needs an open data set
    // with a row; otherwise the proposal stays empty.
    report->DefaultRecipientEmail = mtRecords.isOpen() && !mtRecords.isEmpty() && mtRecords.hasField("CONTRACTOR_EMAIL")
                                        ? mtRecords["CONTRACTOR_EMAIL"].toString()
                                        : QString();
    report->Params.AddParam("Start date", PeriodText(false));
    report->Params.AddParam("End date", PeriodText(true));
    return report;
}

void TTimesheetReportForm::Print()
{
    // The pivot, and after it its chart on a page of its own.
    if (AnalysisShown())
        return previewGrid(GridTable(pgAnalysis.resultGrid()),
                           {.heading = {tr("Timesheet report")},
                            .pictures = {{tr("Timesheet Diagram"),
                                          [this](QPainter& painter, const QRectF& area) {
                                              paintChart(pgAnalysis.chart().chart(), painter, area);
                                          }}},
                            .landscape = true});
    // Built through the virtual method, so that each report decides which records its template
    // gets.
    BuildReportTemplate()->ShowReports();
}

void TTimesheetReportForm::Export()
{
    // Exports the pivot only; with the data page in front nothing happens.
    if (AnalysisShown())
        ExportPivot();
}

void TTimesheetReportForm::ExportPivot()
{
    struct TType
    {
        TGridFormat Format;
        const char* Extension;
    };
    // In the order of the dialog's filters below, since the chosen filter's index picks the entry:
    // 0 is xls, 1 xlsx, 4 tab-separated text. A new format has to be added at the same place in
    // both.
    static const TType types[] = {{TGridFormat::Xls, "xls"},
                                  {TGridFormat::Xlsx, "xlsx"},
                                  {TGridFormat::Html, "html"},
                                  {TGridFormat::Xml, "xml"},
                                  {TGridFormat::TabText, "txt"}};
    // Proposes xlsx, matching the extension handed to the dialog, and receives the user's choice.
    int chosen = 1;
    const QString path = askSaveFile({.title = tr("Export"),
                                      .filter = tr("Excel file (*.xls)|*.xls|Excel file (*.xlsx)|*.xlsx|HTML File "
                                                   "(*.html)|*.html|XML File (*.xml)|*.xml|Text file (*.txt)|*.txt"),
                                      .fileName = "export",
                                      .extension = "xlsx",
                                      .filterIndex = &chosen});
    // No path means that the dialog was cancelled.
    if (path.isEmpty())
        return;
    const WaitCursor wait;
    const GridTable table(pgAnalysis.resultGrid());
    // The format follows the chosen filter, not the ending typed in the name. The clamp keeps an
    // index outside the table from reading past it.
    replaceFile(path, ExportGrid(table, types[std::clamp(chosen, 0, 4)].Format));
}

void TTimesheetReportForm::Invoice()
{
    const std::vector<qint64> records = ChosenRecords();
    if (records.empty())
        return;
    // Remembered by key, since the rows are read anew when the report runs again.
    const Value current = mtRecords["RECORD_ID"];
    // Runs on every way out, including an exception, and after Report() has reopened the records.
    // If a failed report left them closed, there is nothing to search.
    const auto back = qScopeGuard([&] {
        if (mtRecords.isOpen())
            mtRecords.locate("RECORD_ID", current);
    });
    // Only a finished invoice makes a new reading necessary; after a cancelled one the rows are
    // still current.
    if (AuditApp->Get<ITimesheet>().InvoiceRecords(records))
        Report();
}

void TTimesheetReportForm::FillSettings()
{
    cbSettings.clear();
    cbSettings.addItem(tr("<select>"));
    // The layouts are loaded by the first report and then kept in memory, where NewSettings() and
    // DeleteSettings() keep them in step with the box. While there are none, each report looks
    // again.
    if (FLayouts.Count() == 0)
        FLayouts.Load();
    QStringList names;
    for (int index = 0; index < FLayouts.Count(); ++index)
        names << FLayouts.Item(index).Name();
    // Added after the prompt, so layout 0 is entry 1. All the settings commands count on this
    // shift by one.
    cbSettings.addItems(names);
    cbSettings.setCurrentIndex(0);
}

void TTimesheetReportForm::ApplySettings(int index)
{
    // Catches the prompt, which arrives as -1, and any choice made before records are loaded.
    if (!Loaded() || index < 0 || index >= FLayouts.Count())
        return;
    const QByteArray stored = FLayouts.Item(index).SaveDataToStream();
    // A setting stored without data leaves the pivot as it is.
    if (!stored.isEmpty())
        pgAnalysis.setPivotLayout(PivotLayout::fromBytes(stored));
    // Layout 1 is entry 2 of the box. Setting it by code does not emit QComboBox::activated, so
    // this does not call the method again.
    cbSettings.setCurrentIndex(index + 1);
}

void TTimesheetReportForm::NewSettings()
{
    const std::optional<QString> name = askText(tr("New settings"), tr("Name"), tr("report"));
    // Cancelling and a name of blanks both end here, before anything is created.
    if (!name || name->trimmed().isEmpty())
        return;
    auto item = std::make_unique<TPivotGridItem>(FLayouts);
    item->SetName(name->trimmed());
    item->LoadDataFromStream(pgAnalysis.pivotLayout().toBytes());
    item->Save(); // before it joins the list: a layout that failed to store is not offered
    // Appended to the list and to the box alike, which keeps their positions matching; the new
    // entry is then chosen, so that saving and deleting apply to it.
    FLayouts.Add(std::move(item));
    cbSettings.addItem(name->trimmed());
    cbSettings.setCurrentIndex(cbSettings.count() - 1);
}

void TTimesheetReportForm::SaveLayout()
{
    // With the prompt chosen this is -1 and nothing is saved.
    const int index = cbSettings.currentIndex() - 1;
    if (index < 0 || index >= FLayouts.Count())
        return;
    TPivotGridItem& item = FLayouts.Item(index);
    item.LoadDataFromStream(pgAnalysis.pivotLayout().toBytes());
    item.Save();
}

void TTimesheetReportForm::DeleteSettings()
{
    const int index = cbSettings.currentIndex() - 1;
    // The question comes last in the condition, so it is asked only when there is a layout to
    // delete.
    if (index < 0 || index >= FLayouts.Count() || !confirm(tr("Delete record?")))
        return;
    // The layout goes before its entry: if deleting throws, the box still offers it. The pivot on
    // screen keeps its arrangement.
    FLayouts.Delete(index);
    cbSettings.removeItem(index + 1);
    cbSettings.setCurrentIndex(0);
}

} // namespace quenley
