#include "practice/crm/client_work/events_tab.h"

#include "platform/widgets/layout/layout.h"
#include "util/templates/mustache_objects.h"

namespace quenley {

TAuditCRMContractorsFrameDetailsEvents::TAuditCRMContractorsFrameDetailsEvents()
    : acNewEvent(this, "acNewEvent", tr("New"), "add",
                 {.run = [this] { Scheduler.NewEvent(); }, .enabled = [this] { return !ContractorID().isNull(); }}),
      acEditEvent(
          this, "acEditEvent", tr("Open"), "edit",
          {.run = [this] { Scheduler.EditSelected(); }, .enabled = [this] { return Scheduler.HasSelection(); }}),
      acDeleteEvent(
          this, "acDeleteEvent", tr("Delete"), "delete",
          {.run = [this] { Scheduler.DeleteSelected(); }, .enabled = [this] { return Scheduler.SelectionEditable(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", [this] { RefreshData(); })
{
    Scheduler.NewEventsPrivate = true;
    Scheduler.View.setViewKind(calendar::ViewKind::Agenda);
    Scheduler.View.setGroupBy(calendar::GroupBy::Date);
    Scheduler.View.setTimeScale(60);
    Scheduler.View.setResourcesPerPage(5);
}

Layout TAuditCRMContractorsFrameDetailsEvents::BuildLayout()
{
    return Column{ToolBar{acNewEvent, acEditEvent, acDeleteEvent, Separator{}, acRefresh}.named("dcEvents"),
                  Item{Scheduler}.noCaption().stretch(1)}
        .flush();
}

void TAuditCRMContractorsFrameDetailsEvents::OpenDataSets()
{
    // Without a client the store reads nothing.
    Scheduler.Store.SetContractor(ContractorID());
    Scheduler.Load();
}

void TAuditCRMContractorsFrameDetailsEvents::CloseDataSets()
{
    Scheduler.Store.SetContractor({});
}

void TAuditCRMContractorsFrameDetailsEvents::AddMessagingDataLists(TMustacheObjectList& objects)
{
    mtEvents.createTable({Field{"EVENT_ID", tr("ID"), FieldType::BigInt},
                          Field{"EMPLOYEE_ID", tr("Employee ID"), FieldType::BigInt},
                          Field{"EVENT_CAPTION", tr("Subject"), FieldType::String, 255},
                          Field{"EVENT_LOCATION", tr("Location"), FieldType::String, 255},
                          Field{"EVENT_START", tr("Start"), FieldType::DateTime},
                          Field{"EVENT_FINISH", tr("Finish"), FieldType::DateTime}});
    for (const calendar::CalendarEvent& event : Scheduler.Store.Model.events())
        mtEvents.load({{"EVENT_ID", event.id},
                       {"EMPLOYEE_ID", event.resource},
                       {"EVENT_CAPTION", event.caption},
                       {"EVENT_LOCATION", event.location},
                       {"EVENT_START", event.start},
                       {"EVENT_FINISH", event.finish}});
    objects.AddObject(tr("Events"), "Events", mtEvents);
}

void TAuditCRMContractorsFrameDetailsEvents::RefreshData()
{
    Scheduler.Refresh();
}

} // namespace quenley
