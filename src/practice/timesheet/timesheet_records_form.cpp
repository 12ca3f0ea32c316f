/*
 * Runs the grid of the user's timesheet records and keeps start, end and duration in step. A
 * derived window hands its records and extra fields to Define, which sets up the two lookup lists,
 * binds the mode's parameter and attaches the rules to the record events. An insert first
 * remembers the current record's end and date, from which Chain fills the new one; changed times
 * pass through TimeChanged, typed durations through DurationTyped, and CheckTimes checks all of it
 * before a post. InUpdate marks values set by the program, which TimeChanged then ignores.
 */
#include "practice/timesheet/timesheet_records_form.h"

#include "platform/data/value_format.h"
#include "platform/system/error.h"
#include "platform/widgets/messages.h"
#include "practice/timesheet/timesheet_fields.h"
#include "practice/timesheet/timesheet_properties.h"
#include "practice/timesheet/timesheet_rules.h"

#include <QScopedValueRollback>
#include <QTime>

namespace quenley {
namespace {

// Holds the column of every activity token, from which ActivityText makes the shown text, and the
// minimum and step that CalcBillingTime rounds by.
const Sql kActivities{
    "select ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, ACTIVITY_PRICE, ACTIVITY_MIN_QTY, "
    "ACTIVITY_ROUND_TO, ACTIVITY_PRICE_CALC from VIEW_DEF_TIMESHEET_ACTIVITIES order by ACTIVITY_NAME"};
// Holds the column of every client token; one missing here would show as blank in ContractorText.
const Sql kContractors{"select CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, "
                       "CONTRACTOR_NAME, CONTRACTOR_SHORTNAME, ADDRESS_CITY_NAME, REG_ADDRESS_CITY_NAME, "
                       "CONTRACTOR_EMAIL from VIEW_TIMESHEET_CONTRACTORS order by CONTRACTOR_NAME"};

// Drops the seconds, so that a start filled in by the program is a whole minute like a typed one.
Value NowToTheMinute()
{
    const QTime now = QTime::currentTime();
    return QTime(now.hour(), now.minute());
}

QString CaptionOf(const QString& caption, TTSEditType type, const QDate& date, const QString& contractorName)
{
    switch (type) {
    case teDate:
        // Both values go into one arg call, so a percent sign in a caption or a client's name is
        // not taken for a placeholder.
        return TTimesheetRecordsForm::tr("%1 - %2").arg(caption, formatValue(date));
    case teContractor:
        return TTimesheetRecordsForm::tr("%1 - %2").arg(caption, contractorName);
    case teAll:
        break;
    }
    return caption;
}

} // namespace

// The actions are declared before FEditType and so are built before it is set; their lambdas read
// it only when called. The action that would open the window's own kind again is hidden. The data
// sets are not set up here, which is left to Define.
TTimesheetRecordsForm::TTimesheetRecordsForm(const QString& caption, TTSEditType type, const QDate& date,
                                             qint64 contractorID, const QString& contractorName)
    : TTemplateDBGridForm({.Caption = CaptionOf(caption, type, date, contractorName),
                           .Icon = "timesheet",
                           .HelpContext = 702020,
                           .Context = tr("Timesheet"),
                           .Permission = "Timesheet"}),
      acDate(this, "acDate", tr("Date"), "calendar-day",
             {.hint = tr("The timesheet of the record's day"),
              .run = [this] { OpenDate(ibdsMain["RECORD_DATE"].toDate()); },
              .enabled = [this] { return !ibdsMain["RECORD_DATE"].isNull(); },
              .visible = [this] { return FEditType != teDate; }}),
      acClient(this, "acClient", tr("Client"), "client",
               {.hint = tr("The timesheet of the record's client"),
                .run = [this] { OpenContractor(ibdsMain["CONTRACTOR_ID"].toInt64()); },
                .enabled = [this] { return !ibdsMain["CONTRACTOR_ID"].isNull(); },
                .visible = [this] { return FEditType != teContractor; }}),
      acNotes(this, "acNotes", tr("Notes"), "note",
              {.run = [this] { FNotesShown = !FNotesShown; }, .checked = [this] { return FNotesShown; }}),
      FEditType(type),
      FDate(date),
      FContractorID(contractorID)
{
}

// Gives each mode a path of its own, since the modes hide different columns; the window of all
// records keeps the plain path.
QString TTimesheetRecordsForm::StoragePath() const
{
    const QString path = TTemplateDBGridForm::StoragePath();
    switch (FEditType) {
    case teDate:
        return path + "-DATE";
    case teContractor:
        return path + "-CONTRACTOR";
    case teAll:
        break;
    }
    return path;
}

void TTimesheetRecordsForm::Define(DataSource records, std::vector<Field> fields)
{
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
    // The select sorts by name, but the shown text may begin with a code or a city, so the list is
    // sorted by what the user sees.
    qryContractors.setSort("CONTRACTOR_TEXT");

    std::vector<Field> all{
        Field{"RECORD_ID", tr("Record ID")}.hidden(),
        Field{"RECORD_DATE", tr("Date")}.required(),
        TimesheetTimeField("START_TIME", tr("Start")),
        TimesheetTimeField("END_TIME", tr("End")),
        TimesheetMinutesField("DURATION_TIME", tr("Duration")).onValidate([this](const Value& minutes) {
            // Runs while the typed value is being validated, so the value is passed on rather than
            // read from the record.
            DurationTyped(minutes);
        }),
        Field{"CONTRACTOR_ID", tr("Client")}.required().lookup(qryContractors, "CONTRACTOR_ID", "CONTRACTOR_TEXT"),
        Field{"ACTIVITY_ID", tr("Activity")}.required().lookup(qryActivities, "ACTIVITY_ID", "ACTIVITY_TEXT"),
        Field{"WORK_DESCRIPTION", tr("Description")},
        Field{"WORK_NOTES", tr("Notes")},
        Field{"TO_BE_INVOICED", tr("To be invoiced")}.boolean(),
        Field{"IS_INVOICED", tr("Invoiced")}.boolean().readOnly()};
    std::move(fields.begin(), fields.end(), std::back_inserter(all));
    ibdsMain.define(std::move(records), std::move(all));
    // The parameter belongs to the condition that WhereVariant picks in the derived window's
    // select; the window of all records has none to set.
    if (FEditType == teDate)
        ibdsMain.setParam("RECORD_DATE", FDate);
    else if (FEditType == teContractor)
        ibdsMain.setParam("CONTRACTOR_ID", FContractorID);

    // Taken before the insert, while the cursor is still on the record to continue from; Chain
    // runs when the new one is already current. With no record or no end the new one starts now,
    // and with no date it is dated today.
    ibdsMain.beforeInsert.add([this] {
        FLastTime = ibdsMain.isEmpty() || ibdsMain["END_TIME"].isNull() ? NowToTheMinute() : ibdsMain["END_TIME"];
        FLastDate = ibdsMain.isEmpty() || ibdsMain["RECORD_DATE"].isNull() ? Value(QDate::currentDate())
                                                                           : ibdsMain["RECORD_DATE"];
    });
    ibdsMain.newRow.add([this] { Chain(); });
    ibdsMain.beforePost.add([this] { CheckTimes(); });
    ibdsMain.onChange("START_TIME", [this] { TimeChanged(); });
    ibdsMain.onChange("END_TIME", [this] { TimeChanged(); });
}

// Fills a new record from the mode and from what beforeInsert remembered. In a client's window,
// after a record of 9:00 to 10:30, the new one gets that client, the same date and the start
// 10:30.
void TTimesheetRecordsForm::Chain()
{
    const QScopedValueRollback<bool> updating(InUpdate, true);
    switch (FEditType) {
    case teDate:
        ibdsMain.set("RECORD_DATE", FDate);
        break;
    case teContractor:
        ibdsMain.set("CONTRACTOR_ID", FContractorID);
        ibdsMain.set("RECORD_DATE", FLastDate);
        break;
    case teAll:
        ibdsMain.set("RECORD_DATE", FLastDate);
        break;
    }
    // A new record starts where the one under the cursor ended.
    ibdsMain.set("START_TIME", FLastTime);
    ibdsMain.set("TO_BE_INVOICED", TimesheetProperties().DefaultToBeInvoiced);
    // Comes last, so a derived window can replace any value set above, and still runs with
    // InUpdate set.
    NewRecord();
}

void TTimesheetRecordsForm::TimeChanged()
{
    // With only one of the two times there is nothing to compute, and a typed duration stays as it
    // is.
    if (InUpdate || ibdsMain["START_TIME"].isNull() || ibdsMain["END_TIME"].isNull())
        return;
    // The former value comes back when the scope ends, also when setting the field throws.
    const QScopedValueRollback<bool> updating(InUpdate, true);
    ibdsMain.set("DURATION_TIME", MinutesBetween(ibdsMain["START_TIME"].toTime(), ibdsMain["END_TIME"].toTime()));
}

void TTimesheetRecordsForm::DurationTyped(const Value& minutes)
{
    // InUpdate goes by reference: it is set while start and end are cleared, which keeps
    // TimeChanged from acting on the clearing.
    CheckTypedDuration(ibdsMain, minutes, InUpdate);
}

// The order matters: the end is checked against the start first, then the duration is settled, and
// only then are the record and its day measured against the limit. Each failure throws and names
// the field at fault.
void TTimesheetRecordsForm::CheckTimes()
{
    const Value start = ibdsMain["START_TIME"], end = ibdsMain["END_TIME"];
    // A record that only starts, as a new one does where the last ended, is a duration from that start.
    if (!start.isNull() && !end.isNull() && start.toTime() > end.toTime())
        throw ValidationError(tr("Start must be before end!"), {"END_TIME"});
    {
        const QScopedValueRollback<bool> updating(InUpdate, true);
        // With both times given, their difference replaces whatever duration was there; equal
        // times give 0. Otherwise the typed duration stands, and an empty one becomes 0.
        if (!start.isNull() && !end.isNull())
            ibdsMain.set("DURATION_TIME", MinutesBetween(start.toTime(), end.toTime()));
        else if (ibdsMain["DURATION_TIME"].isNull())
            ibdsMain.set("DURATION_TIME", 0);
    }
    if (ibdsMain["DURATION_TIME"].toInt64() > kMinutesInDay)
        throw ValidationError(tr("A day has no more than 24 hours."), {"DURATION_TIME"});
    // Of the day's other records, those that the window shows.
    if (ibdsMain["RECORD_DATE"].isNull())
        return;
    // Starts with the current record's new duration and leaves that record out of the loop, or it
    // would count twice. With others of 500 and 400 minutes, 600 more make 1500 and are refused,
    // as a day has 1440.
    qint64 day = ibdsMain["DURATION_TIME"].toInt64();
    for (const Row& row : ibdsMain.findAll({{"RECORD_DATE", ibdsMain["RECORD_DATE"]}}))
        if (row.id() != ibdsMain.currentId())
            day += row["DURATION_TIME"].toInt64();
    if (day > kMinutesInDay)
        throw ValidationError(tr("The records of %1 would hold %2, more than the 24 hours of a day.")
                                  .arg(formatValue(ibdsMain["RECORD_DATE"]), FormatMinutesText(day)),
                              {"DURATION_TIME"});
}

qint64 TTimesheetRecordsForm::CalcBillingTime() const
{
    const Row activity = qryActivities.findAnywhere("ACTIVITY_ID", ibdsMain["ACTIVITY_ID"]);
    if (!activity)
        return 0;
    const Value duration = ibdsMain["DURATION_TIME"];
    // An empty duration counts as 0 and still gets the minimum: with a minimum of 30 the result is
    // 30.
    return RoundedBillingTime(duration.isNull() ? 0 : duration.toInt64(), activity["ACTIVITY_MIN_QTY"],
                              activity["ACTIVITY_ROUND_TO"]);
}

std::vector<GridColumn> TTimesheetRecordsForm::Columns(std::vector<GridColumn> own, GridColumn billing,
                                                       TBillingPlace place)
{
    // The rows are sorted by date, then start, then end. The column that is the same throughout
    // the window, the date or the client, is hidden.
    std::vector<GridColumn> columns{GridColumn{"RECORD_DATE"}.hidden(FEditType == teDate).sorted(Qt::AscendingOrder, 1),
                                    GridColumn{"START_TIME"}.sorted(Qt::AscendingOrder, 2),
                                    GridColumn{"END_TIME"}.sorted(Qt::AscendingOrder, 3),
                                    TimesheetMinutesColumn("DURATION_TIME"),
                                    GridColumn{"CONTRACTOR_ID"}.hidden(FEditType == teContractor).width(180),
                                    GridColumn{"ACTIVITY_ID"}.width(140)};
    std::move(own.begin(), own.end(), std::back_inserter(columns));
    columns.push_back(GridColumn{"WORK_DESCRIPTION"}.stretch());
    columns.push_back(GridColumn{"WORK_NOTES"}.hidden());
    // Alignment and footer are set here for every window, so a caller passes the column without
    // them. It is then moved into exactly one of the two places.
    billing.align(Qt::AlignRight).footer(TimesheetMinutesTotal());
    if (place == TBillingPlace::AfterDescription)
        columns.push_back(std::move(billing));
    columns.push_back(ToBeInvoicedColumn());
    columns.push_back(InvoicedColumn());
    if (place == TBillingPlace::Last)
        columns.push_back(std::move(billing));
    return columns;
}

Layout TTimesheetRecordsForm::BuildLayout()
{
    // The notes below the grid edit the current record's field; they are disabled for a locked
    // record and shown or hidden by acNotes.
    return Column{MainGrid().stretch(1),
                  Group{tr("Notes"), Input{ibdsMain, "WORK_NOTES"}.memo().noCaption().lines(4).enabledWhen(
                                         [this] { return !IsLockedRecord(ibdsMain.current()); })}
                      .visibleWhen([this] { return FNotesShown; })}
        .flush();
}

} // namespace quenley
