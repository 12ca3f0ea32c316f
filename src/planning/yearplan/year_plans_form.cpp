#include "planning/yearplan/year_plans_form.h"

#include "core/modules/planning.h"
#include "planning/module/planning_lists.h"
#include "planning/strategic/plan_period.h"
#include "platform/data/errors.h"
#include "platform/widgets/ribbon/ribbon.h"

namespace quenley {
namespace {

// A plan of a strategic plan shows the strategic plan's period start, on which its working year starts.
const Sql kYearPlans{"select PLAN_ID, PLAN_APPROVED, PLAN_CODE, PLAN_NAME, PLAN_YEAR, PLAN_VERSION, STRATEGIC_PLAN_ID, "
                     "iif(STRATEGIC_PLAN_ID is null, PLAN_PERIOD_START, SPLAN_PERIOD_START) as PLAN_PERIOD_START, "
                     "PLAN_USE_DAYS, PLAN_WORKHOURS_PER_DAY "
                     "from VIEW_RA_YEAR_PLANS order by PLAN_YEAR, PLAN_CODE, PLAN_NAME"};
const Sql kStrategicPlans{"select SPLAN_ID, cast(SPLAN_YEAR || ' - ' || coalesce(SPLAN_CODE || ' ', '') || SPLAN_NAME "
                          "as varchar(100)) as SPLAN_FULLNAME, SPLAN_PERIOD_START, SPLAN_YEAR, SPLAN_PERIOD_YEARS "
                          "from VIEW_RA_STRATEGIC_PLANS order by SPLAN_YEAR"};

} // namespace

TAuditPlanningYearPlansForm::TAuditPlanningYearPlansForm()
    : TTemplateDBGridForm({.Caption = tr("Annual planning"),
                           .Icon = "plan",
                           .HelpContext = 600110,
                           .Context = tr("Planning"),
                           .Permission = "Planning"}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             EditRowCommand(ibdsMain, "PLAN_ID", [](qint64 plan) { AuditApp->Planning().EditYearPlan(plan); }))
{
    CommitAtOnce();
    fbqStrategicPlans.define({.select = kStrategicPlans});
    fbqStrategicPlans.setReadOnly(true);
    ibdsMain.define(
        {.select = kYearPlans, .writeTo = "VIEW_RA_YEAR_PLANS", .key = {"PLAN_ID", "GEN_RA_PLANS_ID"}},
        {Field{"PLAN_ID"}.hidden(), Field{"PLAN_APPROVED", tr("Approved")}.boolean().readOnly(),
         Field{"PLAN_CODE", tr("Code")}.width(8), Field{"PLAN_NAME", tr("Name")},
         Field{"PLAN_YEAR", tr("Year"), FieldType::Integer}.required().range(1900, 9998),
         Field{"PLAN_VERSION", tr("Version"), FieldType::Integer}.initially(1),
         Field{"STRATEGIC_PLAN_ID", tr("Strategic plan"), FieldType::BigInt}.lookup(fbqStrategicPlans, "SPLAN_ID",
                                                                                    "SPLAN_FULLNAME"),
         Field{"PLAN_PERIOD_START", tr("Period starts"), FieldType::Decimal, 2}
             .format("00.00", "#0.00")
             .initially(Decimal("1.01")),
         Field{"PLAN_USE_DAYS", tr("Use days")}.boolean().initially(0),
         Field{"PLAN_WORKHOURS_PER_DAY", tr("Workhours per day"), FieldType::Integer}.initially(8).range(0, 24)});
    ibdsMain.beforePost.add([this] { CheckRow(); });
    // A plan given a strategic plan shows at once the period start on which its working year will start.
    ibdsMain.onChange("STRATEGIC_PLAN_ID", [this] {
        if (const Row plan = fbqStrategicPlans.find("SPLAN_ID", ibdsMain["STRATEGIC_PLAN_ID"]))
            ibdsMain.set("PLAN_PERIOD_START", plan["SPLAN_PERIOD_START"]);
    });
}

void TAuditPlanningYearPlansForm::CheckRow()
{
    const Value strategic = ibdsMain["STRATEGIC_PLAN_ID"];
    if (const Row plan = strategic.isNull() ? Row() : fbqStrategicPlans.find("SPLAN_ID", strategic)) {
        // The working year of a plan of a strategic plan starts on the strategic plan's period start.
        if (ibdsMain["PLAN_PERIOD_START"].isNull())
            ibdsMain.set("PLAN_PERIOD_START", plan["SPLAN_PERIOD_START"]);
        // Its planned hours are those of its year in the strategic plan: a year given or moved lies in its years.
        const int first = plan["SPLAN_YEAR"].toInt();
        const int year = ibdsMain["PLAN_YEAR"].toInt();
        const bool moved =
            year != ibdsMain.oldValue("PLAN_YEAR").toInt() || strategic != ibdsMain.oldValue("STRATEGIC_PLAN_ID");
        if (moved && (year < first || year >= first + plan["SPLAN_PERIOD_YEARS"].toInt()))
            throw ValidationError(tr("An annual plan of a strategic plan lies in one of its years."), {"PLAN_YEAR"});
    }
    if (const std::optional<QString> refusal = PeriodStartRefusal(ibdsMain["PLAN_PERIOD_START"]))
        throw ValidationError(*refusal, {"PLAN_PERIOD_START"});
    if (ibdsMain["PLAN_USE_DAYS"].toBool() && ibdsMain["PLAN_WORKHOURS_PER_DAY"].toInt() < 1)
        throw ValidationError(tr("A plan kept in days needs its workhours per day, from 1 to 24."),
                              {"PLAN_WORKHOURS_PER_DAY"});
}

Grid TAuditPlanningYearPlansForm::MainGrid()
{
    return TTemplateDBGridForm::MainGrid()
        .columns({GridColumn{"PLAN_APPROVED"}.checkBox(), GridColumn{"PLAN_CODE"}.sorted(Qt::AscendingOrder, 2),
                  GridColumn{"PLAN_NAME"}.stretch().sorted(Qt::AscendingOrder, 3),
                  GridColumn{"PLAN_YEAR"}.sorted(Qt::AscendingOrder, 1), "PLAN_VERSION", "STRATEGIC_PLAN_ID",
                  GridColumn{"PLAN_PERIOD_START"}.titleHint(
                      tr("The day and month on which each working year starts, as DD.MM: 01.04 is the 1st of April")),
                  GridColumn{"PLAN_USE_DAYS"}.checkBox(), "PLAN_WORKHOURS_PER_DAY"})
        .canEdit([this](const GridCell& cell) {
            return !cell.is("PLAN_PERIOD_START") || cell.row["STRATEGIC_PLAN_ID"].isNull();
        })
        .option(&GridOptions::editModeOnF2, true)
        .searchPanel()
        .onActivate(acEdit)
        .contextMenu({acEdit});
}

std::vector<RibbonGroup> TAuditPlanningYearPlansForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    // The rows are changed where they stand (F2, or typing), so the record's own "Edit" would stand beside the
    // plan's under the same caption: the ribbon has only the plan's.
    ribbon::remove(groups, &DataSetActions.acDSEdit);
    groups.insert(groups.begin(), {"dxbPlan", tr("Annual plan"), {ribbon::large(acEdit)}});
    return groups;
}

} // namespace quenley
