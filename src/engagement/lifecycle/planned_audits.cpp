/*
 * Supplies the field definitions and the grid for choosing one of a client's planned engagements
 * without a method. Define prepares the data set and List puts a grid over it; the caller owns
 * both objects and sets the two query parameters before opening.
 */
#include "engagement/lifecycle/planned_audits.h"

#include "core/types/pick_lists.h"

#include <QCoreApplication>

namespace quenley {
namespace {

// Only those that the user may fill, as the database lets him act on them.
const Sql kPlannedAudits{"select AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, AUDITED_ENTITY, STEP_NAME, AUDIT_TYPE "
                         "from VIEW_AUDITS where CONTRACTOR_ID = :CONTRACTOR_ID and AUDIT_ID <> :AUDIT_ID "
                         "and AUDIT_IS_PLANNED = 1 and AUDIT_HAS_METHOD = 0 and CAN_ACT = 1 "
                         "order by AUDIT_SHIF, AUDIT_NAME"};

// TPlannedAudits has no tr of its own, so this gives its captions their translation context.
QString tr(const char* text)
{
    return QCoreApplication::translate("TPlannedAudits", text);
}

} // namespace

void TPlannedAudits::Define(DataSet& dataSet)
{
    dataSet.define({.select = kPlannedAudits},
                   {Field{"AUDIT_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_SHIF", tr("Code")},
                    Field{"AUDIT_NAME", tr("Name")},
                    Field{"AUDIT_PERIOD", tr("Period"), FieldType::Integer}.format("0"),
                    Field{"AUDITED_ENTITY", tr("Audited entity")}, Field{"STEP_NAME", tr("Method")},
                    Field{"AUDIT_TYPE", tr("Type"), FieldType::Integer}.choices(PickList<TAuditType>())});
    // The rows are there to be picked, not changed, so the data set refuses edits as well as the
    // grid.
    dataSet.setReadOnly(true);
}

// Expects a data set prepared by Define, whose field names the columns repeat.
Grid TPlannedAudits::List(DataGrid& grid, DataSet& dataSet)
{
    return Grid{grid, dataSet}
        .columns({GridColumn{"AUDIT_SHIF"}.width(70), GridColumn{"AUDIT_NAME"}.stretch(),
                  GridColumn{"AUDIT_PERIOD"}.width(60), GridColumn{"AUDITED_ENTITY"}.width(120),
                  GridColumn{"STEP_NAME"}.width(120), GridColumn{"AUDIT_TYPE"}.width(90)})
        .readOnly()
        .rowSelect()
        .searchPanel()
        .remember({});
}

} // namespace quenley
