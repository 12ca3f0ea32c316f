/*
 * Shows the strategic plans with the annual plans of the focused one below, and opens the windows
 * of the records a plan refers to. The constructor ties three data sets together: the assessments
 * feed a lookup column, the plans are the master, and the annual plans follow the master's
 * SPLAN_ID. Both editable sets run a check before a post, which refuses a bad row with a
 * ValidationError naming the field. An annual plan needs its strategic plan's key, so adding one
 * posts the plan above first.
 */
#include "planning/strategic/strategic_plans_form.h"

#include "core/modules/planning.h"
#include "planning/strategic/plan_period.h"
#include "platform/data/errors.h"
#include "platform/widgets/ribbon/ribbon.h"

namespace quenley {
namespace {

// The keys of the universe, versions and auditee structure are not shown; they are read so that
// the commands can open the records they point at.
const Sql kStrategicPlans{"select SPLAN_ID, SPLAN_APPROVED, SPLAN_CODE, SPLAN_NAME, SPLAN_YEAR, SPLAN_PERIOD_YEARS, "
                          "ASSESSMENT_ID, SPLAN_PERIOD_START, SPLAN_USE_DAYS, SPLAN_WORKHOURS_PER_DAY, UNIVERSE_ID, "
                          "RISK_VERSION_ID, RISKWORK_VERSION_ID, AUDITEE_STRUCTURE_ID from VIEW_RA_STRATEGIC_PLANS "
                          "order by SPLAN_YEAR, SPLAN_CODE, SPLAN_NAME"};
// A null code makes its concatenation null, which coalesce turns into an empty string: code A1 and
// name Bank give "A1 Bank", no code gives just "Bank".
const Sql kAssessments{"select ASSESSMENT_ID, cast(trim(coalesce(ASSESSMENT_CODE || ' ', '') || ASSESSMENT_NAME) "
                       "as varchar(81)) as ASSESSMENT_FULLNAME from RA_ASSESSMENTS "
                       "order by ASSESSMENT_CODE, ASSESSMENT_NAME"};
const Sql kYearPlans{"select PLAN_ID, STRATEGIC_PLAN_ID, PLAN_APPROVED, PLAN_CODE, PLAN_NAME, PLAN_YEAR, PLAN_VERSION, "
                     "PLAN_USE_DAYS, PLAN_WORKHOURS_PER_DAY from VIEW_RA_YEAR_PLANS "
                     "where STRATEGIC_PLAN_ID = :SPLAN_ID order by PLAN_YEAR, PLAN_CODE, PLAN_NAME, PLAN_VERSION"};

// Shared by both data sets, each passing its own field names. The fields' range admits 0, so a
// plan kept in hours may hold 0 workhours, while one kept in days is refused below 1. The upper
// limit of 24 is left to the field's range.
void CheckWorkhours(const DataSet& data, const QString& useDays, const QString& hours)
{
    if (data[useDays].toBool() && data[hours].toInt() < 1)
        throw ValidationError(QCoreApplication::translate("TAuditPlanningStrategicPlansForm",
                                                          "A plan kept in days needs its workhours per day, from 1 "
                                                          "to 24."),
                              {hours});
}

} // namespace

// The lambdas read the data sets when they run, so a command acts on the row in focus at that
// moment. Enabling follows the row's keys; visibility follows whether the target window or module
// is there to be opened.
TAuditPlanningStrategicPlansForm::TAuditPlanningStrategicPlansForm()
    : TTemplateDBGridForm({.Caption = tr("Strategic planning"),
                           .Icon = "chart-line",
                           .HelpContext = 600200,
                           .Context = tr("Planning"),
                           .Permission = "Planning"}),
      acEditStrategicPlan(this, "acEditStrategicPlan", tr("Edit Strategic plan"), "edit",
                          {.run = [this] { AuditApp->Planning().EditStrategicPlan(ibdsMain["SPLAN_ID"].toInt64()); },
                           .enabled = [this] { return !ibdsMain.isEmpty() && !ibdsMain["SPLAN_ID"].isNull(); },
                           .visible = [] { return AuditApp->Planning().Offers(TPlanningWindow::StrategicPlan); }}),
      acAssessment(this, "acAssessment", tr("Assessment"), "statistics",
                   {.run = [this] { AuditApp->Planning().EditRiskAssessment(ibdsMain["ASSESSMENT_ID"].toInt64()); },
                    .enabled = [this] { return HasAssessment(); },
                    .visible = [] { return AuditApp->Planning().Offers(TPlanningWindow::RiskAssessment); }}),
      acAuditees(
          this, "acAuditees", tr("Auditees"), "team",
          {.run = [this] { AuditApp->Get<IPlanningDialogs>().NomAuditees(ibdsMain["AUDITEE_STRUCTURE_ID"].toInt64()); },
           .enabled = [this] { return HasAssessment() && !ibdsMain["AUDITEE_STRUCTURE_ID"].isNull(); },
           .visible = [] { return HasModule<IPlanningDialogs>(); }}),
      acCoverage(this, "acCoverage", tr("Coverage"), "apply",
                 {.run = [this] { AuditApp->Planning().EditAuditCoverage(ibdsMain["ASSESSMENT_ID"].toInt64()); },
                  .enabled = [this] { return HasAssessment(); },
                  .visible = [] { return AuditApp->Planning().Offers(TPlanningWindow::AuditCoverage); }}),
      acUniverse(
          this, "acUniverse", tr("Universe"), "tree",
          {.run = [this] { AuditApp->Get<IPlanningDialogs>().NomAuditedEntities(ibdsMain["UNIVERSE_ID"].toInt64()); },
           .enabled = [this] { return HasAssessment(); },
           .visible = [] { return HasModule<IPlanningDialogs>(); }}),
      acRisks(this, "acRisks", tr("Risks"), "warning",
              {.run = [this] { AuditApp->Get<IRARisks>().Edit(ibdsMain["RISK_VERSION_ID"].toInt64()); },
               .enabled = [this] { return HasAssessment() && !ibdsMain["RISK_VERSION_ID"].isNull(); },
               .visible = [] { return HasModule<IRARisks>(); }}),
      acRiskHours(
          this, "acRiskHours", tr("Risk-Hours"), "sort",
          {.run = [this] { AuditApp->Planning().EditRiskHoursTable(ibdsMain["RISKWORK_VERSION_ID"].toInt64()); },
           .enabled = [this] { return HasAssessment() && !ibdsMain["RISKWORK_VERSION_ID"].isNull(); },
           .visible = [] { return AuditApp->Planning().Offers(TPlanningWindow::RiskHoursTable); }}),
      acEditAnnualPlan(this, "acEditAnnualPlan", tr("Edit Annual plan"), "plan",
                       {.run = [this] { AuditApp->Planning().EditYearPlan(fbqYearPlans["PLAN_ID"].toInt64()); },
                        .enabled = [this] { return !fbqYearPlans.isEmpty() && !fbqYearPlans["PLAN_ID"].isNull(); },
                        .visible = [] { return AuditApp->Planning().Offers(TPlanningWindow::YearPlan); }})
{
    CommitAtOnce();
    // Defined before ibdsMain, whose ASSESSMENT_ID field takes its text from here. Read-only, as
    // this window picks assessments and does not edit them.
    fbqAssessments.define({.select = kAssessments});
    fbqAssessments.setReadOnly(true);
    // The row is read again after a write, so the columns not entered here, such as UNIVERSE_ID,
    // show what the view gives for the plan as stored. The period start is a decimal with the day
    // before the point and the month after it: 1.01 is the 1st of January, 1.04 the 1st of April.
    ibdsMain.define(
        {.select = kStrategicPlans,
         .writeTo = "VIEW_RA_STRATEGIC_PLANS",
         .key = {"SPLAN_ID", "GEN_RA_STRATEGIC_PLAN_ID"},
         .refreshAfterWrite = true},
        {Field{"SPLAN_ID"}.hidden(), Field{"SPLAN_APPROVED", tr("Approved")}.boolean().readOnly(),
         Field{"SPLAN_CODE", tr("Code")}.width(8), Field{"SPLAN_NAME", tr("Name")}.required(),
         Field{"SPLAN_YEAR", tr("Year"), FieldType::Integer}.required().range(1900, 9998),
         Field{"SPLAN_PERIOD_YEARS", tr("Period(Years)"), FieldType::Integer}.required().range(1, 20),
         Field{"ASSESSMENT_ID", tr("Assessment"), FieldType::BigInt}.required().lookup(fbqAssessments, "ASSESSMENT_ID",
                                                                                       "ASSESSMENT_FULLNAME"),
         Field{"SPLAN_PERIOD_START", tr("Period starts"), FieldType::Decimal, 2}
             .format("00.00", "#0.00")
             .initially(Decimal("1.01")),
         Field{"SPLAN_USE_DAYS", tr("Use days")}.boolean().initially(0),
         Field{"SPLAN_WORKHOURS_PER_DAY", tr("Workhours per day"), FieldType::Integer}.initially(8).range(0, 24),
         Field{"UNIVERSE_ID"}.hidden(), Field{"RISK_VERSION_ID"}.hidden(), Field{"RISKWORK_VERSION_ID"}.hidden(),
         Field{"AUDITEE_STRUCTURE_ID"}.hidden()});
    // Runs for the post made by the insert hook below as well, so a plan that fails its check
    // cannot receive an annual plan.
    ibdsMain.beforePost.add([this] { CheckPlan(); });

    // PLAN_YEAR has no fixed range here, because the years allowed depend on the strategic plan in
    // focus; CheckYearPlan tests them.
    fbqYearPlans.define(
        {.select = kYearPlans, .writeTo = "VIEW_RA_YEAR_PLANS", .key = {"PLAN_ID", "GEN_RA_PLANS_ID"}},
        {Field{"PLAN_ID"}.hidden(), Field{"STRATEGIC_PLAN_ID"}.hidden(),
         Field{"PLAN_APPROVED", tr("Approved")}.boolean().readOnly(), Field{"PLAN_CODE", tr("Code")}.width(8),
         Field{"PLAN_NAME", tr("Name")}.required(), Field{"PLAN_YEAR", tr("Year"), FieldType::Integer}.required(),
         Field{"PLAN_VERSION", tr("Version"), FieldType::Integer}.initially(1),
         Field{"PLAN_USE_DAYS", tr("Use days")}.boolean().initially(0),
         Field{"PLAN_WORKHOURS_PER_DAY", tr("Workhours per day"), FieldType::Integer}.initially(8).range(0, 24)});
    fbqYearPlans.setMaster(&ibdsMain, "SPLAN_ID", "STRATEGIC_PLAN_ID");
    fbqYearPlans.beforeInsert.add([this] {
        // A plan being added is stored first, so that it has its key.
        if (ibdsMain.isEditing())
            ibdsMain.post();
        // With no strategic plan to belong to, the insert ends with Abort instead of a
        // ValidationError, as no field is at fault.
        if (ibdsMain.isEmpty() || ibdsMain["SPLAN_ID"].isNull())
            throw Abort();
    });
    // The first year lies in the period whatever its length, since a period has at least one year,
    // so the suggested value passes CheckYearPlan.
    fbqYearPlans.newRow.add([this] { fbqYearPlans.set("PLAN_YEAR", ibdsMain["SPLAN_YEAR"]); });
    fbqYearPlans.beforePost.add([this] { CheckYearPlan(); });
}

// False while the plan is being edited: a newly picked assessment is not stored yet, and the
// universe, risk and structure keys still come from the row as last read, so a command could open
// records of the former assessment.
bool TAuditPlanningStrategicPlansForm::HasAssessment() const
{
    return !ibdsMain.isEmpty() && !ibdsMain.isEditing() && !ibdsMain["ASSESSMENT_ID"].isNull();
}

// PeriodStartRefusal returns the sentence to show, or nothing when the value is accepted. It is
// asked first, so with both parts wrong the user sees the period's refusal before the one about
// workhours.
void TAuditPlanningStrategicPlansForm::CheckPlan()
{
    if (const std::optional<QString> refusal = PeriodStartRefusal(ibdsMain["SPLAN_PERIOD_START"]))
        throw ValidationError(*refusal, {"SPLAN_PERIOD_START"});
    CheckWorkhours(ibdsMain, "SPLAN_USE_DAYS", "SPLAN_WORKHOURS_PER_DAY");
}

// Compares the annual plan with the strategic plan in focus, its master, so the limits are those
// of the master row at the time of the post.
void TAuditPlanningStrategicPlansForm::CheckYearPlan()
{
    const int first = ibdsMain["SPLAN_YEAR"].toInt();
    const int year = fbqYearPlans["PLAN_YEAR"].toInt();
    // An unchanged year is not tested, so an annual plan left outside the period by a later change
    // of the strategic plan can still be edited in its other columns. With first year 2024 and 3
    // years, 2024 to 2026 pass and 2027 is refused.
    if (year != fbqYearPlans.oldValue("PLAN_YEAR").toInt() &&
        (year < first || year >= first + ibdsMain["SPLAN_PERIOD_YEARS"].toInt()))
        throw ValidationError(tr("An annual plan of a strategic plan lies in one of its years."), {"PLAN_YEAR"});
    // Tested at each post, whether or not the hours were changed, so switching on days with 0
    // hours is refused too.
    CheckWorkhours(fbqYearPlans, "PLAN_USE_DAYS", "PLAN_WORKHOURS_PER_DAY");
}

Layout TAuditPlanningStrategicPlansForm::BuildLayout()
{
    // Activating a row in either grid opens that plan's own window, while F2 edits the row in
    // place; the two ways stay apart so that both are at hand.
    return Splitter{
        Group{tr("Strategic planning"),
              TTemplateDBGridForm::MainGrid()
                  .columns(
                      {GridColumn{"SPLAN_APPROVED"}.checkBox(), "SPLAN_CODE", GridColumn{"SPLAN_NAME"}.stretch(),
                       "SPLAN_YEAR", "SPLAN_PERIOD_YEARS", GridColumn{"ASSESSMENT_ID"}.width(240),
                       GridColumn{"SPLAN_PERIOD_START"}.titleHint(tr(
                           "The day and month on which each working year starts, as DD.MM: 01.04 is the 1st of April")),
                       GridColumn{"SPLAN_USE_DAYS"}.checkBox(), "SPLAN_WORKHOURS_PER_DAY"})
                  .option(&GridOptions::editModeOnF2, true)
                  .searchPanel()
                  .onActivate(acEditStrategicPlan)
                  .contextMenu({acEditStrategicPlan, acAssessment, acCoverage})},
        Group{tr("Annual planning"),
              Column{ToolBar{acEditAnnualPlan},
                     Grid{"grYearPlans", fbqYearPlans}
                         .columns({GridColumn{"PLAN_APPROVED"}.checkBox(), "PLAN_CODE",
                                   GridColumn{"PLAN_NAME"}.stretch(), "PLAN_YEAR", "PLAN_VERSION",
                                   GridColumn{"PLAN_USE_DAYS"}.checkBox(), "PLAN_WORKHOURS_PER_DAY"})
                         .option(&GridOptions::editModeOnF2, true)
                         .navigator()
                         .onActivate(acEditAnnualPlan)
                         .contextMenu({acEditAnnualPlan})}
                  .flush()}}
        .vertical()
        .flush();
}

std::vector<RibbonGroup> TAuditPlanningStrategicPlansForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    // The plan's commands go in front and the template's groups stay behind them in their order.
    groups.insert(groups.begin(), {"dxbPlan",
                                   tr("Strategic plan"),
                                   {ribbon::large(acEditStrategicPlan), acAssessment, acAuditees, acCoverage,
                                    acUniverse, acRisks, acRiskHours, ribbon::large(acEditAnnualPlan)}});
    return groups;
}

} // namespace quenley
