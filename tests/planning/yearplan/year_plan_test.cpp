#include "planning/yearplan/year_plan_form.h"
#include "planning/yearplan/year_plans.h"
#include "planning/yearplan/year_plans_form.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/planning.h"
#include "core/types/acl_types.h"
#include "planning/strategic/strategic_plan_form.h"
#include "planning/strategic/strategic_plans_form.h"
#include "platform/data/errors.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/files.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "support/sample/working_hours.h"
#include "support/sandbox.h"
#include "support/ui/close_answering.h"
#include "ui/settings/vel_properties.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// A universe of two entities and a group, assessed for 2026 with the auditees that "Shipping" covers, a strategic
/// plan from 2026 and its year plan for 2026. PETRA plans; she works 8 hours a day and has two days of approved leave
/// in the second week of 2026. Training is planned beside the audits.
class YearPlan : public testing::Test
{
protected:
    YearPlan() : app(TestApp::Server), db(app.database())
    {
        universe = insertRow(db, "NOM_AUDIT_UNIVERSE", {{"UNIVERSE_CODE", "U"}}, "UNIVERSE_ID");
        const Value group =
            insertRow(db, "NOM_AUDITED_ENTITIES",
                      {{"ENTITY_NAME", "Operations"}, {"IS_GROUP", 1}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
        shipping = insertRow(
            db, "NOM_AUDITED_ENTITIES",
            {{"ENTITY_CODE", "E1"}, {"ENTITY_NAME", "Shipping"}, {"UNIVERSE_ID", universe}, {"PARENT_ID", group}},
            "ENTITY_ID");
        stores = insertRow(db, "NOM_AUDITED_ENTITIES",
                           {{"ENTITY_CODE", "E2"}, {"ENTITY_NAME", "Stores"}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
        const Value structure = insertRow(db, "NOM_AUDITEE_STRUCTURES",
                                          {{"STRUCTURE_CODE", "S"}, {"STRUCTURE_NAME", "Units"}}, "STRUCTURE_ID");
        warehouse =
            insertRow(db, "NOM_AUDITEES", {{"AUDITEE_NAME", "Warehouse"}, {"STRUCTURE_ID", structure}}, "AUDITEE_ID");
        assessment = insertRow(db, "RA_ASSESSMENTS",
                               {{"ASSESSMENT_NAME", "Risks 2026"},
                                {"AUDIT_PERIOD", 2026},
                                {"UNIVERSE_ID", universe},
                                {"AUDITEE_STRUCTURE_ID", structure}},
                               "ASSESSMENT_ID");
        db.execute("insert into AUDITED_ENTITY_AUDITEES (ENTITY_ID, AUDITEE_ID, ASSESSMENT_ID) values (:E, :U, :A)",
                   {{"E", shipping}, {"U", warehouse}, {"A", assessment}});
        strategic = insertRow(db, "RA_STRATEGIC_PLAN",
                              {{"SPLAN_NAME", "Three years"},
                               {"SPLAN_YEAR", 2026},
                               {"SPLAN_PERIOD_YEARS", 3},
                               {"ASSESSMENT_ID", assessment}},
                              "SPLAN_ID");
        db.execute("insert into AUDITED_ENTITY_RISK_ASSESSMENTS (ASSESSMENT_ID, ENTITY_ID, ASSESSMENT_SCORE, "
                   "ACCEPTED_HOURS, ACCEPTED_PERIODICITY, ACCEPTED_RISKLEVEL) values (:A, :E, 3.25, 24, 1, 4)",
                   {{"A", assessment}, {"E", shipping}});
        db.execute("insert into AUDITED_ENTITY_STRATEGIC_PLAN (SPLAN_ID, ENTITY_ID, YEAR_OFFSET, HOURS_FOR_AUDIT, "
                   "HOURS_FOR_FOLLOWUP) values (:S, :E, 0, 16, 8)",
                   {{"S", strategic}, {"E", shipping}});
        plan = insertRow(db, "RA_PLANS",
                         {{"PLAN_CODE", "Y26"},
                          {"PLAN_NAME", "Year plan"},
                          {"PLAN_YEAR", 2026},
                          {"PLAN_VERSION", 1},
                          {"STRATEGIC_PLAN_ID", strategic}},
                         "PLAN_ID");
        training = insertRow(db, "TIMESHEET_ACTIVITIES", {{"ACTIVITY_NAME", "Training"}, {"ACTIVITY_USE_IN_PLAN", 1}},
                             "ACTIVITY_ID");
        db.execute("insert into RA_STRATEGIC_PLAN_ACTIVITIES (SPLAN_ID, ACTIVITY_ID, YEAR_OFFSET, PLANNED_HOURS) "
                   "values (:S, :A, 0, 4)",
                   {{"S", strategic}, {"A", training}});

        petra = app.addUser("PETRA", {{"Planning", aclWrite}});
        addWorkingHours(db, petra, "2025-01-01", {{"2026-01-07", "2026-01-08", 3}, {"2026-01-12", "2026-01-16", 0}});
    }

    QStringList weeks() const
    {
        return db.rows("select E.ENTITY_CODE, W.PLAN_WEEK, W.PLANNED_HOURS, W.HOURS_TYPE "
                       "from AUDITED_ENTITY_WEEK_PLAN W join NOM_AUDITED_ENTITIES E on E.ENTITY_ID = W.ENTITY_ID "
                       "order by 1, 2");
    }

    TestApp app;
    TestDatabase& db;
    Value universe, shipping, stores, warehouse, assessment, strategic, plan, training;
    qint64 petra = 0;
};

TEST_F(YearPlan, ARectangleFilledRetypedAndSavedGivesTheEntitiesTheirTotals)
{
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        GridDriver grid(form, "grPlan");
        ASSERT_EQ(form.Weeks().size(), 53u);
        EXPECT_EQ(grid.rows({"CODE", "NAME", "ACCEPTED_RISKLEVEL", "PLANNED_HOURS"}),
                  QStringList({"E1|Shipping|Above Medium|24", "E2|Stores||", "|Training||4"}));
        EXPECT_EQ(grid.footer("W1", 0), "16") << "Thursday and Friday";
        EXPECT_EQ(grid.footer("W2", 0), "24") << "less the two days of approved leave; the leave asked for counts not";
        EXPECT_EQ(grid.footer("W3", 0), "40");

        grid.click(0, "W2");
        grid.click(1, "W4", Qt::ShiftModifier);
        app.ui.expectInput("8");
        app.ui.trigger(form, "acSetValue");
        EXPECT_EQ(grid.footer("W2", 1), "16");
        EXPECT_EQ(grid.footer("W2", 4), "8");
        EXPECT_EQ(grid.footer("W2", 5), "33%");
        EXPECT_EQ(grid.footer("AllocatedResources", 3), "48");

        grid.click(0, "W3");
        app.ui.trigger(form, "acFollowUp");
        EXPECT_EQ(form.Plan()->Week(3)->AllocatedResources(phtFollowUp), 8);
        EXPECT_EQ(grid.style(0, "W3").background, AppProperties().ColorsProperties.PlanningColors.TypeFollowUp);
        EXPECT_FALSE(grid.style(0, "PLANNED_HOURS").color.isValid()) << "16 audit and 8 follow-up, as planned";

        grid.click(2, "W2");
        grid.type("W2", "30");
        grid.post();
        EXPECT_EQ(grid.footer("W2", 2), "30");
        EXPECT_EQ(grid.footer("W2", 4), "-22");
        EXPECT_TRUE(grid.style(0, "W3").background.isValid());
        EXPECT_EQ(grid.footer("W2", 6), "1") << "46 hours against 24: one auditor more";
        EXPECT_EQ(grid.style(2, "PLANNED_HOURS").color, AppProperties().ColorsProperties.PlanningColors.HoursGreater);
        // The panel of the training's hours: 30 allocated against 4 planned, of other activities and in all.
        GridDriver planned(form, "grPlannedHours");
        GridDriver allocated(form, "grAllocatedHours");
        EXPECT_EQ(planned.rows({"TYPE_NAME", "PLANNED"}).mid(4),
                  QStringList({"Other activities|4", "Planned hours|4"}));
        EXPECT_EQ(allocated.rows().mid(4), QStringList({"Other activities|30", "Allocated hours|30"}));
        EXPECT_FALSE(allocated.style(0, "ALLOCATED").color.isValid());
        EXPECT_EQ(allocated.style(4, "ALLOCATED").color, AppProperties().ColorsProperties.PlanningColors.HoursGreater);
        EXPECT_TRUE(planned.style(4, "PLANNED").bold);
        app.ui.screenshot(form, "year-plan");
        app.ui.trigger(form, "acSave");
    });
    EditYearPlan(plan.toInt64());

    EXPECT_EQ(weeks(), QStringList({"E1|2|8|0", "E1|3|8|1", "E1|4|8|0", "E2|2|8|0", "E2|3|8|0", "E2|4|8|0"}));
    EXPECT_EQ(db.rows("select ENTITY_ID, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP from AUDITED_ENTITY_PLAN order by 1"),
              QStringList({shipping.toString() + "|16|8", stores.toString() + "|24|0"}));
    EXPECT_EQ(db.rows("select PLAN_WEEK, PLANNED_HOURS from RA_PLAN_WEEK_ACTIVITIES"), QStringList{"2|30"});
    EXPECT_EQ(db.scalar("select count(distinct CREATEDBY) from AUDITED_ENTITY_WEEK_PLAN").toInt(), 1);

    // Opened again, nothing changed is written again; one week set back to 0 is written as 0.
    db.execute("update AUDITED_ENTITY_WEEK_PLAN set PLANNED_HOURS = PLANNED_HOURS where 1 = 0");
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        GridDriver grid(form, "grPlan");
        EXPECT_EQ(grid.cell(0, "W3"), "8");
        EXPECT_EQ(form.Plan()->Audit(shipping.toInt64())->AllocatedResources(phtFollowUp), 8);
        grid.click(1, "W4");
        grid.type("W4", "0");
        grid.post();
        app.ui.trigger(form, "acSave");
    });
    EditYearPlan(plan.toInt64());
    EXPECT_EQ(weeks(), QStringList({"E1|2|8|0", "E1|3|8|1", "E1|4|8|0", "E2|2|8|0", "E2|3|8|0", "E2|4|0|0"}));
    EXPECT_EQ(
        db.scalar("select HOURS_FOR_AUDIT from AUDITED_ENTITY_PLAN where ENTITY_ID = :E", {{"E", stores}}).toInt(), 16);
}

// Two planners fill other weeks of one entity at once: the entity's totals, which an engagement of it takes as its
// planned hours, are those of all its stored weeks of the plan's year, not only of the weeks the last window held.
TEST_F(YearPlan, AColleaguesWeeksSavedMeanwhileCountInTheEntitysTotals)
{
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        // A colleague's window saves an audit week and a follow-up week of "Shipping", and one beyond this calendar.
        for (const char* week : {"10, 40, 0", "11, 6, 1", "54, 9, 0"})
            db.execute(QString("insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS, "
                               "HOURS_TYPE) values (:P, :E, %1)")
                           .arg(week),
                       {{"P", plan}, {"E", shipping}});
        db.execute("insert into AUDITED_ENTITY_PLAN (PLAN_ID, ENTITY_ID, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP) "
                   "values (:P, :E, 40, 6)",
                   {{"P", plan}, {"E", shipping}});
        GridDriver grid(form, "grPlan");
        grid.click(0, "W2");
        grid.type("W2", "8");
        grid.post();
        app.ui.trigger(form, "acSave");
    });
    EditYearPlan(plan.toInt64());
    EXPECT_EQ(db.rows("select ENTITY_ID, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP from AUDITED_ENTITY_PLAN order by 1"),
              QStringList({shipping.toString() + "|48|6", stores.toString() + "|0|0"}));
}

// In days of 6 hours a typed day and a value set over a selection are stored as 6 hours each, and a week of 13 hours
// shows 3 days; each allocated figure is rounded up on its own. A type is set only on weeks of entities, whatever else
// the selection covers, and a week without hours keeps its plain colour though its type is stored; an audit below its
// plan marks the planned hours lower although the total is as planned.
TEST_F(YearPlan, InDaysEachFigureIsRoundedUpOnItsOwnAndATypeIsSetOnlyOnTheWeeksOfEntities)
{
    db.execute("update RA_PLANS set PLAN_USE_DAYS = 1, PLAN_WORKHOURS_PER_DAY = 6 where PLAN_ID = :P", {{"P", plan}});
    for (const auto& [entity, week, hours, type] :
         {std::tuple{shipping, 8, 13, 0}, {stores, 9, 4, 0}, {stores, 10, 4, 1}})
        db.execute("insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS, HOURS_TYPE) "
                   "values (:P, :E, :W, :H, :T)",
                   {{"P", plan}, {"E", entity}, {"W", week}, {"H", hours}, {"T", type}});
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        GridDriver grid(form, "grPlan");
        TPlan& model = *form.Plan();
        EXPECT_EQ(grid.cell(0, "W8"), "3");
        EXPECT_EQ(grid.rows({"CODE", "AllocatedResources"}).mid(0, 2), QStringList({"E1|3", "E2|2"}));
        grid.click(1, "CODE");
        EXPECT_EQ(GridDriver(form, "grAllocatedHours").rows().mid(0, 2), QStringList({"Audit|1", "Follow-up|1"}));
        grid.click(0, "W5");
        grid.type("W5", "2");
        grid.post();
        EXPECT_EQ(model.Audit(shipping.toInt64())->Week(5)->AllocatedResources(), 12);
        grid.click(0, "W6");
        grid.click(1, "W7", Qt::ShiftModifier);
        app.ui.expectInput("2");
        app.ui.trigger(form, "acSetValue");
        for (const Value& entity : {shipping, stores})
            for (int week : {6, 7})
                EXPECT_EQ(model.Audit(entity.toInt64())->Week(week)->AllocatedResources(), 12) << week;
        grid.click(2, "W5");
        grid.type("W5", "1");
        grid.post();

        // From the Name column over weeks 5 and 6 of every row: the entities' weeks become follow-up, the training's
        // stays other activities.
        grid.click(0, "NAME");
        grid.click(2, "W6", Qt::ShiftModifier);
        app.ui.trigger(form, "acFollowUp");
        EXPECT_EQ(model.Audit(shipping.toInt64())->Week(5)->HoursType(), phtFollowUp);
        EXPECT_EQ(model.Audit(stores.toInt64())->Week(6)->HoursType(), phtFollowUp);
        EXPECT_EQ(model.Audit(-training.toInt64())->Week(5)->HoursType(), phtOthers);
        EXPECT_EQ(grid.style(2, "W5").background, AppProperties().ColorsProperties.PlanningColors.TypeActivity);
        EXPECT_EQ(grid.cell(0, "NAME"), "Shipping");

        grid.click(1, "W20");
        app.ui.trigger(form, "acPrevAudit");
        EXPECT_FALSE(grid.style(1, "W20").background.isValid());
        ASSERT_NE(model.Audit(stores.toInt64())->Week(20), nullptr);
        EXPECT_EQ(model.Audit(stores.toInt64())->Week(20)->HoursType(), phtPrevAudit);
        app.ui.trigger(form, "acCancel");
    });
    EditYearPlan(plan.toInt64());

    // In hours: 8 of audit and 16 of follow-up against 16 and 8 planned.
    db.execute("update RA_PLANS set PLAN_USE_DAYS = 0 where PLAN_ID = :P", {{"P", plan}});
    db.execute("delete from AUDITED_ENTITY_WEEK_PLAN");
    for (const auto& [week, type] : {std::pair{2, 0}, {3, 1}, {4, 1}})
        db.execute("insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS, HOURS_TYPE) "
                   "values (:P, :E, :W, 8, :T)",
                   {{"P", plan}, {"E", shipping}, {"W", week}, {"T", type}});
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        GridDriver grid(form, "grPlan");
        EXPECT_EQ(grid.rows({"CODE", "PLANNED_HOURS", "AllocatedResources"}).front(), "E1|24|24");
        EXPECT_EQ(grid.style(0, "PLANNED_HOURS").color, AppProperties().ColorsProperties.PlanningColors.HoursLower);
        app.ui.trigger(form, "acCancel");
    });
    EditYearPlan(plan.toInt64());
}

// On the smallest screen the plan, as it opens, shows every row of its own and of its two lists of hours in sight,
// the lists' type names whole, without scrolling any of them.
TEST_F(YearPlan, OnASmallScreenEachPaneShowsItsRowsWhole)
{
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        ASSERT_EQ(form.window()->size().boundedTo({1366, 768}), form.window()->size());
        for (const char* name : {"grPlan", "grPlannedHours", "grAllocatedHours"}) {
            GridDriver grid(form, name);
            const GridGeometry& places = grid->view().places();
            const int rows = static_cast<int>(grid->model().rows().size());
            ASSERT_GE(rows, 3) << name;
            for (int row = 0; row < rows; ++row) {
                const QRect line = places.rowRect(row);
                EXPECT_TRUE(!line.isEmpty() && line.bottom() <= places.bodyArea().bottom())
                    << name << " row " << row << " is out of sight";
            }
            if (QString(name) != "grPlan") {
                for (int row = 0; row < rows; ++row)
                    EXPECT_TRUE(
                        grid.showsWhole(row, QString(name) == "grPlannedHours" ? "TYPE_NAME" : "ALLOCATED_NAME"))
                        << name << " row " << row;
            }
        }
        form.close();
    });
    EditYearPlan(plan.toInt64());
}

TEST_F(YearPlan, AFailedSaveWritesNothingAndKeepsTheEditsOpen)
{
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        GridDriver grid(form, "grPlan");
        grid.click(0, "W5");
        grid.click(1, "W5", Qt::ShiftModifier);
        form.SetSelectionValue("6");
        // Another planner takes "Stores" out of the universe meanwhile: its totals can no longer be written.
        db.execute("delete from NOM_AUDITED_ENTITIES where ENTITY_ID = :E", {{"E", stores}});
        app.ui.expectError("");
        app.ui.trigger(form, "acSave");
        ASSERT_TRUE(form.isVisible()) << "the window stays open";
        EXPECT_EQ(grid.cell(0, "W5"), "6");
        EXPECT_EQ(db.scalar("select count(*) from AUDITED_ENTITY_WEEK_PLAN").toInt(), 0)
            << "what went before the failure is rolled back";
        EXPECT_EQ(db.scalar("select count(*) from AUDITED_ENTITY_PLAN").toInt(), 0);
        app.ui.trigger(form, "acCancel");
    });
    EditYearPlan(plan.toInt64());
}

// A week's hours typed, still in their cell, ask on closing: No stores no week, Cancel keeps the window with the hours,
// Yes stores them. Closed unchanged, the plan asks nothing.
TEST_F(YearPlan, ClosingWithAWeeksHoursTypedAsksWhetherToApplyThem)
{
    app.restart("PETRA");
    const auto closeWith = [&](const QString& hours, const QStringList& answers) {
        app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
            GridDriver grid(form, "grPlan");
            if (!hours.isEmpty()) {
                grid.click(0, "W5");
                app.ui.typeKeys(form, hours);
            }
            CloseAnswering(app.ui, form, answers, [&] { EXPECT_EQ(grid.cell(0, "W5"), hours); });
        });
        EditYearPlan(plan.toInt64());
        app.ui.verify();
        return weeks();
    };
    EXPECT_EQ(closeWith("", {}), QStringList{});
    EXPECT_EQ(closeWith("6", {"No"}), QStringList{});
    EXPECT_EQ(closeWith("7", {"Cancel", "Yes"}), QStringList{"E1|5|7|0"});
}

TEST_F(YearPlan, AStoredWeekBeyondTheCalendarWarnsAndTheRowStays)
{
    db.execute("insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS) "
               "values (:P, :E, 54, 10)",
               {{"P", plan}, {"E", stores}});
    db.execute("insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS) "
               "values (:P, :E, 2, 5)",
               {{"P", plan}, {"E", stores}});
    app.restart("PETRA");
    app.ui.expectMessage("beyond the weeks");
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        GridDriver grid(form, "grPlan");
        EXPECT_EQ(grid.rows({"CODE", "W2"}), QStringList({"E1|", "E2|5", "|"}));
        app.ui.trigger(form, "acCancel");
    });
    EditYearPlan(plan.toInt64());
    EXPECT_EQ(db.scalar("select count(*) from AUDITED_ENTITY_WEEK_PLAN").toInt(), 2) << "the stored week stays";
}

TEST_F(YearPlan, WithoutAStrategicPlanEachEntityIsListedOnceAndCarriesItsAssessmentToTheEngagement)
{
    const Value elsewhere = insertRow(db, "NOM_AUDIT_UNIVERSE", {{"UNIVERSE_CODE", "U2"}}, "UNIVERSE_ID");
    insertRow(db, "NOM_AUDITED_ENTITIES",
              {{"ENTITY_CODE", "E9"}, {"ENTITY_NAME", "Far away"}, {"UNIVERSE_ID", elsewhere}}, "ENTITY_ID");
    insertRow(db, "RA_ASSESSMENTS",
              {{"ASSESSMENT_NAME", "Other 2026"}, {"AUDIT_PERIOD", 2026}, {"UNIVERSE_ID", elsewhere}}, "ASSESSMENT_ID");
    const Value own = insertRow(db, "RA_PLANS",
                                {{"PLAN_NAME", "On its own"},
                                 {"PLAN_YEAR", 2026},
                                 {"PLAN_PERIOD_START", 31.04},
                                 {"PLAN_USE_DAYS", 1},
                                 {"PLAN_WORKHOURS_PER_DAY", 6}},
                                "PLAN_ID");
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        GridDriver grid(form, "grPlan");
        EXPECT_EQ(grid.rows({"CODE", "NAME"}), QStringList({"E1|Shipping", "E2|Stores", "E9|Far away", "|Training"}));
        EXPECT_EQ(form.Weeks().front().First, QDate(2026, 4, 30)) << "31.04 is the last day of April";
        grid.click(0, "W2");
        grid.type("W2", "2");
        grid.post();
        EXPECT_EQ(form.Plan()->Audit(shipping.toInt64())->AllocatedResources(phtAudit), 12) << "2 days of 6 hours";
        EXPECT_EQ(grid.cell(0, "W2"), "2");
        app.ui.trigger(form, "acSave");
    });
    EditYearPlan(own.toInt64());
    EXPECT_EQ(db.rows("select ENTITY_CODE, AUDITEE_STRUCTURE_ID from GET_AUDIT_PLAN_AUDITEE_ENTITIES(:P) "
                      "where ENTITY_ID = :E",
                      {{"P", own}, {"E", shipping}}),
              QStringList{"E1|" + db.scalar("select AUDITEE_STRUCTURE_ID from RA_ASSESSMENTS where ASSESSMENT_ID = :A",
                                            {{"A", assessment}})
                                      .toString()})
        << "the new-engagement dialog offers the entity with the structure of the assessment it was planned on";
}

// A plan of a year that nobody has assessed yet has no entities to plan: its page, which F1 opens, tells the planner
// to make the assessment first and where, and once there is one the same plan lists the universe's entities.
TEST_F(YearPlan, APlanOfAYearNotYetAssessedListsNoEntitiesAndItsHelpSaysWhereTheyComeFrom)
{
    const Value later = insertRow(db, "RA_PLANS", {{"PLAN_NAME", "Next year"}, {"PLAN_YEAR", 2027}}, "PLAN_ID");
    app.restart("PETRA");
    int page = 0;
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        EXPECT_EQ(GridDriver(form, "grPlan").rows({"CODE", "NAME"}), QStringList{"|Training"});
        page = helpContext(&form);
        app.ui.trigger(form, "acCancel");
    });
    EditYearPlan(later.toInt64());
    const QString help = QString::fromUtf8(readFile(sourcePath(QString("resources/help/%1.html").arg(page))));
    const QRegularExpression rows(R"(<p id="rows">(.*?)</p>)", QRegularExpression::DotMatchesEverythingOption);
    const QString said = rows.match(help).captured(1).simplified();
    for (const char* place : {"Planning ▸ Assessment", "Settings ▸ Audit universe", "Settings ▸ Activities"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(place))) << place << " in: " << said.toStdString();

    insertRow(db, "RA_ASSESSMENTS",
              {{"ASSESSMENT_NAME", "Risks 2027"}, {"AUDIT_PERIOD", 2027}, {"UNIVERSE_ID", universe}}, "ASSESSMENT_ID");
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        EXPECT_EQ(GridDriver(form, "grPlan").rows({"CODE", "NAME"}),
                  QStringList({"E1|Shipping", "E2|Stores", "|Training"}));
        app.ui.trigger(form, "acCancel");
    });
    EditYearPlan(later.toInt64());
}

TEST_F(YearPlan, TheServerRefusesImpossibleSettingsAndTheWritesOfThoseWhoMayOnlyRead)
{
    struct Case
    {
        const char* columns;
        const char* refusal;
    };
    // Another client that passes the windows by is refused in the windows' words.
    const char* const workhours = "A plan kept in days needs its workhours per day, from 1 to 24.";
    for (const Case& c : {Case{"PLAN_PERIOD_START = 15.3", "Invalid start of period. Use format: DD.MM"},
                          Case{"PLAN_USE_DAYS = 1, PLAN_WORKHOURS_PER_DAY = 0", workhours},
                          Case{"PLAN_WORKHOURS_PER_DAY = 25", workhours}}) {
        SCOPED_TRACE(c.columns);
        try {
            db.execute(QString("update RA_PLANS set %1 where PLAN_ID = :P").arg(c.columns), {{"P", plan}});
            ADD_FAILURE() << "stored";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(TServerMessages::GetTranslatedMessage(error), QString(c.refusal));
            EXPECT_TRUE(TServerMessages::IsMeantForUser(error));
        }
    }
    db.execute("update RA_PLANS set PLAN_PERIOD_START = 31.02, PLAN_USE_DAYS = 0, PLAN_WORKHOURS_PER_DAY = 0 "
               "where PLAN_ID = :P",
               {{"P", plan}});
    EXPECT_THROW(db.execute("insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS) "
                            "values (:P, :E, 3, -4)",
                            {{"P", plan}, {"E", shipping}}),
                 std::exception);

    // A reader is offered none of the commands that change the plan's cells.
    app.addUser("RUTH", {{"Planning", aclRead}});
    app.restart("RUTH");
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
        EXPECT_TRUE(form.ReadOnly);
        for (const Action* command :
             {&form.acSetValue, &form.acAudit, &form.acFollowUp, &form.acPrevAudit, &form.acPrevFollowUp})
            EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
        app.ui.trigger(form, "acClose");
    });
    EditYearPlan(plan.toInt64());
    app.ui.expectDialog<TAuditPlanningStrategicPlanForm>([&](TAuditPlanningStrategicPlanForm& form) {
        EXPECT_FALSE(form.acSetValue.isEnabled());
        app.ui.trigger(form, "acClose");
    });
    AuditApp->Planning().EditStrategicPlan(strategic.toInt64());
}

// What a plan rests on is not deleted from under it, and the user is told why: a year plan that an engagement was
// created on, or an entity that one audits (nor a group above it); a strategic plan with year plans; an assessment
// that a strategic plan is drawn up on or on which a year plan planned an entity; the risk-hours version that an
// assessment looks its scores up in; a universe that is assessed. What nothing rests on goes.
TEST_F(YearPlan, WhatAPlanOrAnEngagementRestsOnIsNotDeletedAndTheUserIsToldWhy)
{
    const Value group = db.scalar("select PARENT_ID from NOM_AUDITED_ENTITIES where ENTITY_ID = :E", {{"E", shipping}});
    const Value version = insertRow(db, "AUDIT_RISK_WORK_VERSIONS", {{"VERSION_CODE", "RH"}}, "VERSION_ID");
    db.execute("update RA_ASSESSMENTS set RISKWORK_VERSION_ID = :V where ASSESSMENT_ID = :A",
               {{"V", version}, {"A", assessment}});
    const Value alone = insertRow(db, "RA_PLANS", {{"PLAN_NAME", "On its own"}, {"PLAN_YEAR", 2027}}, "PLAN_ID");
    const Value later = insertRow(
        db, "RA_ASSESSMENTS", {{"ASSESSMENT_NAME", "Risks 2027"}, {"AUDIT_PERIOD", 2027}, {"UNIVERSE_ID", universe}},
        "ASSESSMENT_ID");
    db.execute("insert into AUDITED_ENTITY_PLAN (PLAN_ID, ENTITY_ID) values (:P, :E)", {{"P", alone}, {"E", stores}});
    db.execute("insert into AUDITED_ENTITY_PLAN_ITEMS (PLAN_ID, ENTITY_ID, ASSESSMENT_ID) values (:P, :E, :A)",
               {{"P", alone}, {"E", stores}, {"A", later}});
    const Value engagement = insertRow(
        db, "AUDIT_AUDITS",
        {{"AUDIT_NAME", "Shipping 2026"}, {"AUDITED_ENTITY_ID", shipping}, {"AUDIT_ANNUAL_PLAN_ID", plan}}, "AUDIT_ID");

    struct Case
    {
        const char* sql;
        Value key;
        const char* refusal;
    };
    const char* const annualPlanInUse = "An engagement is planned on this annual plan, so it cannot be deleted.";
    const char* const entityInUse =
        "An engagement audits this entity, or one below this group, so it cannot be deleted.";
    const char* const assessmentInUse =
        "A strategic or an annual plan is drawn up on this risk assessment, so it cannot be deleted.";
    const std::vector<Case> refused{
        {"delete from RA_PLANS where PLAN_ID = :K", plan, annualPlanInUse},
        {"delete from NOM_AUDITED_ENTITIES where ENTITY_ID = :K", shipping, entityInUse},
        {"delete from NOM_AUDITED_ENTITIES where ENTITY_ID = :K", group, entityInUse},
        {"delete from RA_STRATEGIC_PLAN where SPLAN_ID = :K", strategic,
         "The strategic plan has annual plans, so it cannot be deleted."},
        {"delete from RA_ASSESSMENTS where ASSESSMENT_ID = :K", assessment, assessmentInUse},
        {"delete from RA_ASSESSMENTS where ASSESSMENT_ID = :K", later, assessmentInUse},
        {"delete from AUDIT_RISK_WORK_VERSIONS where VERSION_ID = :K", version,
         "A risk assessment uses this risk-hours version, so it cannot be deleted."},
        {"delete from NOM_AUDIT_UNIVERSE where UNIVERSE_ID = :K", universe,
         "The audit universe has risk assessments, so it cannot be deleted."},
    };
    const auto stored = [&] {
        return db.rows("select count(*) from RA_PLANS union all select count(*) from NOM_AUDITED_ENTITIES union all "
                       "select count(*) from RA_STRATEGIC_PLAN union all select count(*) from RA_ASSESSMENTS union all "
                       "select count(*) from AUDIT_RISK_WORK_VERSIONS union all select count(*) from "
                       "NOM_AUDIT_UNIVERSE union all select count(*) from AUDITED_ENTITY_PLAN_ITEMS");
    };
    const QStringList before = stored();
    app.restart("PETRA");
    for (const Case& c : refused) {
        SCOPED_TRACE(c.sql);
        try {
            db.execute(c.sql, {{"K", c.key}});
            ADD_FAILURE() << "deleted";
        } catch (const DatabaseError& error) {
            // A plain message in the program's words, not the report of what nobody foresaw.
            EXPECT_EQ(TServerMessages::GetTranslatedMessage(error), QString(c.refusal));
            EXPECT_TRUE(TServerMessages::IsMeantForUser(error));
        }
    }
    EXPECT_EQ(stored(), before);
    // Under the least logins that may delete them the refusal is the same: the triggers read the engagements for
    // themselves, which neither login may read.
    app.addUser("NORA", {{"Nomenclatures", aclWrite}});
    const auto deleteAs = [&](const QString& login, const char* sql, const Value& key) {
        return errorOf([&] {
            Connection connection(db.options(login));
            Transaction work(connection);
            work.execute(SqlText::dynamic(sql), {{"K", key}});
            work.commit();
        });
    };
    EXPECT_THAT(deleteAs("NORA", refused[2].sql, group), testing::HasSubstr("AuditedEntityIsUsedInAudit"));
    EXPECT_THAT(deleteAs("NORA", refused[7].sql, universe), testing::HasSubstr("AuditUniverseIsAssessed"));
    EXPECT_THAT(deleteAs("PETRA", refused[0].sql, plan), testing::HasSubstr("AnnualPlanIsUsedInAudit"));
    EXPECT_EQ(stored(), before);

    // Through the lists the planner is told, and the row stays.
    auto& strategicPlans = app.open<TAuditPlanningStrategicPlansForm>("acRAStrategicPlans");
    GridDriver plans(strategicPlans, "dgMainGrid");
    plans.click(0);
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.expectError("StrategicPlanHasAnnualPlans");
    app.ui.trigger(*plans, "acGridDelete");
    app.ui.verify();
    strategicPlans.close();
    auto& yearPlans = TFormUtils::ShowForm<TAuditPlanningYearPlansForm>();
    GridDriver years(yearPlans, "dgMainGrid");
    ASSERT_TRUE(yearPlans.ibdsMain.locate("PLAN_ID", plan));
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.expectError("AnnualPlanIsUsedInAudit");
    app.ui.trigger(*years, "acGridDelete");
    app.ui.verify();
    EXPECT_EQ(stored(), before);

    // Once the engagement is gone, its plan and entity may go; so may an assessment and a version nothing rests on.
    db.execute("delete from AUDIT_AUDITS where AUDIT_ID = :K", {{"K", engagement}});
    db.execute("delete from RA_PLANS where PLAN_ID = :K", {{"K", alone}});
    for (const Case& c : {refused[0], refused[1], refused[5]}) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(errorOf([&] { db.execute(c.sql, {{"K", c.key}}); }), "no error");
    }
    yearPlans.close();
}

// Groups are neither assessed nor planned: an entity made a group dropped out of the assessment, the plans and their
// totals, while its results and hours stayed stored.
TEST_F(YearPlan, AnEntityThatIsAssessedPlannedOrAuditedIsNotMadeAGroup)
{
    const Value outlet =
        insertRow(db, "NOM_AUDITED_ENTITIES",
                  {{"ENTITY_CODE", "E3"}, {"ENTITY_NAME", "Outlet"}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
    const Value depot =
        insertRow(db, "NOM_AUDITED_ENTITIES",
                  {{"ENTITY_CODE", "E4"}, {"ENTITY_NAME", "Depot"}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
    const Value empty =
        insertRow(db, "NOM_AUDITED_ENTITIES",
                  {{"ENTITY_CODE", "E5"}, {"ENTITY_NAME", "Empty"}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
    db.execute("insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS) "
               "values (:P, :E, 3, 6)",
               {{"P", plan}, {"E", stores}});
    insertRow(db, "AUDIT_AUDITS", {{"AUDIT_NAME", "Outlet 2026"}, {"AUDITED_ENTITY_ID", outlet}}, "AUDIT_ID");
    // Rows of a plan saved with no hours for the entity hold nothing to lose.
    db.execute("insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS) "
               "values (:P, :E, 3, 0)",
               {{"P", plan}, {"E", empty}});
    db.execute("insert into AUDITED_ENTITY_STRATEGIC_PLAN (SPLAN_ID, ENTITY_ID, YEAR_OFFSET) values (:S, :E, 1)",
               {{"S", strategic}, {"E", empty}});

    // The least login that changes the entities, who may read neither the plans nor the engagements.
    app.addUser("NORA", {{"Nomenclatures", aclWrite}});
    app.restart("NORA");
    const auto makeGroup = [](const Value& entity) {
        try {
            VelDM->fdtVel.execute(SqlText::dynamic("update NOM_AUDITED_ENTITIES set IS_GROUP = 1 where ENTITY_ID = :E"),
                                  {{"E", entity}});
            return QString();
        } catch (const DatabaseError& error) {
            return TServerMessages::GetTranslatedMessage(error);
        }
    };
    const QString refused =
        "The entity is assessed, planned or audited by an engagement, so it cannot be made a group.";
    // Assessed and in the strategic plan; in a week of the year plan; audited; nothing; nothing but empty rows.
    EXPECT_EQ(
        (QStringList{makeGroup(shipping), makeGroup(stores), makeGroup(outlet), makeGroup(depot), makeGroup(empty)}),
        (QStringList{refused, refused, refused, "", ""}));
    EXPECT_EQ(db.rows("select ENTITY_CODE from NOM_AUDITED_ENTITIES where IS_GROUP = 1 order by 1"),
              (QStringList{"<null>", "E4", "E5"}));
    // What else is changed of a planned entity is its own business.
    EXPECT_EQ(errorOf([&] {
                  VelDM->fdtVel.execute(SqlText::dynamic("update NOM_AUDITED_ENTITIES set ENTITY_NAME = 'Ships' "
                                                         "where ENTITY_ID = :E"),
                                        {{"E", shipping}});
              }),
              "no error");
}

// Edit on a plan still being typed stores it first, so that the plan it opens is the one typed.
TEST_F(YearPlan, EditOnAPlanStillBeingTypedStoresItAndOpensIt)
{
    app.restart("PETRA");
    auto& form = TFormUtils::ShowForm<TAuditPlanningYearPlansForm>();
    GridDriver grid(form, "dgMainGrid");
    form.ibdsMain.append();
    grid.type("PLAN_CODE", "AP27");
    grid.type("PLAN_NAME", "Typed only");
    grid.type("PLAN_YEAR", "2027");
    ASSERT_TRUE(form.ibdsMain.isEditing());
    QStringList stored;
    app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& editor) {
        stored = db.rows("select PLAN_CODE, PLAN_NAME from RA_PLANS where PLAN_YEAR = 2027");
        app.ui.trigger(editor, "acCancel");
    });
    app.ui.trigger(form, "acEdit");
    app.ui.verify();
    EXPECT_EQ(stored, QStringList{"AP27|Typed only"});
    EXPECT_FALSE(form.ibdsMain.isEditing());
}

// The list's one "Edit" opens the plan; its rows are changed where they stand, so the ribbon shows no second "Edit"
// beside it that would only put the row into editing.
TEST_F(YearPlan, TheListsRibbonShowsOneEditThatOpensThePlan)
{
    app.restart("PETRA");
    auto& form = TFormUtils::ShowForm<TAuditPlanningYearPlansForm>();
    app.ui.settle();
    QStringList edits;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (const RibbonButton* button : top->findChildren<RibbonButton*>())
            if (button->isVisibleTo(top) && button->accessibleName() == "Edit")
                edits << button->toolTip();
    EXPECT_EQ(edits.size(), 1) << edits.join(" / ").toStdString();
    EXPECT_TRUE(app.ui.isEnabled(form, "acEdit"));
    form.close();
}

TEST_F(YearPlan, TheListRefusesAStartThatIsNoDayAndDaysWithoutHoursPerDay)
{
    app.restart("PETRA");
    auto& form = TFormUtils::ShowForm<TAuditPlanningYearPlansForm>();
    GridDriver grid(form, "dgMainGrid");
    // The start is a day and a month, "01.04" the 1st of April, which its title's hint says.
    EXPECT_THAT(grid.titleHint("PLAN_PERIOD_START").toStdString(), testing::HasSubstr("DD.MM"));
    app.ui.expectError("Invalid start of period. Use format: DD.MM");
    grid.append({{"PLAN_NAME", "Own"}, {"PLAN_YEAR", "2027"}, {"PLAN_PERIOD_START", "15.3"}});
    grid.type("PLAN_PERIOD_START", "15.03");
    grid.type("PLAN_USE_DAYS", "1");
    grid.type("PLAN_WORKHOURS_PER_DAY", "0");
    app.ui.expectError("workhours per day");
    grid.post();
    grid.type("PLAN_WORKHOURS_PER_DAY", "6");
    grid.post();
    EXPECT_EQ(db.rows("select PLAN_NAME, PLAN_PERIOD_START, PLAN_WORKHOURS_PER_DAY, PLAN_APPROVED from RA_PLANS "
                      "where PLAN_YEAR = 2027"),
              QStringList{"Own|15.03|6|0"});

    // Given a strategic plan, a plan shows its period start and may not change it.
    db.execute("update RA_STRATEGIC_PLAN set SPLAN_PERIOD_START = 1.04");
    form.close();
    auto& again = TFormUtils::ShowForm<TAuditPlanningYearPlansForm>();
    GridDriver plans(again, "dgMainGrid");
    const int own = plans.rowOf("PLAN_NAME", "Own");
    plans.click(own, "STRATEGIC_PLAN_ID");
    plans.type("STRATEGIC_PLAN_ID", "2026 - Three years");
    EXPECT_EQ(plans.cell(own, "PLAN_PERIOD_START"), "01.04");
    EXPECT_FALSE(plans->canEdit(again.ibdsMain.current().id(), plans->column("PLAN_PERIOD_START")));
    plans.post();
    EXPECT_EQ(db.rows("select PLAN_PERIOD_START from RA_PLANS where PLAN_NAME = 'Own'"), QStringList{"1.04"});
    // Its planned hours are those of its year in the strategic plan, so the year lies in the strategic plan's years.
    app.ui.expectError("An annual plan of a strategic plan lies in one of its years.");
    plans.edit({{"PLAN_YEAR", "2029"}});
    plans->cancel();
    EXPECT_EQ(db.rows("select PLAN_YEAR from RA_PLANS where PLAN_NAME = 'Own'"), QStringList{"2027"});
    again.close();
}

// Each year of a strategic plan weighs its hours against those the strategic plan gives the period before its first
// year, the same for every year. A year plan of a year outside the strategic plan's years, as when the strategic plan
// has moved or shortened since, has no hours of its own from it: not those of the period before, nor those a year
// dropped from the plan still has stored.
TEST_F(YearPlan, EveryYearOfAStrategicPlanShowsTheHoursOfThePeriodBeforeIt)
{
    for (const auto& [offset, audit, followUp] : {std::tuple{-1, 10, 5}, std::tuple{1, 30, 3}, std::tuple{3, 50, 7}})
        db.execute("insert into AUDITED_ENTITY_STRATEGIC_PLAN (SPLAN_ID, ENTITY_ID, YEAR_OFFSET, HOURS_FOR_AUDIT, "
                   "HOURS_FOR_FOLLOWUP) values (:S, :E, :O, :A, :F)",
                   {{"S", strategic}, {"E", shipping}, {"O", offset}, {"A", audit}, {"F", followUp}});
    const Value later = insertRow(db, "RA_PLANS",
                                  {{"PLAN_CODE", "Y27"},
                                   {"PLAN_NAME", "Year plan"},
                                   {"PLAN_YEAR", 2027},
                                   {"PLAN_VERSION", 1},
                                   {"STRATEGIC_PLAN_ID", strategic}},
                                  "PLAN_ID");
    db.execute("insert into RA_STRATEGIC_PLAN_ACTIVITIES (SPLAN_ID, ACTIVITY_ID, YEAR_OFFSET, PLANNED_HOURS) "
               "values (:S, :A, 3, 9)",
               {{"S", strategic}, {"A", training}});
    const auto outside = [&](int year) {
        return insertRow(db, "RA_PLANS", {{"PLAN_YEAR", year}, {"STRATEGIC_PLAN_ID", strategic}}, "PLAN_ID");
    };
    const Value before = outside(2025), after = outside(2029);
    app.restart("PETRA");
    const std::pair<Value, QStringList> years[] = {
        {plan, {"Audit|16", "Follow-up|8", "Previous Audit|10", "Previous Follow-up|5"}},
        {later, {"Audit|30", "Follow-up|3", "Previous Audit|10", "Previous Follow-up|5"}},
        {before, {"Audit|0", "Follow-up|0", "Previous Audit|10", "Previous Follow-up|5"}},
        {after, {"Audit|0", "Follow-up|0", "Previous Audit|10", "Previous Follow-up|5"}}};
    for (const auto& [id, hours] : years) {
        app.ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
            EXPECT_EQ(GridDriver(form, "grPlannedHours").rows({"TYPE_NAME", "PLANNED"}).mid(0, 4), hours);
            EXPECT_EQ(form.mtPlan.findAnywhere("ID", -training.toInt64())["PLANNED_HOURS_OTHERS"].toInt(),
                      id == plan ? 4 : 0);
            app.ui.trigger(form, "acClose");
        });
        EditYearPlan(id.toInt64());
    }
}

// The hours that the staff gives each day of a plan: a position's daily hours while it is held, on the workdays of its
// calendar, less the days of leave that counts, which is leave approved or of a type that needs no approval.
TEST(PlanStaffHours, EachDayHasTheHoursOfThePositionsHeldThenLessTheLeaveThatCounts)
{
    TestApp app;
    TestDatabase& db = app.database();
    const Value petra = app.addUser("PETRA", {{"Planning", aclRead}});
    // Eight hours a day in the first week of 2026, six from the second on.
    db.execute("insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, WORK_HOURS, APPOINTED, RELEASED) "
               "values (:E, 8, '2026-01-05', '2026-01-09')",
               {{"E", petra}});
    db.execute("insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, WORK_HOURS, APPOINTED) values (:E, 6, '2026-01-12')",
               {{"E", petra}});
    const Value holiday =
        insertRow(db, "HR_PLANNED_LEAVE", {{"LEAVE_NAME", "Holiday"}, {"REQUIRES_APPROVAL", 1}}, "LEAVE_ID");
    const Value sick =
        insertRow(db, "HR_PLANNED_LEAVE", {{"LEAVE_NAME", "Sick"}, {"REQUIRES_APPROVAL", 0}}, "LEAVE_ID");
    struct Leave
    {
        Value type;
        const char* day;
        int status;
    };
    // Denied, approved, terminated, awaiting approval; and sick leave that nobody approves.
    for (const Leave& leave :
         {Leave{holiday, "2026-01-06", 4}, Leave{holiday, "2026-01-07", 3}, Leave{holiday, "2026-01-08", 5},
          Leave{holiday, "2026-01-14", 0}, Leave{sick, "2026-01-13", 0}})
        db.execute("insert into EMPLOYEE_LEAVE (EMPLOYEE_ID, LEAVE_ID, LEAVE_BEGIN, LEAVE_END, APPROVEMENT_STATUS) "
                   "values (:E, :L, :D, :D, :S)",
                   {{"E", petra}, {"L", leave.type}, {"D", leave.day}, {"S", leave.status}});
    EXPECT_EQ(db.rows("select extract(day from RESOURCE_DATE) || ':' || cast(AVAILABLE_HOURS as integer) "
                      "from RA_PLAN_RESOURCES('2026-01-05', '2026-01-16')"),
              QStringList({"5:8", "6:8", "7:0", "8:8", "9:8", "10:0", "11:0", "12:6", "13:0", "14:6", "15:6", "16:6"}));
}

} // namespace
} // namespace quenley::test
