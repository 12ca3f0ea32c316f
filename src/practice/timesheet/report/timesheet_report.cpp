#include "practice/timesheet/report/timesheet_report.h"

#include "core/database/vel_dm.h"
#include "core/modules/timesheet.h"
#include "core/rights/acl.h"
#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "platform/grid/export/grid_table.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "practice/timesheet/report/report_export.h"
#include "practice/timesheet/timesheet.h"
#include "practice/timesheet/timesheet_fields.h"
#include "practice/timesheet/timesheet_properties.h"
#include "practice/timesheet/timesheet_rules.h"
#include "services/reports/template_kinds.h"
#include "ui/templates/base/form_utils.h"
#include "util/grid/export/grid_formats.h"
#include "util/grid/grid_files.h"
#include "util/templates/mustache_objects.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace quenley {
namespace {

const std::vector<Macros> kViews{{{"view", "VIEW_TIMESHEET_PRJ_ALLUSERRECS"}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_ALLRECS"}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_ALL_OFCRECS"}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_OFCEMPL_RCS"}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_MNGD_RECORDS"}}};
const std::vector<Macros> kPeriods{{{"period", ""}},
                                   {{"period", "where RECORD_DATE >= :FROMDATE"}},
                                   {{"period", "where RECORD_DATE <= :TODATE"}},
                                   {{"period", "where RECORD_DATE between :FROMDATE and :TODATE"}}};
const Sql kRecords{
    "select RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, BILLING_TIME, "
    "cast(DURATION_TIME as numeric(18, 2)) / 60 as DURATION_HOURS, "
    "cast(BILLING_TIME as numeric(18, 2)) / 60 as BILLING_HOURS, CONTRACTOR_ID, CONTRACTOR_CODE, "
    "CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, CONTRACTOR_NAME, CONTRACTOR_SHORTNAME, CONTRACTOR_EMAIL, CONTRACTOR_UIC, "
    "CONTRACTOR_VATID, "
    "CONTRACTOR_GROUP_NAME, ADDRESS_CITY_NAME, REG_ADDRESS_CITY_NAME, ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, "
    "WORK_DESCRIPTION, WORK_NOTES, ROUNDED_DURATION_TIME, RECORD_SUM, BILLING_SUM, OFFICE_ID, OFFICE_NAME, "
    "TO_BE_INVOICED, IS_INVOICED, AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, CONTRACTOR_PREMISE_NAME, "
    "CONTRACTOR_EMPLOYEE_NAME, VISIBLE_FOR_CLIENT from &view %period% "
    "order by RECORD_DATE, START_TIME, END_TIME, EMPLOYEE_NAME, ACTIVITY_NAME",
    combine(kViews, kPeriods)};
const Sql kQueueEmail{"select EMAIL_ID from ADD_CRM_CONTR_MESSAGE_EMAIL_QE(:EMAIL_SUBJECT, :EMAIL_TO, null, null, "
                      ":EMAIL_BODY, :EMAIL_ERROR, :CONTRACTOR_ID, 'CRM_CONTRACTORS', :ACCOUNT_ID, :EMAIL_IS_HTML, "
                      ":EMAIL_SCHEDULED, :EMAIL_SCHEDULED_FOR)"};

constexpr auto kMailTemplateClass = "VIEW_TIMESHEET_ALLRECORDS_GRP";

bool Holds(const char* code)
{
    return VelServices->GetUser().GetACL(code) != aclNone;
}

/// The client and the activity as the user's display setting shows them.
QString ClientText(const Row& row)
{
    return TimesheetProperties().ContractorText(row);
}

QString ActivityText(const Row& row)
{
    return TimesheetProperties().ActivityText(row);
}

Field Minutes(const char* name, const QString& label)
{
    return Field{name, label, FieldType::BigInt}.onGetText(
        [](const Row&, const Value& value) { return FormatMinutesText(value.isNull() ? 0 : value.toInt64()); });
}

} // namespace

TAuditTimesheetReportAllRecords::TAuditTimesheetReportAllRecords()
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
      acGroupByClient(this, "acGroupByClient", tr("Group by client"), "group",
                      {.run = [this] { SetGroupByClient(acGroupByClient.isChecked()); }, .toggle = true, .on = true}),
      acFirstRecord(this, "acFirstRecord", tr("First record"), "first",
                    {.run = [this] { edFrom.setEnabled(!acFirstRecord.isChecked()); }, .toggle = true}),
      acLastRecord(this, "acLastRecord", tr("Last record"), "last",
                   {.run = [this] { edTo.setEnabled(!acLastRecord.isChecked()); }, .toggle = true}),
      acReport(this, "acReport", tr("Report"), "report", {.shortcut = "F9", .run = [this] { Report(); }}),
      acNewSettings(this, "acNewSettings", tr("New settings"), "add",
                    {.run = [this] { NewSettings(); }, .enabled = [this] { return Loaded() && AnalysisShown(); }}),
      acDeleteSettings(this, "acDeleteSettings", tr("Delete settings"), "delete",
                       {.run = [this] { DeleteSettings(); },
                        .enabled = [this] { return Loaded() && AnalysisShown() && cbSettings.currentIndex() > 0; }}),
      acSaveSettings(this, "acSaveSettings", tr("Save settings"), "save",
                     {.run = [this] { SaveSettings(); },
                      .enabled = [this] { return Loaded() && AnalysisShown() && cbSettings.currentIndex() > 0; }}),
      acExport(this, "acExport", tr("Export"), "export",
               {.run = [this] { Export(); },
                .enabled = [this] { return Loaded() && (AnalysisShown() || acGroupByClient.isChecked()); }}),
      acEMail(this, "acEMail", tr("E-Mail"), "mail",
              {.run = [this] { SendEmail(); },
               .enabled = [this] { return Loaded() && acGroupByClient.isChecked() && !mtClients.isEmpty(); },
               .visible = [] { return HasModule<IVelMessaging>(); }}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P", .run = [this] { Print(); }, .enabled = [this] { return Loaded(); }}),
      acInvoiceRecords(this, "acInvoiceRecords", tr("Invoice"), "money",
                       {.hint = tr("Invoice the selected records"),
                        .run = [this] { Invoice(); },
                        .enabled =
                            [this] {
                                return Loaded() && !mtRecords.isEmpty() &&
                                       VelServices->GetUser().GetACL("TimesheetInvoicing") == aclWrite;
                            },
                        .visible = [] { return HasModule<IAuditTimesheet>(); }}),
      acClose(this, "acClose", tr("Close"), "close", [this] { Close(); })
{
    const std::vector<Field> fields{
        Field{"RECORD_ID", tr("ID"), FieldType::BigInt}.hidden(),
        Field{"EMPLOYEE_ID", tr("Employee ID"), FieldType::BigInt}.hidden(),
        Field{"EMPLOYEE_NAME", tr("Employee")}.width(92), Field{"RECORD_DATE", tr("Date"), FieldType::Date},
        TimesheetTimeField("START_TIME", tr("Start")), TimesheetTimeField("END_TIME", tr("End")),
        Minutes("DURATION_TIME", tr("Duration")), Minutes("BILLING_TIME", tr("Billing time")),
        Field{"DURATION_HOURS", tr("Hours"), FieldType::Decimal, 2}.format("0.00"),
        Field{"BILLING_HOURS", tr("Billing hours"), FieldType::Decimal, 2}.format("0.00"),
        // The pivot and the grid group a client by its key, so that two clients of one name stay two, and show
        // him as the user's display setting says.
        Field{"CONTRACTOR_ID", tr("Client"), FieldType::BigInt}.onGetText(
            [](const Row& row, const Value&) { return ClientText(row); }),
        Field{"CONTRACTOR_CODE", tr("Client Code")}, Field{"CONTRACTOR_EXT_CODE", tr("Client Ext code")},
        Field{"CONTRACTOR_EXT_CODE2", tr("Client Ext code 2")},
        Field{"CONTRACTOR_NAME", tr("Client name")}.hidden().onGetText(
            [](const Row& row, const Value&) { return ClientText(row); }),
        Field{"CONTRACTOR_SHORTNAME", tr("Client short name")}.hidden(), Field{"CONTRACTOR_EMAIL", tr("Client E-Mail")},
        Field{"CONTRACTOR_UIC", tr("Client UIC")}, Field{"CONTRACTOR_VATID", tr("Client VAT ID")},
        Field{"CONTRACTOR_GROUP_NAME", tr("Client Group")}, Field{"ADDRESS_CITY_NAME", tr("Client City")},
        Field{"REG_ADDRESS_CITY_NAME", tr("Client City (Registration)")},
        Field{"ACTIVITY_ID", tr("Activity"), FieldType::BigInt}.onGetText(
            [](const Row& row, const Value&) { return ActivityText(row); }),
        Field{"ACTIVITY_CODE", tr("Activity code")},
        Field{"ACTIVITY_NAME", tr("Activity name")}.hidden().onGetText(
            [](const Row& row, const Value&) { return ActivityText(row); }),
        Field{"WORK_DESCRIPTION", tr("Description")}.width(60), Field{"WORK_NOTES", tr("Note")},
        Minutes("ROUNDED_DURATION_TIME", tr("Rounded time")),
        Field{"RECORD_SUM", tr("Sum"), FieldType::Decimal, 2}.money(),
        Field{"BILLING_SUM", tr("To bill"), FieldType::Decimal, 2}.money(),
        Field{"OFFICE_ID", tr("Office ID"), FieldType::BigInt}.hidden(), Field{"OFFICE_NAME", tr("Office")},
        Field{"TO_BE_INVOICED", tr("To be invoiced"), FieldType::Integer}.boolean(),
        Field{"IS_INVOICED", tr("Invoiced"), FieldType::Integer}.boolean(),
        Field{"AUDIT_ID", tr("Engagement ID"), FieldType::BigInt}.hidden(), Field{"AUDIT_SHIF", tr("Engagement Code")},
        Field{"AUDIT_NAME", tr("Engagement Name")}, Field{"AUDIT_PERIOD", tr("Engagement Period")},
        Field{"CONTRACTOR_PREMISE_NAME", tr("Client premise name")},
        Field{"CONTRACTOR_EMPLOYEE_NAME", tr("Client employee name")},
        Field{"VISIBLE_FOR_CLIENT", tr("Visible for client"), FieldType::Integer}.boolean()};
    mtRecords.define({.select = kRecords.variant(0), .key = {"RECORD_ID"}}, fields);
    mtRecords.setReadOnly(true);
    mtClients.createTable({Field{"CONTRACTOR_ID", tr("Client ID"), FieldType::BigInt}.hidden(),
                           Field{"CONTRACTOR_NAME", tr("Client"), FieldType::String, 255},
                           Field{"CONTRACTOR_EMAIL", tr("E-Mail"), FieldType::String, 255}.hidden()});
    connect(&mtClients, &DataSet::currentChanged, this, [this] { FollowClient(); });

    for (QDateEdit* date : {&edFrom, &edTo}) {
        date->setCalendarPopup(true);
        date->setDate(QDate::currentDate());
    }
    edFrom.setObjectName("edFrom");
    edTo.setObjectName("edTo");
    cbSettings.setObjectName("cbSettings");
    cbSettings.setMinimumContentsLength(18);
    cbSettings.addItem(tr("<choose>"));
    connect(&cbSettings, &QComboBox::activated, this, [this](int index) { ApplySettings(index - 1); });
    pgAnalysis.setObjectName("pgAnalysis");

    const auto date = [](QDateEdit& edit) { return edit.date().toString(Qt::ISODate); };
    StoreValue(
        "ChoosePeriod/FromDate", [&, date] { return date(edFrom); },
        [this](const QString& value) { edFrom.setDate(QDate::fromString(value, Qt::ISODate)); });
    StoreValue(
        "ChoosePeriod/ToDate", [&, date] { return date(edTo); },
        [this](const QString& value) { edTo.setDate(QDate::fromString(value, Qt::ISODate)); });
    StoreValue(
        "ChoosePeriod/Scope", [this] { return QString::number(int(FScope)); },
        [this](const QString& value) {
            const int scope = value.toInt();
            // A scope whose permission is gone falls back to the own records.
            const bool allowed = (scope != tsAll || Holds("TimesheetReports")) &&
                                 (scope != tsClients || Holds("TSOfficeContrReps")) &&
                                 (scope != tsOffice || Holds("TSOfficeMateReps"));
            FScope = scope >= tsOwn && scope <= tsProjects && allowed ? TScope(scope) : tsOwn;
        });
    StoreChecked(acFirstRecord);
    StoreChecked(acLastRecord);
    StoreChecked(acGroupByClient);
}

TAuditTimesheetReportAllRecords::~TAuditTimesheetReportAllRecords() = default;

Layout TAuditTimesheetReportAllRecords::BuildLayout()
{
    const auto minutesTotal = [](const Value& value) {
        return FormatMinutesText(value.isNull() ? 0 : value.toInt64());
    };
    Grid records =
        Grid{dgRecords, mtRecords}
            .readOnly()
            .multiSelect()
            .filterRow()
            .groupPanel()
            .groupFooters()
            .contextMenu({acInvoiceRecords, acPrint})
            .filter([this](const Row& row) { return Shows(row); })
            .columns({GridColumn{"EMPLOYEE_NAME"}.count(),
                      "RECORD_DATE",
                      "START_TIME",
                      "END_TIME",
                      GridColumn{"DURATION_TIME"}.footer({.function = Aggregate::Sum, .text = minutesTotal}),
                      GridColumn{"DURATION_HOURS"}.sum("0.00"),
                      GridColumn{"CONTRACTOR_ID"}.width(160),
                      GridColumn{"ACTIVITY_ID"}.width(120),
                      GridColumn{"WORK_DESCRIPTION"}.width(180),
                      GridColumn{"WORK_NOTES"}.width(120),
                      "ROUNDED_DURATION_TIME",
                      GridColumn{"RECORD_SUM"}.sum(),
                      GridColumn{"BILLING_SUM"}.sum(),
                      "OFFICE_NAME",
                      GridColumn{"TO_BE_INVOICED"}.checkBox(),
                      GridColumn{"IS_INVOICED"}.checkBox(),
                      GridColumn{"AUDIT_NAME"}.width(140),
                      GridColumn{"VISIBLE_FOR_CLIENT"}.checkBox(),
                      "CONTRACTOR_PREMISE_NAME",
                      "CONTRACTOR_EMPLOYEE_NAME",
                      GridColumn{"BILLING_TIME"}.hidden().footer({.function = Aggregate::Sum, .text = minutesTotal}),
                      GridColumn{"BILLING_HOURS"}.hidden().sum("0.00"),
                      GridColumn{"CONTRACTOR_EMAIL"}.hidden(),
                      GridColumn{"CONTRACTOR_UIC"}.hidden(),
                      GridColumn{"CONTRACTOR_VATID"}.hidden(),
                      GridColumn{"CONTRACTOR_GROUP_NAME"}.hidden(),
                      GridColumn{"CONTRACTOR_CODE"}.hidden(),
                      GridColumn{"CONTRACTOR_EXT_CODE"}.hidden(),
                      GridColumn{"CONTRACTOR_EXT_CODE2"}.hidden(),
                      GridColumn{"ADDRESS_CITY_NAME"}.hidden(),
                      GridColumn{"REG_ADDRESS_CITY_NAME"}.hidden(),
                      GridColumn{"ACTIVITY_CODE"}.hidden(),
                      GridColumn{"AUDIT_SHIF"}.hidden(),
                      GridColumn{"AUDIT_PERIOD"}.hidden()});
    Grid clients = Grid{dgClients, mtClients}.readOnly().multiSelect().searchPanel().columns(
        {GridColumn{"CONTRACTOR_NAME"}.stretch()});
    return Tabs{Page{tr("Data"), Splitter{clients, records}.named("spClients")}.named("tsData").flush(),
                Page{tr("Analysis"), Item{pgAnalysis}}.named("tsAnalysis").flush()}
        .named("pcReport")
        .flush();
}

void TAuditTimesheetReportAllRecords::BuildRibbon(Ribbon& bar)
{
    bar.addContext({"rcTimesheet", tr("Timesheet"), QColor(0, 128, 64)});
    bar.addTab({"rtReport",
                tr("Report"),
                {{"dxbRecords", tr("Records"), {acOwn, acAll, ribbon::newColumn(), acClients, acOffice, acProjects}},
                 {"dxbGroup", tr("Group"), {ribbon::large(acGroupByClient), acInvoiceRecords}},
                 {"dxbPeriod",
                  tr("Period"),
                  {ribbon::editor(&edFrom, tr("From")), acFirstRecord, ribbon::newColumn(),
                   ribbon::editor(&edTo, tr("To")), acLastRecord, ribbon::newColumn(), ribbon::large(acReport)}},
                 {"dxbCube",
                  tr("Cube"),
                  {ribbon::editor(&cbSettings, tr("Settings")), acNewSettings, acDeleteSettings, acSaveSettings}},
                 {"dxbGeneral", tr("General"), {ribbon::large(acExport), acEMail, acPrint}}},
                "rcTimesheet"});
}

bool TAuditTimesheetReportAllRecords::AnalysisShown() const
{
    const auto* tabs = dynamic_cast<QTabWidget*>(LayoutControl().item("pcReport").widget());
    return tabs && tabs->currentIndex() == 1;
}

void TAuditTimesheetReportAllRecords::SetScope(TScope scope)
{
    FScope = scope;
    if (Loaded())
        Report();
}

void TAuditTimesheetReportAllRecords::SetGroupByClient(bool on)
{
    if (acGroupByClient.isChecked() != on)
        acGroupByClient.setChecked(on);
    dgClients.setVisible(on);
    FollowClient();
}

void TAuditTimesheetReportAllRecords::CloseRecords()
{
    if (mtRecords.isOpen())
        pgAnalysis.setSource(mtRecords, {});
    mtRecords.close();
    mtClients.clear();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TAuditTimesheetReportAllRecords::Report()
{
    const WaitCursor wait;
    CloseRecords();
    const bool from = !acFirstRecord.isChecked(), to = !acLastRecord.isChecked();
    mtRecords.setSource({.select = kRecords.with({kViews[FScope][0], kPeriods[(from ? 1 : 0) + (to ? 2 : 0)][0]}),
                         .key = {"RECORD_ID"}});
    ReadTransaction.start();
    mtRecords.open({{"FROMDATE", edFrom.date()}, {"TODATE", edTo.date()}});
    FillClients();
    std::vector<RowId> all(mtRecords.rowIds());
    pgAnalysis.setSource(mtRecords, std::move(all));
    if (pgAnalysis.pivotLayout().in(PivotArea::Row).empty()) {
        PivotLayout layout = pgAnalysis.pivotLayout();
        layout.move("CONTRACTOR_ID", PivotArea::Row);
        layout.move("RECORD_DATE", PivotArea::Column);
        layout.find("RECORD_DATE")->dateGroup = PivotDateGroup::YearQuarter;
        layout.move("ROUNDED_DURATION_TIME", PivotArea::Data);
        pgAnalysis.setPivotLayout(layout);
    }
    FillSettings();
    SetGroupByClient(acGroupByClient.isChecked());
}

void TAuditTimesheetReportAllRecords::FillClients()
{
    std::map<qint64, std::pair<QString, QString>> byKey;
    for (const Row& row : mtRecords.allRows())
        if (const qint64 id = row["CONTRACTOR_ID"].toInt64(); !byKey.contains(id))
            byKey.emplace(id, std::pair{ClientText(row), row["CONTRACTOR_EMAIL"].toString()});
    std::map<std::pair<QString, qint64>, QString> clients;
    for (const auto& [id, client] : byKey)
        clients.emplace(std::pair{client.first, id}, client.second);
    const DataSet::Batch batch(mtClients);
    mtClients.clear();
    for (const auto& [client, email] : clients)
        mtClients.load(
            {{"CONTRACTOR_ID", client.second}, {"CONTRACTOR_NAME", client.first}, {"CONTRACTOR_EMAIL", email}});
    mtClients.first();
}

void TAuditTimesheetReportAllRecords::FollowClient()
{
    FClient = mtClients.isEmpty() ? Value() : mtClients["CONTRACTOR_ID"];
    dgRecords.refilter();
}

bool TAuditTimesheetReportAllRecords::Shows(const Row& record) const
{
    return !acGroupByClient.isChecked() || record["CONTRACTOR_ID"] == FClient;
}

std::vector<qint64> TAuditTimesheetReportAllRecords::ChosenClients() const
{
    std::vector<qint64> ids;
    for (const Row& row : dgClients.selectedRows())
        ids.push_back(row["CONTRACTOR_ID"].toInt64());
    if (ids.empty() && !mtClients.isEmpty())
        ids.push_back(mtClients["CONTRACTOR_ID"].toInt64());
    return ids;
}

std::vector<qint64> TAuditTimesheetReportAllRecords::ChosenRecords() const
{
    std::vector<qint64> ids;
    for (const Row& row : dgRecords.selectedRows())
        ids.push_back(row["RECORD_ID"].toInt64());
    if (ids.empty() && mtRecords.isOpen() && !mtRecords.isEmpty())
        ids.push_back(mtRecords["RECORD_ID"].toInt64());
    return ids;
}

QString TAuditTimesheetReportAllRecords::PeriodText(bool end) const
{
    if (end ? acLastRecord.isChecked() : acFirstRecord.isChecked())
        return end ? tr("Last record") : tr("First record");
    return QLocale().toString(end ? edTo.date() : edFrom.date(), QLocale::ShortFormat);
}

std::unique_ptr<TReportTemplate> TAuditTimesheetReportAllRecords::BuildReportTemplate()
{
    auto report = std::make_unique<TReportTemplate>("ReportsTimesheet", "AllRecords");
    TReportDataSetItem& records = report->DatasetList.AddDataSet(mtRecords, tr("Records"), "Records");
    // The records of the client chosen, or those selected when several are; the pivot keeps seeing all.
    std::vector<Row> shown = dgRecords.selectedRows();
    if (shown.size() < 2 && acGroupByClient.isChecked() && mtRecords.isOpen()) {
        shown.clear();
        for (const Row& row : mtRecords.allRows())
            if (Shows(row))
                shown.push_back(row);
    }
    if (shown.size() >= 2 || acGroupByClient.isChecked()) {
        records.SelectRows(shown);
        if (!shown.empty())
            mtRecords.moveTo(shown.front().id());
    }
    report->DefaultRecipientEmail =
        mtRecords.isOpen() && !mtRecords.isEmpty() ? mtRecords["CONTRACTOR_EMAIL"].toString() : QString();
    report->Params.AddParam("Start date", PeriodText(false));
    report->Params.AddParam("End date", PeriodText(true));
    return report;
}

void TAuditTimesheetReportAllRecords::Print()
{
    if (AnalysisShown())
        return PrintPreviewGrid(pgAnalysis.resultGrid(), {tr("Timesheet report")});
    BuildReportTemplate()->ShowReports();
}

void TAuditTimesheetReportAllRecords::Export()
{
    if (AnalysisShown())
        ExportPivot();
    else if (acGroupByClient.isChecked())
        ExportClients();
}

void TAuditTimesheetReportAllRecords::ExportPivot()
{
    struct TType
    {
        TGridFormat Format;
        const char* Extension;
    };
    static const TType types[] = {{TGridFormat::Xls, "xls"},
                                  {TGridFormat::Xlsx, "xlsx"},
                                  {TGridFormat::Html, "html"},
                                  {TGridFormat::Xml, "xml"},
                                  {TGridFormat::TabText, "txt"}};
    int chosen = 1;
    const QString path = askSaveFile({.title = tr("Export"),
                                      .filter = tr("Excel file (*.xls)|*.xls|Excel file (*.xlsx)|*.xlsx|HTML File "
                                                   "(*.html)|*.html|XML File (*.xml)|*.xml|Text file (*.txt)|*.txt"),
                                      .fileName = "export",
                                      .extension = "xlsx",
                                      .filterIndex = &chosen});
    if (path.isEmpty())
        return;
    const WaitCursor wait;
    const GridTable table(pgAnalysis.resultGrid());
    replaceFile(path, ExportGrid(table, types[std::clamp(chosen, 0, 4)].Format));
}

QStringList TAuditTimesheetReportAllRecords::ExportPerClient(const QString& templateName, const QString& folder,
                                                             bool addToDate, const std::vector<qint64>& clients)
{
    const QDir target(folder);
    if (folder.trimmed().isEmpty() || !target.exists())
        throw Error(tr("The folder \"%1\" does not exist.").arg(folder));
    std::unique_ptr<TReportTemplate> report = BuildReportTemplate();
    TReportTemplateItem* item = report->FindItem(templateName);
    if (!item)
        throw Error(tr("There is no report template \"%1\".").arg(templateName));
    std::map<qint64, std::vector<Row>> byClient;
    for (const Row& row : mtRecords.allRows())
        byClient[row["CONTRACTOR_ID"].toInt64()].push_back(row);
    TReportDataSetItem& records = report->DatasetList.AddDataSet(mtRecords, tr("Records"), "Records");
    // Written aside first, so that a failure leaves the folder as it was.
    QTemporaryDir aside(target.filePath(".export-XXXXXX"));
    if (!aside.isValid())
        throw Error(tr("Cannot write to the folder \"%1\".").arg(folder));
    TPerClientFileNames names(addToDate ? (acLastRecord.isChecked() ? QDate::currentDate() : edTo.date()) : QDate());
    // The record that was current comes back last, after the template has given back the records.
    const RowId current = mtRecords.currentId();
    const auto restore = qScopeGuard([&] { mtRecords.moveTo(current); });
    // One run of the template for all the files: it is read and compiled once. The windows stay as they are
    // meanwhile.
    const std::unique_ptr<TBaseReportTemplateItem> kind = item->NewKind();
    if (!kind)
        throw Error(tr("There is no report template \"%1\".").arg(templateName));
    std::vector<QString> written;
    for (const qint64 id : clients) {
        const auto found = byClient.find(id);
        if (found == byClient.end())
            continue;
        records.SelectRows(found->second);
        mtRecords.moveTo(found->second.front().id());
        const QString name = names.Next(ClientText(found->second.front()), id);
        // The folder aside is the draft: moving the files out of it at the end is what makes the export whole.
        QFile file(aside.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            throw Error(tr("Cannot write the file \"%1\".").arg(file.fileName()));
        kind->SaveReport(file, "PDF");
        file.close();
        if (file.error() != QFile::NoError)
            throw Error(tr("Cannot write the file \"%1\".").arg(file.fileName()));
        written.push_back(name);
    }
    QStringList paths;
    for (const QString& name : written) {
        const QString path = target.filePath(name);
        QFile::remove(path);
        if (!QFile::rename(aside.filePath(name), path))
            throw Error(tr("Cannot write the file \"%1\".").arg(path));
        paths << path;
    }
    return paths;
}

void TAuditTimesheetReportAllRecords::ExportClients()
{
    std::unique_ptr<TReportTemplate> report = BuildReportTemplate();
    QStringList names;
    for (const TReportTemplateItem* item : report->LoadItems())
        names << item->Name();
    TInstance<TAuditTimesheetReportAllRecordsExportReport> dialog(names);
    if (dialog.ShowModal() != mrOk || dialog.cbTemplate.currentIndex() < 0)
        return;
    const WaitCursor wait;
    const QStringList files = ExportPerClient(dialog.cbTemplate.currentText(), dialog.edFolder.text(),
                                              dialog.cbAddToDate.isChecked(), ChosenClients());
    showInformation(tr("%n file(s) written.", nullptr, int(files.size())));
}

QByteArray TAuditTimesheetReportAllRecords::ClientPdf()
{
    std::unique_ptr<TReportTemplate> report = BuildReportTemplate();
    TReportTemplateItem* item = report->FindItem(MailTemplate);
    if (!item)
        throw Error(tr("There is no report template \"%1\".").arg(MailTemplate));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    item->SaveToStream(pdf, "PDF");
    return pdf.data();
}

qint64 TAuditTimesheetReportAllRecords::AddToQueue(const TComposedEmail& email)
{
    FollowClient();
    TComposedEmail message = email;
    if (!MailTemplate.isEmpty()) {
        // Made now, while this client is current: it holds only his records.
        const QByteArray pdf = ClientPdf();
        message.Attachments.push_back({MailTemplate + ".pdf", "application/pdf", [pdf] { return pdf; }});
    }
    return QueueComposedEmail(VelDM->cnVel, kQueueEmail, {{"CONTRACTOR_ID", FClient}}, message);
}

void TAuditTimesheetReportAllRecords::SendEmail()
{
    std::unique_ptr<TReportTemplate> report = BuildReportTemplate();
    QStringList names;
    for (const TReportTemplateItem* item : report->LoadItems())
        names << item->Name();
    names.sort();
    const int chosen = VelServices->GetDialogs().ChooseFromList(names, {});
    MailTemplate = chosen >= 0 ? names[chosen] : QString();
    TMustacheObjectList objects;
    objects.AddObject(tr("Clients"), "Contractors", mtClients);
    objects.AddObject(tr("Timesheets"), "Timesheet", mtRecords);
    TEmailRecipients recipients{.ObjectName = "Contractors",
                                .EmailField = "CONTRACTOR_EMAIL",
                                .DisplayFields = {"CONTRACTOR_NAME"},
                                .AddToQueue = [this](const TComposedEmail& email) { return AddToQueue(email); }};
    for (const Row& row : dgClients.selectedRows())
        recipients.Rows.push_back(row.id());
    if (recipients.Rows.empty())
        recipients.Rows.push_back(mtClients.currentId());
    AuditApp->Get<IVelMessaging>().SendEmailsToRows(kMailTemplateClass, objects, recipients);
}

void TAuditTimesheetReportAllRecords::Invoice()
{
    const std::vector<qint64> records = ChosenRecords();
    if (records.empty())
        return;
    const Value current = mtRecords["RECORD_ID"];
    const auto back = qScopeGuard([&] {
        if (mtRecords.isOpen())
            mtRecords.locate("RECORD_ID", current);
    });
    if (AuditApp->Timesheet().InvoiceRecords(records))
        Report();
}

void TAuditTimesheetReportAllRecords::FillSettings()
{
    cbSettings.clear();
    cbSettings.addItem(tr("<select>"));
    if (FLayouts.Count() == 0)
        FLayouts.Load();
    QStringList names;
    for (int index = 0; index < FLayouts.Count(); ++index)
        names << FLayouts.Item(index).Name();
    cbSettings.addItems(names);
    cbSettings.setCurrentIndex(0);
}

void TAuditTimesheetReportAllRecords::ApplySettings(int index)
{
    if (!Loaded() || index < 0 || index >= FLayouts.Count())
        return;
    const QByteArray stored = FLayouts.Item(index).SaveDataToStream();
    if (!stored.isEmpty())
        pgAnalysis.setPivotLayout(PivotLayout::fromBytes(stored));
    cbSettings.setCurrentIndex(index + 1);
}

void TAuditTimesheetReportAllRecords::NewSettings()
{
    const std::optional<QString> name = askText(tr("New settings"), tr("Name"), tr("report"));
    if (!name || name->trimmed().isEmpty())
        return;
    auto item = std::make_unique<TPivotGridItem>(FLayouts);
    item->SetName(name->trimmed());
    item->LoadDataFromStream(pgAnalysis.pivotLayout().toBytes());
    item->Save(); // before it joins the list: a layout that failed to store is not offered
    FLayouts.Add(std::move(item));
    cbSettings.addItem(name->trimmed());
    cbSettings.setCurrentIndex(cbSettings.count() - 1);
}

void TAuditTimesheetReportAllRecords::SaveSettings()
{
    const int index = cbSettings.currentIndex() - 1;
    if (index < 0 || index >= FLayouts.Count())
        return;
    TPivotGridItem& item = FLayouts.Item(index);
    item.LoadDataFromStream(pgAnalysis.pivotLayout().toBytes());
    item.Save();
}

void TAuditTimesheetReportAllRecords::DeleteSettings()
{
    const int index = cbSettings.currentIndex() - 1;
    if (index < 0 || index >= FLayouts.Count() || !confirm(tr("Delete record?")))
        return;
    FLayouts.Delete(index);
    cbSettings.removeItem(index + 1);
    cbSettings.setCurrentIndex(0);
}

void RegisterTimesheetReport()
{
    TimesheetReportWindow() = [] { TFormUtils::ShowForm<TAuditTimesheetReportAllRecords>(); };
}

} // namespace quenley
