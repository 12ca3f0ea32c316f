/*
 * Reads the engagements of one client and describes the grid that shows them. The caller sets the
 * client, then opens the data set, and closes it when done, which also ends the read transaction.
 * Setting another client changes nothing on screen until OpenDataSets is called again.
 */
#include "practice/crm/client_activity/engagements_dm.h"

#include "core/database/vel_dm.h"

namespace quenley {
namespace {

// The client's key is the only parameter, and the name settles the order of engagements whose
// planned end and start dates are equal.
const Sql kEngagements{"select AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, AUDIT_NOTE, STEP_NAME, ENTITY_NAME, "
                       "AUDIT_TYPE, AUDIT_COMPLETED, AUDIT_START_DATE, AUDIT_PRELIMINARY_REPORT_DATE, "
                       "AUDIT_PLANNED_END_DATE, AUDITEE_PROCESSES_NAME, AUDITEE_STRUCTURE_NAME "
                       "from VIEW_CRM_CONTRACTOR_ENGAGEMENTS where CONTRACTOR_ID = :CONTRACTOR_ID "
                       "order by AUDIT_PLANNED_END_DATE, AUDIT_START_DATE, AUDIT_NAME"};

} // namespace

TCRMContractorsDMEngagements::TCRMContractorsDMEngagements()
    : FRead(VelDM->cnVel, Transaction::ReadOnly), Engagements(FRead)
{
    Engagements.define(
        {.select = kEngagements},
        {Field{"AUDIT_ID", tr("ID")}, Field{"AUDIT_SHIF", tr("Code")}, Field{"AUDIT_NAME", tr("Name")}.width(40),
         Field{"AUDIT_PERIOD", tr("Period")}, Field{"AUDIT_NOTE", tr("Note")}, Field{"STEP_NAME", tr("Approach")},
         Field{"ENTITY_NAME", tr("Entity")}, Field{"AUDIT_TYPE", tr("Type")},
         Field{"AUDIT_COMPLETED", tr("Completed")}.boolean(), Field{"AUDIT_START_DATE", tr("Start date")},
         Field{"AUDIT_PRELIMINARY_REPORT_DATE", tr("Preliminary report")},
         Field{"AUDIT_PLANNED_END_DATE", tr("End date")}, Field{"AUDITEE_PROCESSES_NAME", tr("Processes")},
         Field{"AUDITEE_STRUCTURE_NAME", tr("Structure")}});
    // Stops edits at the data set itself, in addition to the read-only transaction and grid.
    Engagements.setReadOnly(true);
}

void TCRMContractorsDMEngagements::OpenDataSets()
{
    // The key is passed at each opening, so the value from the latest SetContractorID call is the
    // one used.
    Engagements.open({{"CONTRACTOR_ID", FContractorID}});
}

void TCRMContractorsDMEngagements::CloseDataSets()
{
    // The data set is closed before the transaction it reads in is ended. The check is needed
    // because closing may be asked for when nothing was opened and no transaction is running.
    Engagements.close();
    if (FRead.isActive())
        FRead.commit();
}

Grid TCRMContractorsDMEngagements::ViewLayout()
{
    // Hidden columns stay in the grid so that they can be switched on later; AUDIT_NAME takes up
    // the spare width.
    return Grid{tvEngagements, Engagements}
        .columns({GridColumn{"AUDIT_ID"}.hidden(), "AUDIT_SHIF", GridColumn{"AUDIT_NAME"}.stretch(), "STEP_NAME",
                  "AUDIT_START_DATE", "AUDIT_PLANNED_END_DATE", GridColumn{"AUDIT_PERIOD"}.hidden(),
                  GridColumn{"AUDIT_NOTE"}.hidden(), GridColumn{"ENTITY_NAME"}.hidden(),
                  GridColumn{"AUDIT_TYPE"}.hidden(), GridColumn{"AUDIT_COMPLETED"}.checkBox().hidden(),
                  GridColumn{"AUDIT_PRELIMINARY_REPORT_DATE"}.hidden(), GridColumn{"AUDITEE_PROCESSES_NAME"}.hidden(),
                  GridColumn{"AUDITEE_STRUCTURE_NAME"}.hidden()})
        .readOnly()
        .rowSelect()
        .navigator();
}

} // namespace quenley
