#include "practice/people/work_calendar/work_calendars_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/people.h"
#include "platform/system/error.h"

#include <QApplication>

namespace quenley {
namespace {

const Sql kCalendars{"select CALENDAR_ID, CALENDAR_NAME, WEEKEND_1, WEEKEND_2 from VIEW_HR_WORKCALENDAR "
                     "order by CALENDAR_NAME"};
const Sql kDefaultCalendar{"update or insert into VIEW_HR_WORKCALENDAR (CALENDAR_ID, CALENDAR_NAME) "
                           "values (0, :NAME) matching (CALENDAR_ID)"};

/// In the database's numbering, from 0 for Sunday.
QStringList WeekdayNames()
{
    const QLocale locale;
    QStringList names{locale.standaloneDayName(7)};
    for (int day = 1; day <= 6; ++day)
        names << locale.standaloneDayName(day);
    return names;
}

} // namespace

THRWorkCalendarFormEdit::THRWorkCalendarFormEdit()
    : TTemplateDBGridForm({.Caption = tr("Work calendars"),
                           .Icon = "calendar-month",
                           .HelpContext = 400800,
                           .Context = tr("Calendars"),
                           .Permission = "HR",
                           .Report = "HR.WorkCalendar"}),
      acEditCalendar(this, "acEditCalendar", tr("Edit calendar"), "calendar-day",
                     {.run = [this] { AuditApp->HRWorkCalendar().EditCalendar(ibdsMain["CALENDAR_ID"].toInt64()); },
                      .enabled = [this] { return !ibdsMain.isEmpty() && !ibdsMain["CALENDAR_ID"].isNull(); }})
{
    CommitAtOnce();
    ibdsMain.define(
        {.select = kCalendars, .writeTo = "VIEW_HR_WORKCALENDAR", .key = {"CALENDAR_ID", "GEN_HR_WORKCALENDAR_ID"}},
        {Field{"CALENDAR_ID", tr("ID")}.hidden(), Field{"CALENDAR_NAME", tr("Name")}.required(),
         Field{"WEEKEND_1", tr("Weekend day 1"), FieldType::Integer}.choicesFrom(WeekdayNames()).initially(6),
         Field{"WEEKEND_2", tr("Weekend day 2"), FieldType::Integer}.choicesFrom(WeekdayNames()).initially(0)});
    ibdsMain.beforeRemove.add([this] {
        if (ibdsMain["CALENDAR_ID"].toInt64() == 0) {
            QApplication::beep();
            throw Abort();
        }
    });
}

Grid THRWorkCalendarFormEdit::MainGrid()
{
    return TTemplateDBGridForm::MainGrid()
        .columns({GridColumn{"CALENDAR_NAME"}.stretch(), GridColumn{"WEEKEND_1"}.title(tr("Weekend|Day 1")),
                  GridColumn{"WEEKEND_2"}.title(tr("Weekend|Day 2"))})
        .onActivate(acEditCalendar);
}

std::vector<RibbonGroup> THRWorkCalendarFormEdit::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    groups.insert(groups.begin() + 1, {"dxbCalendar", tr("Calendar"), {ribbon::large(acEditCalendar)}});
    return groups;
}

void THRWorkCalendarFormEdit::AfterOpenDatasets()
{
    TTemplateDBGridForm::AfterOpenDatasets();
    if (std::ranges::any_of(ibdsMain.allRows(), [](const Row& row) { return row["CALENDAR_ID"].toInt64() == 0; }))
        return;
    try {
        Transaction write(VelDM->cnVel);
        write.execute(kDefaultCalendar, {{"NAME", tr("Default calendar")}});
        write.commit();
        ibdsMain.refresh();
    } catch (const Error&) {
        // Without the right to write it the list still opens.
    }
}

} // namespace quenley
