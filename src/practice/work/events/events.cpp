/*
 * Plugs events into the rest of the program from one function: it binds the module that opens the
 * events window, a settings section, the editor that calendars call, three dashboard tiles and the
 * messages for three named database exceptions. The messages are translated while the function
 * runs, so a translator installed afterwards does not change them.
 */
#include "practice/work/events/events.h"

#include "core/errors/server_exceptions.h"
#include "core/modules/work_management.h"
#include "platform/reflect/reflect.h"
#include "practice/work/events/events_dashboard.h"
#include "practice/work/events/events_edit_form.h"
#include "practice/work/events/events_form.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"

#include <QCoreApplication>

namespace quenley {
namespace {

/// The user's settings of events: none yet, but the section is kept with his others.
class TEventsProperties : public reflect::Object
{
public:
    void describe(reflect::Properties&) override {}
};

class TEvents : public IEvents
{
public:
    void EditEvents() override { TFormUtils::ShowForm<TPMEventsForm>(); }
};

// A free function has no tr() of its own, so the translation context is named here; renaming it
// would orphan the existing translations.
QString Text(const char* text)
{
    return QCoreApplication::translate("TEvents", text);
}

} // namespace

void RegisterEvents()
{
    RegisterModule<IEvents, TEvents>();
    TVelProperties::RegisterSection<TEventsProperties>("EventProperties");
    // TPMEventsCalendar::OpenEditor takes its editor from the view and opens nothing when the view
    // has none.
    calendar::CalendarView::setDefaultEditor(&TEventsEditForm::Edit);
    RegisterDashboardItemClass<PMEventsDashboardUserEvents>();
    RegisterDashboardItemClass<TPMEventsDashboardUserEventsAgenda>();
    RegisterDashboardItemClass<PMEventsDashboardAllEvents>();
    FIBExceptionsList().RegisterException("PMEventCannonChangeAnotherPersonEvent",
                                          Text("You cannot change another user's event"));
    FIBExceptionsList().RegisterException("PMEventFinishBeforeStart", Text("The event ends before it begins."));
    FIBExceptionsList().RegisterException("PMEventBadRecurrence",
                                          Text("The recurrence rule of the event cannot be read."));
}

} // namespace quenley
