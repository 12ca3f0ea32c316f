#include "practice/timesheet/timesheet_edit_form.h"

#include "core/modules/timesheet.h"
#include "platform/data/value_format.h"
#include "platform/system/error.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "practice/timesheet/timesheet_fields.h"
#include "practice/timesheet/timesheet_properties.h"
#include "practice/timesheet/timesheet_rules.h"
#include "services/reports/report_template.h"

#include <QRegularExpression>
#include <QTime>

namespace quenley {
namespace {

const Sql kRecords{"select t.RECORD_ID, t.RECORD_DATE, t.START_TIME, t.END_TIME, t.DURATION_TIME, t.CONTRACTOR_ID, "
                   "t.ACTIVITY_ID, t.WORK_DESCRIPTION, t.WORK_NOTES, t.TO_BE_INVOICED, t.IS_INVOICED, t.AUDIT_ID, "
                   "t.ENGAGEMENT_NAME, t.BILLING_TIME, t.CONTRACTOR_CODE, t.CONTRACTOR_EXT_CODE, "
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
const Sql kUpdate{"update VIEW_TIMESHEET_ENG_USER_RECS set RECORD_DATE = :RECORD_DATE, START_TIME = :START_TIME, "
                  "END_TIME = :END_TIME, DURATION_TIME = :DURATION_TIME, BILLING_TIME = :BILLING_TIME, "
                  "CONTRACTOR_ID = :CONTRACTOR_ID, ACTIVITY_ID = :ACTIVITY_ID, WORK_DESCRIPTION = :WORK_DESCRIPTION, "
                  "WORK_NOTES = :WORK_NOTES, TO_BE_INVOICED = :TO_BE_INVOICED, AUDIT_ID = :AUDIT_ID "
                  "where RECORD_ID = :OLD_RECORD_ID"};
const Sql kDelete{"delete from VIEW_TIMESHEET_ENG_USER_RECS where RECORD_ID = :OLD_RECORD_ID"};
const Sql kActivities{
    "select ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, ACTIVITY_PRICE, ACTIVITY_MIN_QTY, "
    "ACTIVITY_ROUND_TO, ACTIVITY_PRICE_CALC from VIEW_DEF_TIMESHEET_ACTIVITIES order by ACTIVITY_NAME"};
const Sql kContractors{"select CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, "
                       "CONTRACTOR_NAME, CONTRACTOR_SHORTNAME, ADDRESS_CITY_NAME, REG_ADDRESS_CITY_NAME, "
                       "CONTRACTOR_EMAIL from VIEW_TIMESHEET_CONTRACTORS order by CONTRACTOR_NAME"};
// Open engagements first, as AUDIT_STAGE orders them.
const Sql kEngagements{"select AUDIT_ID, CONTRACTOR_ID, AUDIT_NAME from VIEW_TIMESHEET_USER_AUDITS "
                       "order by AUDIT_STAGE, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD"};

Value NowToTheMinute()
{
    const QTime now = QTime::currentTime();
    return QTime(now.hour(), now.minute());
}

} // namespace

TAuditTimesheetFormEdit::TAuditTimesheetFormEdit() : TAuditTimesheetFormEdit(ateAll, {}, 0, tr("Timesheet")) {}

TAuditTimesheetFormEdit::TAuditTimesheetFormEdit(const QDate& date)
    : TAuditTimesheetFormEdit(ateDate, date, 0, tr("Timesheet - %1").arg(formatValue(date)))
{
}

TAuditTimesheetFormEdit::TAuditTimesheetFormEdit(qint64 contractorID, const QString& contractorName)
    : TAuditTimesheetFormEdit(ateContractor, {}, contractorID, tr("Timesheet - %1").arg(contractorName))
{
}

TAuditTimesheetFormEdit::TAuditTimesheetFormEdit(TAuditTSEditType type, const QDate& date, qint64 contractorID,
                                                 const QString& caption)
    : TTemplateDBGridForm({.Caption = caption,
                           .Icon = "timesheet",
                           .HelpContext = 702020,
                           .Context = tr("Timesheet"),
                           .Permission = "Timesheet"}),
      acDate(this, "acDate", tr("Date"), "calendar-day",
             {.hint = tr("The timesheet of the record's day"),
              .run = [this] { AuditApp->Timesheet().TimesheetForDate(ibdsMain["RECORD_DATE"].toDate()); },
              .enabled = [this] { return !ibdsMain["RECORD_DATE"].isNull(); },
              .visible = [this] { return FEditType != ateDate; }}),
      acClient(this, "acClient", tr("Client"), "client",
               {.hint = tr("The timesheet of the record's client"),
                .run = [this] { AuditApp->Timesheet().TimesheetForContractor(ibdsMain["CONTRACTOR_ID"].toInt64()); },
                .enabled = [this] { return !ibdsMain["CONTRACTOR_ID"].isNull(); },
                .visible = [this] { return FEditType != ateContractor; }}),
      acPrint(this, "acPrint", tr("Print"), "print", {.shortcut = "Ctrl+P", .run = [this] { Print(); }}),
      acNotes(this, "acNotes", tr("Notes"), "note",
              {.run = [this] { FNotesShown = !FNotesShown; }, .checked = [this] { return FNotesShown; }}),
      FEditType(type),
      FDate(date),
      FContractorID(contractorID)
{
    Define();
}

QString TAuditTimesheetFormEdit::StoragePath() const
{
    const QString path = TTemplateDBGridForm::StoragePath();
    switch (FEditType) {
    case ateDate:
        return path + "-DATE";
    case ateContractor:
        return path + "-CONTRACTOR";
    case ateAll:
        break;
    }
    return path;
}

void TAuditTimesheetFormEdit::Define()
{
    CommitAtOnce();
    TTimesheetProperties& settings = TimesheetProperties();
    qryActivities.define(
        {.select = kActivities},
        {Field{"ACTIVITY_ID"}.hidden(),
         Field{"ACTIVITY_TEXT", tr("Activity"), FieldType::String, settings.GetActivityFieldSize()}.calculated(
             [](const Row& row) { return TimesheetProperties().ActivityText(row); }),
         Field{"ACTIVITY_PRICE", tr("Price")}.money(), Field{"ACTIVITY_MIN_QTY", tr("Min Qty")},
         Field{"ACTIVITY_ROUND_TO", tr("Qty step")}, Field{"ACTIVITY_PRICE_CALC", tr("Price forming")}});
    qryActivities.setReadOnly(true);
    qryContractors.define(
        {.select = kContractors},
        {Field{"CONTRACTOR_ID"}.hidden(),
         Field{"CONTRACTOR_TEXT", tr("Client"), FieldType::String, settings.GetContractorFieldSize()}.calculated(
             [](const Row& row) { return TimesheetProperties().ContractorText(row); })});
    qryContractors.setReadOnly(true);
    qryContractors.setSort("CONTRACTOR_TEXT");
    qryProjectsFilter.define({.select = kEngagements}, {Field{"AUDIT_ID"}.hidden(), Field{"CONTRACTOR_ID"}.hidden(),
                                                        Field{"AUDIT_NAME", tr("Project")}});
    qryProjectsFilter.setReadOnly(true);

    const int where = FEditType == ateDate ? 1 : FEditType == ateContractor ? 2 : 0;
    ibdsMain.define(
        {.select = kRecords.variant(where),
         .key = {"RECORD_ID"},
         .insert = kInsert,
         .update = kUpdate,
         .remove = kDelete,
         .refresh = kRecords.variant(kRefreshVariant),
         .refreshAfterWrite = true},
        {Field{"RECORD_ID", tr("Record ID")}.hidden(), Field{"RECORD_DATE", tr("Date")}.required(),
         TimesheetTimeField("START_TIME", tr("Start")), TimesheetTimeField("END_TIME", tr("End")),
         TimesheetMinutesField("DURATION_TIME", tr("Duration")).onValidate([this](const Value& minutes) {
             DurationTyped(minutes);
         }),
         Field{"CONTRACTOR_ID", tr("Client")}.required().lookup(qryContractors, "CONTRACTOR_ID", "CONTRACTOR_TEXT"),
         Field{"ACTIVITY_ID", tr("Activity")}.required().lookup(qryActivities, "ACTIVITY_ID", "ACTIVITY_TEXT"),
         Field{"AUDIT_ID", tr("Engagement")}.lookup(qryProjectsFilter, "AUDIT_ID", "AUDIT_NAME"),
         Field{"WORK_DESCRIPTION", tr("Description")}, Field{"WORK_NOTES", tr("Notes")},
         Field{"TO_BE_INVOICED", tr("To be invoiced")}.boolean(),
         Field{"IS_INVOICED", tr("Invoiced")}.boolean().readOnly(),
         TimesheetMinutesField("BILLING_TIME", tr("To Bill")).required(),
         Field{"DURATION_HOURS", tr("Hours"), FieldType::Double}.hidden().calculated([](const Row& row) {
             return row["DURATION_TIME"].isNull() ? Value() : Value(row["DURATION_TIME"].toInt64() / 60.0);
         }),
         Field{"ENGAGEMENT_NAME", tr("Engagement")}.hidden().readOnly(),
         Field{"CONTRACTOR_EMAIL", tr("Client's e-mail")}.hidden().readOnly()});
    if (FEditType == ateDate)
        ibdsMain.setParam("RECORD_DATE", FDate);
    else if (FEditType == ateContractor)
        ibdsMain.setParam("CONTRACTOR_ID", FContractorID);

    ibdsMain.beforeInsert.add([this] {
        FLastTime = ibdsMain.isEmpty() || ibdsMain["END_TIME"].isNull() ? NowToTheMinute() : ibdsMain["END_TIME"];
        FLastDate = ibdsMain.isEmpty() || ibdsMain["RECORD_DATE"].isNull() ? Value(QDate::currentDate())
                                                                           : ibdsMain["RECORD_DATE"];
    });
    ibdsMain.newRow.add([this] { NewRecord(); });
    ibdsMain.beforeEdit.add([this] { FilterEngagements(); });
    ibdsMain.afterScroll.add([this] { FilterEngagements(); });
    ibdsMain.beforePost.add([this] { BeforePost(); });
    ibdsMain.onChange("CONTRACTOR_ID", [this] { ClientChanged(); });
    ibdsMain.onChange("START_TIME", [this] { TimeChanged(); });
    ibdsMain.onChange("END_TIME", [this] { TimeChanged(); });
}

void TAuditTimesheetFormEdit::NewRecord()
{
    const QScopedValueRollback<bool> updating(InUpdate, true);
    switch (FEditType) {
    case ateDate:
        ibdsMain.set("RECORD_DATE", FDate);
        break;
    case ateContractor:
        ibdsMain.set("CONTRACTOR_ID", FContractorID);
        ibdsMain.set("RECORD_DATE", FLastDate);
        break;
    case ateAll:
        ibdsMain.set("RECORD_DATE", FLastDate);
        break;
    }
    ibdsMain.set("START_TIME", FLastTime);
    // A new record starts without an engagement, whatever its client.
    ibdsMain.set("AUDIT_ID", Value());
    ibdsMain.set("TO_BE_INVOICED", TimesheetProperties().DefaultToBeInvoiced);
    ibdsMain.set("DURATION_TIME", Value());
    ibdsMain.set("BILLING_TIME", Value());
}

void TAuditTimesheetFormEdit::TimeChanged()
{
    if (InUpdate || ibdsMain["START_TIME"].isNull() || ibdsMain["END_TIME"].isNull())
        return;
    const QScopedValueRollback<bool> updating(InUpdate, true);
    ibdsMain.set("DURATION_TIME", MinutesBetween(ibdsMain["START_TIME"].toTime(), ibdsMain["END_TIME"].toTime()));
}

void TAuditTimesheetFormEdit::DurationTyped(const Value& minutes)
{
    if (InUpdate)
        return;
    if (!minutes.isNull() && minutes.toInt64() > kMinutesInDay)
        throw ValidationError(tr("A day has no more than 24 hours: %1 cannot be recorded for one day.")
                                  .arg(FormatMinutesText(minutes.toInt64())),
                              {"DURATION_TIME"});
    if (!ibdsMain["START_TIME"].isNull() && !ibdsMain["END_TIME"].isNull()) {
        if (!confirm(tr("Start and end values are entered. Do you want to clear them and change duration?")))
            throw Abort();
        const QScopedValueRollback<bool> updating(InUpdate, true);
        ibdsMain.set("START_TIME", Value());
        ibdsMain.set("END_TIME", Value());
    }
}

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
    const Value client = ibdsMain.isOpen() ? ibdsMain["CONTRACTOR_ID"] : Value();
    qryProjectsFilter.setFilter(
        [client](const Row& row) { return !client.isNull() && row["CONTRACTOR_ID"] == client; });
}

qint64 TAuditTimesheetFormEdit::CalcBillingTime() const
{
    const Row activity = qryActivities.findAnywhere("ACTIVITY_ID", ibdsMain["ACTIVITY_ID"]);
    if (!activity)
        return 0;
    const Value duration = ibdsMain["DURATION_TIME"];
    return RoundedBillingTime(duration.isNull() ? 0 : duration.toInt64(), activity["ACTIVITY_MIN_QTY"],
                              activity["ACTIVITY_ROUND_TO"]);
}

void TAuditTimesheetFormEdit::SetBillingTime()
{
    const bool started = !ibdsMain.isEditing();
    ibdsMain.edit();
    ibdsMain.set("BILLING_TIME", CalcBillingTime());
    if (started)
        ibdsMain.post();
}

void TAuditTimesheetFormEdit::BeforePost()
{
    const Value start = ibdsMain["START_TIME"], end = ibdsMain["END_TIME"];
    // A record that only starts, as a new one does where the last ended, is a duration from that start.
    if (!start.isNull() && !end.isNull() && start.toTime() > end.toTime())
        throw ValidationError(tr("Start must be before end!"), {"END_TIME"});
    {
        const QScopedValueRollback<bool> updating(InUpdate, true);
        if (!start.isNull() && !end.isNull())
            ibdsMain.set("DURATION_TIME", MinutesBetween(start.toTime(), end.toTime()));
        else if (ibdsMain["DURATION_TIME"].isNull())
            ibdsMain.set("DURATION_TIME", 0);
    }
    if (ibdsMain["DURATION_TIME"].toInt64() > kMinutesInDay)
        throw ValidationError(tr("A day has no more than 24 hours."), {"DURATION_TIME"});
    // Of the day's other records, those that the window shows.
    if (!ibdsMain["RECORD_DATE"].isNull()) {
        qint64 day = ibdsMain["DURATION_TIME"].toInt64();
        for (const Row& row : ibdsMain.findAll({{"RECORD_DATE", ibdsMain["RECORD_DATE"]}}))
            if (row.id() != ibdsMain.currentId())
                day += row["DURATION_TIME"].toInt64();
        if (day > kMinutesInDay)
            throw ValidationError(tr("The records of %1 would hold %2, more than the 24 hours of a day.")
                                      .arg(formatValue(ibdsMain["RECORD_DATE"]), FormatMinutesText(day)),
                                  {"DURATION_TIME"});
    }
    TTimesheetProperties& settings = TimesheetProperties();
    const qint64 rounded = CalcBillingTime();
    bool update = false;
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
        .columns({GridColumn{"RECORD_DATE"}.hidden(FEditType == ateDate).sorted(Qt::AscendingOrder, 1),
                  GridColumn{"START_TIME"}.sorted(Qt::AscendingOrder, 2),
                  GridColumn{"END_TIME"}.sorted(Qt::AscendingOrder, 3),
                  GridColumn{"DURATION_TIME"}.footer(TimesheetMinutesTotal()),
                  GridColumn{"CONTRACTOR_ID"}.hidden(FEditType == ateContractor).width(180),
                  GridColumn{"ACTIVITY_ID"}.width(140), GridColumn{"AUDIT_ID"}.width(180).text([this](const Row& row) {
                      if (row["AUDIT_ID"].isNull())
                          return QString();
                      const Row listed = qryProjectsFilter.findAnywhere("AUDIT_ID", row["AUDIT_ID"]);
                      return listed ? listed["AUDIT_NAME"].toString() : row["ENGAGEMENT_NAME"].toString();
                  }),
                  GridColumn{"WORK_DESCRIPTION"}.stretch(), GridColumn{"WORK_NOTES"}.hidden(), "TO_BE_INVOICED",
                  "IS_INVOICED",
                  GridColumn{"BILLING_TIME"}
                      .align(Qt::AlignRight)
                      .footer(TimesheetMinutesTotal())
                      .button([this] { SetBillingTime(); }, "ellipsis", tr("Rounded time to bill"))});
}

Layout TAuditTimesheetFormEdit::BuildLayout()
{
    return Column{MainGrid().stretch(1),
                  Group{tr("Notes"), Input{ibdsMain, "WORK_NOTES"}.memo().noCaption().lines(4)}.visibleWhen(
                      [this] { return FNotesShown; })}
        .flush();
}

std::vector<RibbonGroup> TAuditTimesheetFormEdit::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    groups.insert(groups.begin(),
                  {"dxbTimesheet", tr("Timesheet"), {ribbon::large(acPrint), acNotes, acDate, acClient}});
    return groups;
}

void TAuditTimesheetFormEdit::Print()
{
    ibdsMain.post();
    TReportTemplate report("Timesheet", "Timesheet");
    report.DatasetList.AddDataSet(ibdsMain, tr("Timesheet"), "Timesheet");
    report.ShowReports();
}

} // namespace quenley
