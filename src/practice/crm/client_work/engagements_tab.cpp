/*
 * Lists a client's engagements in a read-only grid and passes commands on them to the engagement
 * manager. Apart from opening, a command that ran is followed by a new reading of the list, which
 * is how its change reaches the grid. Where the manager's module is absent its commands are
 * hidden, and the list can still be read and refreshed. Offline, the commands that create, copy,
 * delete, complete or unlock are disabled, while opening and editing remain.
 */
#include "practice/crm/client_work/engagements_tab.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "platform/grid/grid.h"
#include "ui/resources/vel_resources.h"
#include "util/templates/mustache_objects.h"

namespace quenley {
namespace {

// Completed engagements are read too; what hides them is the grid's filter on AUDIT_COMPLETED.
// That column must stay in the query, also for the greyed rows and for FocusedCompleted().
const Sql kEngagements{"select AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, AUDIT_NOTE, STEP_NAME, ENTITY_NAME, "
                       "AUDIT_TYPE, AUDIT_COMPLETED, AUDIT_START_DATE, AUDIT_PRELIMINARY_REPORT_DATE, "
                       "AUDIT_PLANNED_END_DATE, AUDIT_STAGE, AUDIT_PERIOD_FROM, AUDIT_PERIOD_TO, "
                       "AUDITEE_STRUCTURE_NAME, AUDITEE_PROCESSES_NAME, INCLUDES_SUBSIDIARIES, ENGAGEMENT_TYPE "
                       "from VIEW_CRM_CONTRACTOR_ENGAGEMENTS where CONTRACTOR_ID = :CONTRACTOR_ID "
                       "order by AUDIT_PLANNED_END_DATE, AUDIT_START_DATE, AUDIT_NAME"};

bool Offline()
{
    return VelServices->GetDBConnection().IsOffline();
}

// Decides whether the commands that call AuditApp->Audits() are visible; the refresh action does
// without it.
bool Manager()
{
    return HasModule<IAuditDataMethods>();
}

/// The manager reads the engagements again where no database event tells it of the change.
void RefreshManager()
{
    if (VelServices->GetDBConnection().Embedded())
        AuditApp->Audits().Refresh();
}

} // namespace

// The base receives fbqEngagements before that member is built, so its constructor may only keep
// the reference; fbqEngagements in turn uses FRead, which the base has built by then. The actions'
// lambdas are stored here and read the grid when they are called.
TAuditCRMContractorsFrameDetailsEngagements::TAuditCRMContractorsFrameDetailsEngagements()
    : TCRMContractorsFrameDetailsQuery(fbqEngagements, "AUDIT_ID"),
      fbqEngagements(FRead),
      acNew(this, "acNew", tr("New"), "add",
            {.run = [this] { New(); }, .enabled = [] { return !Offline(); }, .visible = Manager}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.run = [this] { Edit(); },
              .enabled = [this] { return !FocusedID().isNull() && !FocusedCompleted(); },
              .visible = Manager}),
      acOpen(this, "acOpen", tr("Open"), "open",
             {.run =
                  [this] {
                      // Opening is enabled for completed engagements too, and offline; it does not
                      // read the list again.
                      if (const Value id = FocusedID(); !id.isNull())
                          AuditApp->Audits().EditAudit(id.toInt64());
                  },
              .enabled = [this] { return !FocusedID().isNull(); },
              .visible = Manager}),
      acCopy(this, "acCopy", tr("Copy"), "copy",
             {.run = [this] { RunOnFocused(&IAuditDataMethods::CopyAudit, false); },
              .enabled = [this] { return !FocusedID().isNull() && !Offline(); },
              .visible = Manager}),
      acDelete(this, "acDelete", tr("Delete"), "delete",
               {.run = [this] { RunOnFocused(&IAuditDataMethods::DeleteAudit, false); },
                .enabled = [this] { return !FocusedID().isNull() && !FocusedCompleted() && !Offline(); },
                .visible = Manager}),
      acComplete(
          this, "acComplete", tr("Complete"), "lock",
          {.run =
               [this] {
                   // Tested again at the run, so a completed engagement does not reach
                   // CompleteAudit through this action. Complete and Unlock test the flag in
                   // opposite ways, so at most one of them is visible for a focused row.
                   if (!FocusedCompleted())
                       RunOnFocused(&IAuditDataMethods::CompleteAudit, true);
               },
           .enabled = [this] { return !FocusedID().isNull() && !FocusedCompleted() && !Offline(); },
           .visible = [this] { return Manager() && !FocusedID().isNull() && !FocusedCompleted() && !Offline(); }}),
      acUnlock(this, "acUnlock", tr("Unlock"), "unlock",
               {.run = [this] { RunOnFocused(&IAuditDataMethods::UnCompleteAudit, true); },
                .enabled = [this] { return !FocusedID().isNull() && FocusedCompleted() && !Offline(); },
                .visible = [this] { return Manager() && !FocusedID().isNull() && FocusedCompleted() && !Offline(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", [this] { RefreshData(); })
{
    fbqEngagements.define(
        {.select = kEngagements},
        {Field{"AUDIT_ID", tr("ID"), FieldType::BigInt}, Field{"AUDIT_SHIF", tr("Code")},
         Field{"AUDIT_NAME", tr("Name"), FieldType::String, 150},
         Field{"AUDIT_PERIOD", tr("Period"), FieldType::Integer}.format("0"),
         Field{"AUDIT_NOTE", tr("Note"), FieldType::Memo}, Field{"STEP_NAME", tr("Approach"), FieldType::String, 255},
         Field{"ENTITY_NAME", tr("Entity"), FieldType::String, 150},
         Field{"AUDIT_TYPE", tr("Type"), FieldType::Integer}.choices(PickList<TAuditType>()),
         Field{"AUDIT_COMPLETED", tr("Completed"), FieldType::Integer}.boolean(),
         Field{"AUDIT_START_DATE", tr("Start date"), FieldType::Date},
         Field{"AUDIT_PRELIMINARY_REPORT_DATE", tr("Preliminary report"), FieldType::Date},
         Field{"AUDIT_PLANNED_END_DATE", tr("End date"), FieldType::Date},
         Field{"AUDIT_STAGE", tr("Stage"), FieldType::Integer}.choices(PickList<TContractState>()),
         Field{"AUDIT_PERIOD_FROM", tr("Period start"), FieldType::Date},
         Field{"AUDIT_PERIOD_TO", tr("Period end"), FieldType::Date},
         Field{"AUDITEE_STRUCTURE_NAME", tr("Structure"), FieldType::String, 60},
         Field{"AUDITEE_PROCESSES_NAME", tr("Processes"), FieldType::String, 60},
         Field{"INCLUDES_SUBSIDIARIES", tr("Includes subsidiaries"), FieldType::Integer}.boolean(),
         Field{"ENGAGEMENT_TYPE", tr("Type"), FieldType::Integer}.choices(PickList<TEngagementKind>())});
    // The definition names no table to write to: changes go through the manager's commands.
    fbqEngagements.setReadOnly(true);
}

Layout TAuditCRMContractorsFrameDetailsEngagements::BuildLayout()
{
    const auto shown = [](const char* name) { return GridColumn{name}; };
    // Hidden at first but, unlike AUDIT_ID, not marked internal.
    const auto offered = [](const char* name) { return GridColumn{name}.hidden(); };
    return Column{
        Grid{tvEngagements, fbqEngagements}
            .columns({GridColumn{"AUDIT_ID"}.hidden().internal(),
                      GridColumn{"ENGAGEMENT_TYPE"}.choices(ImagePickList<TEngagementKind>()).align(Qt::AlignLeft),
                      GridColumn{"AUDIT_STAGE"}.choices(ImagePickList<TContractState>()).align(Qt::AlignLeft),
                      shown("AUDIT_SHIF"), GridColumn{"AUDIT_NAME"}.stretch(), offered("AUDIT_PERIOD"),
                      offered("AUDIT_NOTE"), shown("STEP_NAME"), offered("ENTITY_NAME"), offered("AUDIT_TYPE"),
                      // Completed engagements wait behind the filter until the user changes it.
                      GridColumn{"AUDIT_COMPLETED"}.checkBox().hidden().filter("false"), shown("AUDIT_START_DATE"),
                      offered("AUDIT_PRELIMINARY_REPORT_DATE"), shown("AUDIT_PLANNED_END_DATE"),
                      shown("AUDIT_PERIOD_FROM"), shown("AUDIT_PERIOD_TO"), offered("AUDITEE_STRUCTURE_NAME"),
                      offered("AUDITEE_PROCESSES_NAME"), GridColumn{"INCLUDES_SUBSIDIARIES"}.checkBox().hidden()})
            .readOnly()
            .rowSelect()
            .filterRow()
            .navigator()
            .style([](const GridCell& cell, CellStyle& style) {
                // The whole style is replaced, so a setting made on it before this point is lost
                // for completed rows.
                if (cell.row["AUDIT_COMPLETED"].toInt() == 1)
                    style = TVelDMResources::cxsInactiveCell();
            })
            .onActivate(acOpen)
            .contextMenu({acOpen, Separator{}, acNew, acEdit, acCopy, acDelete, Separator{}, acComplete, acUnlock})
            .spaceMenu({acNew})
            .stretch(1)}
        .flush();
}

void TAuditCRMContractorsFrameDetailsEngagements::AddMessagingDataLists(TMustacheObjectList& objects)
{
    // The templates get the data set rather than the grid, and its query covers completed
    // engagements as well.
    objects.AddObject(tr("Engagements"), "Engagements", fbqEngagements);
}

TGridList TAuditCRMContractorsFrameDetailsEngagements::GetGridList()
{
    return {{"Engagements", tr("Engagements"), &tvEngagements}};
}

Value TAuditCRMContractorsFrameDetailsEngagements::FocusedID() const
{
    const Row row = tvEngagements.current();
    return row ? row["AUDIT_ID"] : Value();
}

// Also false when no row is focused, so callers that need an engagement still open check
// FocusedID() as well.
bool TAuditCRMContractorsFrameDetailsEngagements::FocusedCompleted() const
{
    const Row row = tvEngagements.current();
    return row && row["AUDIT_COMPLETED"].toInt() == 1;
}

// `command` is a member function of the manager, called with the focused ID; when it returns
// false, both refreshes are skipped. `locate` asks for the same row to be found again: completing
// and unlocking pass true, while deleting, which removes the row, and copying pass false.
void TAuditCRMContractorsFrameDetailsEngagements::RunOnFocused(bool (IAuditDataMethods::*command)(qint64), bool locate)
{
    // Taken once before the command and used again after it, so the row to locate does not depend
    // on where the focus is by then.
    const Value id = FocusedID();
    if (id.isNull() || !(AuditApp->Audits().*command)(id.toInt64()))
        return;
    RefreshLocating(locate ? id : Value());
    RefreshManager();
}

// Does nothing without a client, since the engagement is created for that client's ID. Whatever
// comes of the manager's New, the list is read again.
void TAuditCRMContractorsFrameDetailsEngagements::New()
{
    if (ContractorID().isNull())
        return;
    AuditApp->Audits().New(ContractorID().toInt64());
    RefreshData();
}

// Unlike RunOnFocused(), this reads the list again without looking at a result, and names no row
// to return to.
void TAuditCRMContractorsFrameDetailsEngagements::Edit()
{
    const Value id = FocusedID();
    if (id.isNull())
        return;
    AuditApp->Audits().Edit(id.toInt64());
    RefreshData();
}

} // namespace quenley
