#include "practice/people/work_calendar/work_calendar.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/people.h"
#include "practice/people/work_calendar/calendar_form.h"
#include "practice/people/work_calendar/work_calendars_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const Sql kHasDefault{"select count(*) from VIEW_HR_WORKCALENDAR where CALENDAR_ID = 0"};
const Sql kInsertDefault{"insert into VIEW_HR_WORKCALENDAR (CALENDAR_ID, CALENDAR_NAME) values (0, 'default')"};

class THRWorkCalendar : public IHRWorkCalendar
{
public:
    void Edit() override { TFormUtils::ShowForm<THRWorkCalendarFormEdit>(); }
    void EditModal() override { TInstance<THRWorkCalendarFormEdit>().ShowModal(); }
    void EditCalendar(qint64 calendarID) override
    {
        TFormUtils::CreateForm<THRWorkCalendarFormEditCalendar>(calendarID).ShowIt();
    }

    void CheckDefaultCalendar() override
    {
        Transaction transaction(VelDM->cnVel);
        if (transaction.scalar(kHasDefault).toInt() == 0)
            transaction.execute(kInsertDefault);
        transaction.commit();
    }
};

} // namespace

void RegisterWorkCalendar()
{
    RegisterModule<IHRWorkCalendar, THRWorkCalendar>();
    FIBExceptionsList().RegisterException(
        "HRWorkCalendarCannotDeleteDefault",
        QCoreApplication::translate("THRWorkCalendar", "You cannot delete the default calendar."));
}

} // namespace quenley
