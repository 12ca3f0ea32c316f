#include "practice/people/work_calendar/calendar_form.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/errors.h"
#include "platform/grid/grid.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/contrast.h"

namespace quenley {
namespace {

const Sql kCalendar{"select CALENDAR_ID, CALENDAR_NAME from VIEW_HR_WORKCALENDAR where CALENDAR_ID = :CALENDAR_ID"};
const Sql kHolidays{"select CALENDAR_ID, HOLIDAY_DATE, HOLIDAY_NAME from VIEW_HR_WORKCALENDAR_HOLIDAYS "
                    "where CALENDAR_ID = :CALENDAR_ID and HOLIDAY_DATE between :FROM_DATE and :TO_DATE "
                    "order by HOLIDAY_DATE"};
const Sql kExceptions{"select CALENDAR_ID, EXCEPTION_DATE, EXCEPTION_NAME from VIEW_HR_WORKCALENDAR_EXCEPTIONS "
                      "where CALENDAR_ID = :CALENDAR_ID and EXCEPTION_DATE between :FROM_DATE and :TO_DATE "
                      "order by EXCEPTION_DATE"};
const Sql kCheckDays{"execute procedure HR_CHECK_CALENDAR_DAYS(:CALENDAR_ID, :CALENDAR_YEAR)"};

constexpr int kSaturday = 6;
constexpr int kSunday = 7;

bool IsWeekend(QDate date)
{
    return date.dayOfWeek() == kSaturday || date.dayOfWeek() == kSunday;
}

} // namespace

THRWorkCalendarFormEditCalendar::THRWorkCalendarFormEditCalendar(qint64 calendarID)
    : TTemplateDBSDILayoutControlForm(
          {.Caption = tr("Edit calendar"), .Icon = "calendar-month", .HelpContext = 400800}),
      acHoliday(this, "acHoliday", tr("Holiday"), "calendar-day",
                {.hint = tr("Mark the selected weekdays as holidays"),
                 .run = [this] { MarkHolidays(); },
                 .enabled = [this] { return !ReadOnly; }}),
      acWorkingDay(this, "acWorkingDay", tr("Working day"), "calendar-week",
                   {.hint = tr("Mark the selected weekend dates as working days"),
                    .run = [this] { MarkWorkingDays(); },
                    .enabled = [this] { return !ReadOnly; }}),
      acClear(this, "acClear", tr("Clear"), "clear",
              {.hint = tr("Unmark the selected dates"),
               .run = [this] { ClearDates(); },
               .enabled = [this] { return !ReadOnly; }}),
      acLoad(this, "acLoad", tr("Load"), "refresh",
             {.hint = tr("Show the year"),
              .run =
                  [this] {
                      dnCalendar.setFirstDate(QDate(edYear.value().toInt(), 1, 1));
                      LoadPeriod();
                  }}),
      FCalendarID(calendarID)
{
    // A reader sees the calendar; only a writer marks dates and fills the day table.
    ReadOnly = VelServices->GetUser().GetACL("HR") != aclWrite;
    const Params period{{"CALENDAR_ID", calendarID}};
    fbdsCalendar.define({.select = kCalendar}, {Field{"CALENDAR_NAME", tr("Name")}});
    fbdsCalendar.setParams(period);

    const auto defineDates = [&](DataSet& list, const Sql& select, const QString& table, const QString& prefix,
                                 const QString& refusal, bool weekend) {
        const QString dateField = prefix + "_DATE";
        const QStringList refused{dateField};
        list.define({.select = select, .writeTo = table, .key = {"CALENDAR_ID;" + dateField}, .scope = {"CALENDAR_ID"}},
                    {Field{"CALENDAR_ID"}.hidden(),
                     Field{dateField, tr("Date"), FieldType::Date}.required().onValidate(
                         [refusal, refused, weekend](const Value& value) {
                             if (!value.isNull() && IsWeekend(value.toDate()) != weekend)
                                 throw ValidationError(refusal, refused);
                         }),
                     Field{prefix + "_NAME", tr("Name")}});
        list.afterPost.add([this, &list, dateField, prefix, weekend] {
            Put(list, dateField, prefix + "_NAME", weekend ? cdtWorkingOut : cdtHoliday);
            dnCalendar.update();
        });
        list.beforeRemove.add([this, &list, dateField] {
            Unmark(list[dateField].toDate());
            dnCalendar.update();
        });
    };
    defineDates(fbdsHolidays, kHolidays, "VIEW_HR_WORKCALENDAR_HOLIDAYS", "HOLIDAY", tr("Date must not be in weekend"),
                false);
    defineDates(fbdsExceptions, kExceptions, "VIEW_HR_WORKCALENDAR_EXCEPTIONS", "EXCEPTION",
                tr("Date must be in weekend"), true);
    for (DataSet* list : {&fbdsHolidays, &fbdsExceptions}) {
        list->setReadOnly(ReadOnly);
        list->setParams(period);
        list->setParam("FROM_DATE", dnCalendar.firstDate());
        list->setParam("TO_DATE", dnCalendar.lastDate());
    }

    edYear.setField(Field{"edYear", tr("Year"), FieldType::Integer}.range(1900, 2999));
    edYear.setValue(QDate::currentDate().year());
    edZoom.setField(Field{"edZoom", tr("Zoom"), FieldType::Integer}.range(6, 20));
    edZoom.setValue(8);
    edZoom.changed.add([this] { dnCalendar.setFontSize(edZoom.value().toInt()); });
    dnCalendar.setDayLook([this](QDate date) { return Look(date); });
    dnCalendar.setContextMenuPolicy(Qt::ActionsContextMenu);
    dnCalendar.addActions({&acHoliday, &acWorkingDay, &acClear});
    connect(&dnCalendar, &TYearNavigator::periodChanged, this, [this] { guard([this] { LoadPeriod(); }); });
}

Layout THRWorkCalendarFormEditCalendar::BuildLayout()
{
    return Column{
        ToolBar{acLoad, Separator{}, acHoliday, acWorkingDay, acClear},
        Across{Item{edYear}.width(8), Item{edZoom}.width(6), Stretch{}},
        Splitter{
            Item{dnCalendar}.stretch(3),
            // Room for a day's date and a holiday's name beside it.
            Column{Group{tr("Holidays"), Grid{"grHolidays", fbdsHolidays}.navigator().canEdit([this](const GridCell&) {
                             return fbdsHolidays.state() == DataSet::State::Insert;
                         })},
                   Group{tr("Working days"),
                         Grid{"grExceptions", fbdsExceptions}.navigator().canEdit(
                             [this](const GridCell&) { return fbdsExceptions.state() == DataSet::State::Insert; })}}
                .width(52)},
        SaveCancelButtons()};
}

void THRWorkCalendarFormEditCalendar::AfterOpenDatasets()
{
    TTemplateDBSDILayoutControlForm::AfterOpenDatasets();
    setWindowTitle(tr("Edit calendar - %1").arg(fbdsCalendar["CALENDAR_NAME"].toString()));
    if (FDays.isEmpty())
        LoadPeriod();
}

void THRWorkCalendarFormEditCalendar::AfterCloseDatasets()
{
    TTemplateDBSDILayoutControlForm::AfterCloseDatasets();
    FDays.clear();
}

void THRWorkCalendarFormEditCalendar::LoadPeriod()
{
    const WaitCursor wait;
    FDays.clear();
    const QDate first = dnCalendar.firstDate();
    const QDate last = dnCalendar.lastDate();
    for (QDate date = first.addDays(1 - first.dayOfWeek()); date <= last; date = date.addDays(1)) {
        if (IsWeekend(date))
            FDays.insert(date, {.Weekend = true});
    }
    for (DataSet* list : {&fbdsExceptions, &fbdsHolidays}) {
        list->setParam("FROM_DATE", first);
        list->setParam("TO_DATE", last);
        if (list->isOpen())
            list->refresh();
        else
            list->open();
    }
    for (const Row& row : fbdsExceptions.rows())
        FDays[row["EXCEPTION_DATE"].toDate()] = {true, cdtWorkingOut, row["EXCEPTION_NAME"].toString()};
    for (const Row& row : fbdsHolidays.rows()) {
        const QDate date = row["HOLIDAY_DATE"].toDate();
        FDays[date] = {IsWeekend(date), cdtHoliday, row["HOLIDAY_NAME"].toString()};
    }
    if (!ReadOnly)
        IBTransaction.execute(kCheckDays, {{"CALENDAR_ID", FCalendarID}, {"CALENDAR_YEAR", first.year()}});
    dnCalendar.update();
}

void THRWorkCalendarFormEditCalendar::Put(DataSet& list, const QString& dateField, const QString& nameField,
                                          TCalendarDayType type)
{
    const QDate date = list[dateField].toDate();
    if (date >= dnCalendar.firstDate() && date <= dnCalendar.lastDate())
        FDays[date] = {IsWeekend(date), type, list[nameField].toString()};
}

void THRWorkCalendarFormEditCalendar::Unmark(QDate date)
{
    if (!FDays.contains(date))
        return;
    if (FDays[date].Weekend)
        FDays[date] = {.Weekend = true};
    else
        FDays.remove(date);
}

void THRWorkCalendarFormEditCalendar::MarkHolidays()
{
    const WaitCursor wait;
    for (const QDate& date : dnCalendar.selectedDates()) {
        if (!FDays.contains(date))
            fbdsHolidays.append({{"CALENDAR_ID", FCalendarID}, {"HOLIDAY_DATE", date}});
    }
}

void THRWorkCalendarFormEditCalendar::MarkWorkingDays()
{
    const WaitCursor wait;
    for (const QDate& date : dnCalendar.selectedDates()) {
        if (FDays.contains(date) && FDays[date].Weekend && FDays[date].DayType != cdtWorkingOut)
            fbdsExceptions.append({{"CALENDAR_ID", FCalendarID}, {"EXCEPTION_DATE", date}});
    }
}

void THRWorkCalendarFormEditCalendar::ClearDates()
{
    const WaitCursor wait;
    for (const QDate& date : dnCalendar.selectedDates()) {
        if (!FDays.contains(date))
            continue;
        const TCalendarDayType type = FDays[date].DayType;
        DataSet& list = type == cdtHoliday ? fbdsHolidays : fbdsExceptions;
        if (type != cdtNormal && list.locate(type == cdtHoliday ? "HOLIDAY_DATE" : "EXCEPTION_DATE", date))
            list.remove();
    }
}

TYearNavigator::DayLook THRWorkCalendarFormEditCalendar::Look(QDate date) const
{
    const auto day = FDays.find(date);
    if (day == FDays.end())
        return {};
    switch (day->DayType) {
    // Red and blue, in the shade of each that reads on the calendar's ground in either palette.
    case cdtHoliday:
        return {.bold = true, .color = readableShade(QColor(Qt::red), dnCalendar.palette().color(QPalette::Base))};
    case cdtWorkingOut:
        return {.bold = false, .color = readableShade(QColor(Qt::blue), dnCalendar.palette().color(QPalette::Base))};
    case cdtNormal:
        break;
    }
    return {.bold = day->Weekend};
}

} // namespace quenley
