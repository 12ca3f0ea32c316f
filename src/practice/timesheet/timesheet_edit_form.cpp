/*
 * Edits work records together with the engagement each was spent on, through one updatable view.
 * Define sets up the data and hooks the events: moving to a record or starting an edit narrows the
 * engagement list to that record's client, a change of client picks the engagement anew, and a
 * post settles the time to bill. The engagement list is shared by all rows of the grid and
 * filtered for the current one, so whatever reads it for another row has to look past the filter.
 * Locked and invoiced records are held back both in the grid and in the code that sets the time to
 * bill.
 */
#include "practice/timesheet/timesheet_edit_form.h"

#include "core/modules/timesheet.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/widgets/messages.h"
#include "practice/timesheet/timesheet_fields.h"
#include "practice/timesheet/timesheet_properties.h"
#include "services/reports/report_template.h"

namespace quenley {
namespace {

// One select in four variants, chosen by position: 0 all records, 1 one day, 2 one client, 3 one
// record by its key. kRefreshVariant is such a position, so a variant added before the last one
// must move it too.
const Sql kRecords{"select t.RECORD_ID, t.RECORD_DATE, t.START_TIME, t.END_TIME, t.DURATION_TIME, t.CONTRACTOR_ID, "
                   "t.ACTIVITY_ID, t.WORK_DESCRIPTION, t.WORK_NOTES, t.TO_BE_INVOICED, t.IS_INVOICED, t.AUDIT_ID, "
                   "t.ENGAGEMENT_NAME, t.IS_LOCKED, t.BILLING_TIME, t.CONTRACTOR_CODE, t.CONTRACTOR_EXT_CODE, "
                   "t.CONTRACTOR_EXT_CODE2, t.CONTRACTOR_NAME, t.CONTRACTOR_SHORTNAME, t.ADDRESS_CITY_NAME, "
                   "t.REG_ADDRESS_CITY_NAME, t.CONTRACTOR_EMAIL, t.ACTIVITY_CODE, t.ACTIVITY_NAME "
                   "from VIEW_TIMESHEET_ENG_USER_RECS t &where "
                   "order by t.RECORD_DATE, t.START_TIME, t.END_TIME, t.CONTRACTOR_NAME, t.ACTIVITY_NAME",
                   {{{"where", ""}},
                    {{"where", "where t.RECORD_DATE = :RECORD_DATE"}},
                    {{"where", "where t.CONTRACTOR_ID = :CONTRACTOR_ID"}},
                    {{"where", "where t.RECORD_ID = :OLD_RECORD_ID"}}}};
constexpr int kRefreshVariant = 3;
// The server draws the key of a new record and returns it.
const Sql kInsert{"insert into VIEW_TIMESHEET_ENG_USER_RECS (RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, "
                  "BILLING_TIME, CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION, WORK_NOTES, TO_BE_INVOICED, AUDIT_ID) "
                  "values (:RECORD_DATE, :START_TIME, :END_TIME, :DURATION_TIME, :BILLING_TIME, :CONTRACTOR_ID, "
                  ":ACTIVITY_ID, :WORK_DESCRIPTION, :WORK_NOTES, :TO_BE_INVOICED, :AUDIT_ID) returning RECORD_ID"};
// Client and activity names, ENGAGEMENT_NAME, IS_LOCKED and IS_INVOICED are read from the view but
// never written here. After a change of client or engagement they would be stale, which is why
// Define asks for a refresh after each write.
const Sql kUpdate{"update VIEW_TIMESHEET_ENG_USER_RECS set RECORD_DATE = :RECORD_DATE, START_TIME = :START_TIME, "
                  "END_TIME = :END_TIME, DURATION_TIME = :DURATION_TIME, BILLING_TIME = :BILLING_TIME, "
                  "CONTRACTOR_ID = :CONTRACTOR_ID, ACTIVITY_ID = :ACTIVITY_ID, WORK_DESCRIPTION = :WORK_DESCRIPTION, "
                  "WORK_NOTES = :WORK_NOTES, TO_BE_INVOICED = :TO_BE_INVOICED, AUDIT_ID = :AUDIT_ID "
                  "where RECORD_ID = :OLD_RECORD_ID"};
const Sql kDelete{"delete from VIEW_TIMESHEET_ENG_USER_RECS where RECORD_ID = :OLD_RECORD_ID"};
// Open engagements first, as AUDIT_STAGE orders them.
const Sql kEngagements{"select AUDIT_ID, CONTRACTOR_ID, AUDIT_NAME from VIEW_TIMESHEET_USER_AUDITS "
                       "order by AUDIT_STAGE, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD"};

} // namespace

TAuditTimesheetFormEdit::TAuditTimesheetFormEdit() : TAuditTimesheetFormEdit(teAll, {}, 0, {}) {}

TAuditTimesheetFormEdit::TAuditTimesheetFormEdit(const QDate& date) : TAuditTimesheetFormEdit(teDate, date, 0, {}) {}

TAuditTimesheetFormEdit::TAuditTimesheetFormEdit(qint64 contractorID, const QString& contractorName)
    : TAuditTimesheetFormEdit(teContractor, {}, contractorID, contractorName)
{
}

// The other constructors all delegate to this one, so Define runs once, after the base form and
// the members it uses are built.
TAuditTimesheetFormEdit::TAuditTimesheetFormEdit(TTSEditType type, const QDate& date, qint64 contractorID,
                                                 const QString& name)
    : TTimesheetRecordsForm(tr("Timesheet"), type, date, contractorID, name),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P", .run = [this] { GetReportTemplate()->ShowReports(); }})
{
    Define();
}

void TAuditTimesheetFormEdit::Define()
{
    CommitAtOnce();
    // Defined ahead of the records, whose AUDIT_ID field looks its names up in this dataset.
    qryProjectsFilter.define({.select = kEngagements}, {Field{"AUDIT_ID"}.hidden(), Field{"CONTRACTOR_ID"}.hidden(),
                                                        Field{"AUDIT_NAME", tr("Project")}});
    qryProjectsFilter.setReadOnly(true);
    TTimesheetRecordsForm::Define(
        {.select = kRecords.variant(WhereVariant()),
         .key = {"RECORD_ID"},
         .insert = kInsert,
         .update = kUpdate,
         .remove = kDelete,
         .refresh = kRecords.variant(kRefreshVariant),
         .refreshAfterWrite = true},
        {Field{"AUDIT_ID", tr("Engagement")}.lookup(qryProjectsFilter, "AUDIT_ID", "AUDIT_NAME"),
         TimesheetMinutesField("BILLING_TIME", tr("To Bill")).required(),
         Field{"DURATION_HOURS", tr("Hours"), FieldType::Double}.hidden().calculated([](const Row& row) {
             // Divided by 60.0 to keep the fraction: 90 minutes give 1.5 hours, where whole-number
             // division would give 1. A record without a duration has no hours either, instead of
             // 0.
             return row["DURATION_TIME"].isNull() ? Value() : Value(row["DURATION_TIME"].toInt64() / 60.0);
         }),
         Field{"ENGAGEMENT_NAME", tr("Engagement")}.hidden().readOnly(),
         Field{"IS_LOCKED", tr("Locked engagement")}.hidden().readOnly(),
         Field{"CONTRACTOR_EMAIL", tr("Client's e-mail")}.hidden().readOnly()});
    // Both events are needed: scrolling makes the list follow the current record, and the start of
    // an edit sets it again before an engagement can be picked.
    ibdsMain.beforeEdit.add([this] { FilterEngagements(); });
    ibdsMain.afterScroll.add([this] { FilterEngagements(); });
    ibdsMain.beforePost.add([this] { BillOnPost(); });
    ibdsMain.onChange("CONTRACTOR_ID", [this] { ClientChanged(); });
}

// Goes through the application's module instead of making a form here, so that a window already
// open for that day can be reused.
void TAuditTimesheetFormEdit::OpenDate(const QDate& date)
{
    AuditApp->Timesheet().TimesheetForDate(date);
}

void TAuditTimesheetFormEdit::OpenContractor(qint64 contractorID)
{
    AuditApp->Timesheet().TimesheetForContractor(contractorID);
}

void TAuditTimesheetFormEdit::NewRecord()
{
    // A new record starts without an engagement, whatever its client.
    ibdsMain.set("AUDIT_ID", Value());
    // Left empty and not 0, because BillOnPost fills the time to bill by itself only when it is
    // null.
    ibdsMain.set("DURATION_TIME", Value());
    ibdsMain.set("BILLING_TIME", Value());
}

// An engagement belongs to one client, so the old one is cleared as soon as the client changes.
// The filter must be renewed before the first row is read, or that row could be an engagement of
// the former client. As kEngagements sorts by stage, the first row is an open engagement if the
// client has one.
void TAuditTimesheetFormEdit::ClientChanged()
{
    if (InUpdate || !ibdsMain.isEditing() || ibdsMain["CONTRACTOR_ID"] == ibdsMain.oldValue("CONTRACTOR_ID"))
        return;
    ibdsMain.set("AUDIT_ID", Value());
    FilterEngagements();
    if (TimesheetProperties().DefaultUseFirstProject && !qryProjectsFilter.isEmpty())
        ibdsMain.set("AUDIT_ID", qryProjectsFilter.rowAt(0)["AUDIT_ID"]);
}

void TAuditTimesheetFormEdit::FilterEngagements()
{
    // The client is copied into the filter, which therefore keeps to this value until the method
    // runs again. Without a client the list is empty, not complete.
    const Value client = ibdsMain.isOpen() ? ibdsMain["CONTRACTOR_ID"] : Value();
    qryProjectsFilter.setFilter(
        [client](const Row& row) { return !client.isNull() && row["CONTRACTOR_ID"] == client; });
}

void TAuditTimesheetFormEdit::SetBillingTime()
{
    if (ibdsMain.isOpen() && (IsLockedRecord(ibdsMain.current()) || IsInvoicedRecord(ibdsMain.current())))
        return;
    // Remembers who began the edit. A record already being edited stays in edit, so the user can
    // still cancel; one opened here is posted at once, and that post runs BillOnPost as well.
    const bool started = !ibdsMain.isEditing();
    ibdsMain.edit();
    ibdsMain.set("BILLING_TIME", CalcBillingTime());
    if (started)
        ibdsMain.post();
}

void TAuditTimesheetFormEdit::BillOnPost()
{
    if (IsInvoicedRecord(ibdsMain.current()))
        return;
    TTimesheetProperties& settings = TimesheetProperties();
    const qint64 rounded = CalcBillingTime();
    bool update = false;
    // An empty time is filled without a question when the first setting is on. Otherwise, with the
    // second one on, a differing value is asked about: with 50 entered and 60 calculated, "No"
    // keeps 50. With both settings off the value stays as it is.
    if (ibdsMain["BILLING_TIME"].isNull() && settings.TimeToInvoiceAutoSet)
        update = true;
    else if (settings.TimeToInvoiceAskForUpdate && ibdsMain["BILLING_TIME"].toInt64() != rounded)
        update = confirm(tr("Update time to bill value?"));
    if (update)
        ibdsMain.set("BILLING_TIME", rounded);
}

Grid TAuditTimesheetFormEdit::MainGrid()
{
    return TTemplateDBGridForm::MainGrid()
        .newItemRow()
        .multiSelect()
        .searchPanel()
        .contextMenu({acDate, acClient, Separator{}, acPrint})
        // The server keeps the time of a locked engagement as it was recorded: its records are for reading here. Of
        // an invoiced record it keeps what the invoice billed, so only its description and notes change.
        .canEdit([](const GridCell& cell) { return !IsLockedRecord(cell.row) && TimesheetCellMayChange(cell); })
        .canRemove([](const Row& row) { return !IsLockedRecord(row) && !IsInvoicedRecord(row); })
        .style(GreyLockedRecord)
        .columns(Columns(
            {GridColumn{"AUDIT_ID"}.width(180).text([this](const Row& row) {
                if (row["AUDIT_ID"].isNull())
                    return QString();
                // The list is filtered to the current record's client, so a plain lookup would
                // miss the engagements of other rows. An engagement that is not in the list at all
                // falls back to the name that came with the record.
                const Row listed = qryProjectsFilter.findAnywhere("AUDIT_ID", row["AUDIT_ID"]);
                return listed ? listed["AUDIT_NAME"].toString() : row["ENGAGEMENT_NAME"].toString();
            })},
            GridColumn{"BILLING_TIME"}.button([this] { SetBillingTime(); }, "ellipsis", tr("Rounded time to bill")),
            TBillingPlace::Last));
}

std::vector<RibbonGroup> TAuditTimesheetFormEdit::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    groups.insert(groups.begin(),
                  {"dxbTimesheet", tr("Timesheet"), {ribbon::large(acPrint), acNotes, acDate, acClient}});
    return groups;
}

// Builds the template from the live dataset, so a pending edit is posted first; otherwise the
// report could lack what the user has just typed. That post can bring up BillOnPost's question.
std::unique_ptr<TReportTemplate> TAuditTimesheetFormEdit::GetReportTemplate()
{
    if (ibdsMain.isEditing())
        ibdsMain.post();
    auto report = std::make_unique<TReportTemplate>("Timesheet", "Timesheet");
    TReportDataSetItem& records = report->DatasetList.AddDataSet(ibdsMain, tr("Timesheet"), "Timesheet");
    // The rows selected, or all of them: the grid would answer the current row for a selection that is empty.
    if (!dgMainGrid.selection().isEmpty())
        records.SelectRows(dgMainGrid.selectedRows());
    // The address is that of the current record's client, whichever rows were selected above; with
    // no records it stays empty.
    report->DefaultRecipientEmail = ibdsMain.isEmpty() ? QString() : ibdsMain["CONTRACTOR_EMAIL"].toString();
    return report;
}

} // namespace quenley
