/*
 * Shows the timesheet records of a scope and period in a grid beside a list of their clients, and
 * turns them into a pivot export, one PDF per client or e-mails with a PDF attached. After each
 * read, AfterReport rebuilds the client list from the records, and the list's current row becomes
 * FClient, against which Shows filters the records grid. The grouping switch decides whether that
 * filter applies. The record set itself keeps every row, so the pivot and the per-client export
 * work from all of them while printing follows the client chosen. Both PDF paths start from
 * BuildReportTemplate and look their template up by name.
 */
#include "practice/timesheet/report/timesheet_report.h"

#include "core/database/vel_dm.h"
#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "practice/timesheet/report/plain_report.h"
#include "practice/timesheet/report/report_export.h"
#include "practice/timesheet/timesheet.h"
#include "practice/timesheet/timesheet_properties.h"
#include "practice/timesheet/timesheet_rules.h"
#include "services/reports/template_kinds.h"
#include "ui/templates/base/form_utils.h"
#include "util/templates/mustache_objects.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <map>

namespace quenley {
namespace {

// Each record with its client's identity and its engagement.
constexpr auto kOwnColumns = "CONTRACTOR_EMAIL, CONTRACTOR_UIC, CONTRACTOR_VATID, CONTRACTOR_GROUP_NAME, AUDIT_ID, "
                             "AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD,";
// The position in this list is the scope: entry 0 serves tsOwn, entry 4 tsProjects. A scope added
// to TScope or moved within it needs the same change here. Every view gets the same extra columns,
// so one field list fits all five.
const std::vector<Macros> kViews{{{"view", "VIEW_TIMESHEET_PRJ_ALLUSERRECS"}, {"own", kOwnColumns}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_ALLRECS"}, {"own", kOwnColumns}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_ALL_OFCRECS"}, {"own", kOwnColumns}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_OFCEMPL_RCS"}, {"own", kOwnColumns}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_MNGD_RECORDS"}, {"own", kOwnColumns}}};
// Built from kViews, so it has to stay below it: globals of one source file are initialized from
// top to bottom. The base form keeps references to both, which works because they live as long as
// the program.
const Sql kRecords{kTimesheetRecordsSelect, combine(kViews, TimesheetReportPeriods())};
// CONTRACTOR_ID is the one parameter that this window supplies itself, in AddToQueue; the
// message's own values come with the composed e-mail.
const Sql kQueueEmail{"select EMAIL_ID from ADD_CRM_CONTR_MESSAGE_EMAIL_QE(:EMAIL_SUBJECT, :EMAIL_TO, null, null, "
                      ":EMAIL_BODY, :EMAIL_ERROR, :CONTRACTOR_ID, 'CRM_CONTRACTORS', :ACCOUNT_ID, :EMAIL_IS_HTML, "
                      ":EMAIL_SCHEDULED, :EMAIL_SCHEDULED_FOR)"};

constexpr auto kMailTemplateClass = "VIEW_TIMESHEET_ALLRECORDS_GRP";

// The client list and the names of the exported files both take their text from here, so a client
// is called the same in both.
QString ClientText(const Row& row)
{
    return TimesheetProperties().ContractorText(row);
}

/// The common fields, and the client's identity and the engagement.
std::vector<Field> RecordFields()
{
    using F = TAuditTimesheetReportAllRecords;
    // The fields added here are the columns of kOwnColumns. A column added to one list needs its
    // counterpart in the other.
    std::vector<Field> fields = TTimesheetReportForm::CommonFields();
    fields.insert(fields.end(),
                  {Field{"CONTRACTOR_EMAIL", F::tr("Client E-Mail")}, Field{"CONTRACTOR_UIC", F::tr("Client UIC")},
                   Field{"CONTRACTOR_VATID", F::tr("Client VAT ID")},
                   Field{"CONTRACTOR_GROUP_NAME", F::tr("Client Group")},
                   Field{"AUDIT_ID", F::tr("Engagement ID"), FieldType::BigInt}.hidden(),
                   Field{"AUDIT_SHIF", F::tr("Engagement Code")}, Field{"AUDIT_NAME", F::tr("Engagement Name")},
                   Field{"AUDIT_PERIOD", F::tr("Engagement Period")}});
    return fields;
}

} // namespace

TAuditTimesheetReportAllRecords::TAuditTimesheetReportAllRecords()
    : TTimesheetReportForm(kRecords, kViews, RecordFields()),
      acGroupByClient(this, "acGroupByClient", tr("Group by client"), "group",
                      {.run = [this] { SetGroupByClient(acGroupByClient.isChecked()); }, .toggle = true, .on = true}),
      acEMail(this, "acEMail", tr("E-Mail"), "mail",
              {.run = [this] { SendEmail(); },
               .enabled = [this] { return Loaded() && acGroupByClient.isChecked() && !mtClients.isEmpty(); },
               .visible = [] { return HasModule<IVelMessaging>(); }})
{
    // Mirrors the two branches of Export: on the data page with grouping off there is neither a
    // pivot nor a list of clients to export, so the command is greyed.
    acExport.enabledWhen([this] { return Loaded() && (AnalysisShown() || acGroupByClient.isChecked()); });
    // An in-memory list with one row per client, filled by FillClients. The hidden e-mail column
    // is the one that SendEmail names as the recipients' address.
    mtClients.createTable({Field{"CONTRACTOR_ID", tr("Client ID"), FieldType::BigInt}.hidden(),
                           Field{"CONTRACTOR_NAME", tr("Client"), FieldType::String, 255},
                           Field{"CONTRACTOR_EMAIL", tr("E-Mail"), FieldType::String, 255}.hidden()});
    // Moving through the client list is what switches the records grid to another client.
    connect(&mtClients, &DataSet::currentChanged, this, [this] { FollowClient(); });
    StoreChecked(acGroupByClient);
}

TAuditTimesheetReportAllRecords::~TAuditTimesheetReportAllRecords() = default;

Layout TAuditTimesheetReportAllRecords::BuildLayout()
{
    std::vector<GridColumn> columns = LeadingColumns();
    // BILLING_TIME and BILLING_HOURS are the same quantity in minutes and in hours: a record of 90
    // minutes counts 90 in the first, whose total MinutesTotal turns into hours and minutes, and
    // 1.50 in the second.
    columns.insert(columns.end(), {"ROUNDED_DURATION_TIME",
                                   GridColumn{"RECORD_SUM"}.sum(),
                                   GridColumn{"BILLING_SUM"}.sum(),
                                   "OFFICE_NAME",
                                   GridColumn{"TO_BE_INVOICED"}.checkBox(),
                                   GridColumn{"IS_INVOICED"}.checkBox(),
                                   GridColumn{"AUDIT_NAME"}.width(140),
                                   GridColumn{"VISIBLE_FOR_CLIENT"}.checkBox(),
                                   "CONTRACTOR_PREMISE_NAME",
                                   "CONTRACTOR_EMPLOYEE_NAME",
                                   GridColumn{"BILLING_TIME"}
                                       .hidden()
                                       .align(Qt::AlignRight)
                                       .footer({.function = Aggregate::Sum, .text = MinutesTotal}),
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
    // The filter depends on FClient and on the grouping switch, neither of which is part of the
    // data, so a change of either has to be followed by a refilter, as FollowClient does.
    Grid records = RecordsGrid(std::move(columns)).filter([this](const Row& row) { return Shows(row); });
    Grid clients = Grid{dgClients, mtClients}.readOnly().multiSelect().searchPanel().columns(
        {GridColumn{"CONTRACTOR_NAME"}.stretch()});
    return Pages(Splitter{clients, records}.named("spClients"));
}

void TAuditTimesheetReportAllRecords::BuildRibbon(Ribbon& bar)
{
    bar.addContext({"rcTimesheet", tr("Timesheet"), QColor(0, 128, 64)});
    bar.addTab({"rtReport",
                tr("Report"),
                {RecordsGroup(),
                 {"dxbGroup", tr("Group"), {ribbon::large(acGroupByClient), acInvoiceRecords}},
                 PeriodGroup(),
                 CubeGroup(),
                 {"dxbGeneral", tr("General"), {ribbon::large(acExport), acEMail, acPrint}}},
                "rcTimesheet"});
}

void TAuditTimesheetReportAllRecords::AfterReport()
{
    // The list comes first, because SetGroupByClient ends in FollowClient, which takes the client
    // from the list's current row.
    FillClients();
    SetGroupByClient(acGroupByClient.isChecked());
}

void TAuditTimesheetReportAllRecords::DefaultPivot(PivotLayout& layout)
{
    layout.move("CONTRACTOR_ID", PivotArea::Row);
    layout.move("RECORD_DATE", PivotArea::Column);
    // Dates are gathered by quarter within their year: 14 May 2024 falls in the column of the
    // second quarter of 2024. The result of find is used directly, so RECORD_DATE must remain
    // among the report's fields.
    layout.find("RECORD_DATE")->dateGroup = PivotDateGroup::YearQuarter;
    layout.move("ROUNDED_DURATION_TIME", PivotArea::Data);
}

std::unique_ptr<TReportTemplate> TAuditTimesheetReportAllRecords::BuildReportTemplate()
{
    // The records of the client chosen, or those selected when several are; the pivot keeps seeing all.
    std::vector<Row> shown = dgRecords.selectedRows();
    // One selected row counts as no selection. With grouping on, a client with 12 records and one
    // row selected gives a report of 12, while three selected rows give a report of those three.
    if (shown.size() < 2 && acGroupByClient.isChecked() && mtRecords.isOpen()) {
        shown.clear();
        for (const Row& row : mtRecords.allRows())
            if (Shows(row))
                shown.push_back(row);
    }
    // With grouping on, the rows are passed even when there are none, since an empty list still
    // restricts the report; leaving the argument out means all records.
    if (shown.size() >= 2 || acGroupByClient.isChecked())
        return ReportTemplate("AllRecords", shown);
    return ReportTemplate("AllRecords");
}

void TAuditTimesheetReportAllRecords::Export()
{
    if (AnalysisShown())
        ExportPivot();
    else if (acGroupByClient.isChecked())
        ExportClients();
}

void TAuditTimesheetReportAllRecords::SetGroupByClient(bool on)
{
    // When the switch itself makes this call, its state already equals the argument, so it is not
    // set a second time.
    if (acGroupByClient.isChecked() != on)
        acGroupByClient.setChecked(on);
    dgClients.setVisible(on);
    FollowClient();
}

void TAuditTimesheetReportAllRecords::FillClients()
{
    // The first map leaves one entry per client, with the text and e-mail of the first record met;
    // later records of the same client are ignored.
    std::map<qint64, std::pair<QString, QString>> byKey;
    for (const Row& row : mtRecords.allRows())
        if (const qint64 id = row["CONTRACTOR_ID"].toInt64(); !byKey.contains(id))
            byKey.emplace(id, std::pair{ClientText(row), row["CONTRACTOR_EMAIL"].toString()});
    // The second map sorts by text and then by key, so two clients of the same name stay separate
    // rows. Keys 7 "Beta", 3 "Beta" and 9 "Alpha" come out as Alpha 9, Beta 3, Beta 7. The
    // comparison goes by character code, so capitals precede small letters.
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
    // An empty list leaves a null client rather than the one from the previous read.
    FClient = mtClients.isEmpty() ? Value() : mtClients["CONTRACTOR_ID"];
    dgRecords.refilter();
}

bool TAuditTimesheetReportAllRecords::Shows(const Row& record) const
{
    // Both the grid's filter and BuildReportTemplate ask this, so a report of one client holds the
    // records that belong to the client on screen.
    return !acGroupByClient.isChecked() || record["CONTRACTOR_ID"] == FClient;
}

std::vector<qint64> TAuditTimesheetReportAllRecords::ChosenClients() const
{
    std::vector<qint64> ids;
    for (const Row& row : dgClients.selectedRows())
        ids.push_back(row["CONTRACTOR_ID"].toInt64());
    // With nothing selected the current client stands in, so the result is empty only when the
    // list is.
    if (ids.empty() && !mtClients.isEmpty())
        ids.push_back(mtClients["CONTRACTOR_ID"].toInt64());
    return ids;
}

QStringList TAuditTimesheetReportAllRecords::ExportPerClient(const QString& templateName, const QString& folder,
                                                             bool addToDate, const std::vector<qint64>& clients)
{
    const QDir target(folder);
    // The blank test is needed beside exists(): QDir takes an empty path for the current
    // directory, which does exist.
    if (folder.trimmed().isEmpty() || !target.exists())
        throw Error(tr("The folder \"%1\" does not exist.").arg(folder));
    std::unique_ptr<TReportTemplate> report = BuildReportTemplate();
    TReportTemplateItem* item = report->FindItem(templateName);
    if (!item)
        throw Error(tr("There is no report template \"%1\".").arg(templateName));
    // Grouped from all the records, not from those the grid shows, because the clients to export
    // need not be the current one.
    std::map<qint64, std::vector<Row>> byClient;
    for (const Row& row : mtRecords.allRows())
        byClient[row["CONTRACTOR_ID"].toInt64()].push_back(row);
    TReportDataSetItem& records = report->DatasetList.AddDataSet(mtRecords, tr("Records"), "Records");
    // Written aside first, so that a failure leaves the folder as it was.
    QTemporaryDir aside(target.filePath(".export-XXXXXX"));
    // Creating the folder also shows that the target can be written to before any report is made.
    // As it lies inside the target, the later renames stay in one place, and its destructor
    // removes it with any drafts left, also after an exception.
    if (!aside.isValid())
        throw Error(tr("Cannot write to the folder \"%1\".").arg(folder));
    // With "Last record" on, the end box has no date of its own, so today's date is used. A null
    // date stands for names without a date.
    TPerClientFileNames names(addToDate ? (acLastRecord.isChecked() ? QDate::currentDate() : edTo.value().toDate())
                                        : QDate());
    // The record that was current comes back last, after the template has given back the records.
    const RowId current = mtRecords.currentId();
    // Locals are destroyed in reverse order, so kind, declared below this guard, is gone before
    // the guard moves the record back. Declaring kind above it would turn that order round.
    const auto restore = qScopeGuard([&] { mtRecords.moveTo(current); });
    // One run of the template for all the files: it is read and compiled once. The windows stay as they are
    // meanwhile.
    const std::unique_ptr<TBaseReportTemplateItem> kind = item->NewKind();
    if (!kind)
        throw Error(tr("There is no report template \"%1\".").arg(templateName));
    std::vector<QString> written;
    for (const qint64 id : clients) {
        // A client without records gets no file, so fewer paths than clients may come back. An
        // entry that is found has at least one row, which the calls to front() below rely on.
        const auto found = byClient.find(id);
        if (found == byClient.end())
            continue;
        // The template's record set is narrowed to this client, and the current record is moved to
        // his first one, so both agree while the report is written.
        records.SelectRows(found->second);
        mtRecords.moveTo(found->second.front().id());
        const QString name = names.Next(ClientText(found->second.front()), id);
        // The folder aside is the draft: moving the files out of it at the end is what makes the export whole.
        QFile file(aside.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            throw Error(tr("Cannot write the file \"%1\".").arg(file.fileName()));
        kind->SaveReport(file, "PDF");
        file.close();
        // Writes are buffered, so a full disk may show only when close() flushes them; the error
        // is therefore read after closing.
        if (file.error() != QFile::NoError)
            throw Error(tr("Cannot write the file \"%1\".").arg(file.fileName()));
        written.push_back(name);
    }
    QStringList paths;
    for (const QString& name : written) {
        const QString path = target.filePath(name);
        // QFile::rename does not overwrite, so a file from an earlier export has to go first. If
        // it cannot be removed, the rename fails and reports it.
        QFile::remove(path);
        if (!QFile::rename(aside.filePath(name), path))
            throw Error(tr("Cannot write the file \"%1\".").arg(path));
        paths << path;
    }
    return paths;
}

void TAuditTimesheetReportAllRecords::ExportClients()
{
    // This template serves only to list the names for the dialog; ExportPerClient builds its own.
    std::unique_ptr<TReportTemplate> report = BuildReportTemplate();
    QStringList names;
    for (const TReportTemplateItem* item : report->LoadItems())
        names << item->Name();
    TInstance<TAuditTimesheetReportAllRecordsExportReport> dialog(names);
    // An index below zero means that no template is chosen, which ends the export just as
    // cancelling does.
    if (dialog.ShowModal() != mrOk || dialog.cbTemplate.currentIndex() < 0)
        return;
    const WaitCursor wait;
    const QStringList files = ExportPerClient(dialog.cbTemplate.currentText(), dialog.edFolder.text(),
                                              dialog.cbAddToDate.isChecked(), ChosenClients());
    showInformation(tr("%n file(s) written.", nullptr, int(files.size())));
}

QByteArray TAuditTimesheetReportAllRecords::ClientPdf()
{
    // Built anew for each message, because the rows it receives depend on the client that is
    // current at that moment.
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
    // The report attached is made as the message is queued, after this: it holds only this client's records.
    FollowClient();
    return QueueComposedEmail(VelDM->cnVel, kQueueEmail, {{"CONTRACTOR_ID", FClient}}, email);
}

void TAuditTimesheetReportAllRecords::SendEmail()
{
    std::unique_ptr<TReportTemplate> report = BuildReportTemplate();
    QStringList names;
    for (const TReportTemplateItem* item : report->LoadItems())
        names << item->Name();
    // Sorted before the user chooses, since the number that comes back is an index into this
    // order.
    names.sort();
    const int chosen = VelServices->GetDialogs().ChooseFromList(names, {});
    // Choosing nothing does not stop the mailing: the name stays empty and the messages go without
    // an attachment. It is kept in a member because ClientPdf reads it later, from the
    // attachment's callback.
    MailTemplate = chosen >= 0 ? names[chosen] : QString();
    TMustacheObjectList objects;
    objects.AddObject(tr("Clients"), "Contractors", mtClients);
    objects.AddObject(tr("Timesheets"), "Timesheet", mtRecords);
    TEmailRecipients recipients{.ObjectName = "Contractors",
                                .EmailField = "CONTRACTOR_EMAIL",
                                .DisplayFields = {"CONTRACTOR_NAME"},
                                .AddToQueue = [this](const TComposedEmail& email) { return AddToQueue(email); }};
    if (!MailTemplate.isEmpty())
        recipients.Attachments.push_back({MailTemplate + ".pdf", "application/pdf", [this] { return ClientPdf(); }});
    for (const Row& row : dgClients.selectedRows())
        recipients.Rows.push_back(row.id());
    // With no client selected, the message goes to the current one. The command is enabled only
    // while the list has rows, so there is a current row to take.
    if (recipients.Rows.empty())
        recipients.Rows.push_back(mtClients.currentId());
    AuditApp->Get<IVelMessaging>().SendEmailsToRows(kMailTemplateClass, objects, recipients);
}

void RegisterTimesheetReport()
{
    // Only the way to open each window is stored here; a form is made or shown when the stored
    // function is called.
    TimesheetReportWindow() = [] { TFormUtils::ShowForm<TAuditTimesheetReportAllRecords>(); };
    TimesheetPlainReportWindow() = [] { TFormUtils::ShowForm<TTimesheetReportAllRecords>(); };
}

} // namespace quenley
