/*
 * Checks the strategic plan from its arithmetic up to its windows: how a row's years are summed
 * and marked against an assessment, how the plan window totals, shades, saves and closes, and how
 * the list of plans takes new rows. The tests of the plan window share one seeded database and one
 * path: they log on again as PETRA, hand expectDialog the work to do in the window, then call
 * EditStrategicPlan, which opens it. The work has to be waiting before that call. What a save did
 * is read back from the tables.
 */
#include "planning/strategic/strategic_plan_form.h"
#include "planning/strategic/strategic_plans_form.h"

#include "core/modules/planning.h"
#include "core/types/acl_types.h"
#include "platform/grid/view/grid_view.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "support/sample/working_hours.h"
#include "support/ui/close_answering.h"
#include "ui/settings/vel_properties.h"

namespace quenley::test {
namespace {

TEST(StrategicAllocation, TheYearsOfAnEntityAreMeasuredAgainstOneAuditsHours)
{
    // Years without hours are no audits: two of the four have hours, so the 100 hours average 50
    // and the least is 40, not 0.
    const TYearAllocation spread = TYearAllocation::Of({0, 40, 0, 60});
    EXPECT_EQ(spread.Hours, 100);
    EXPECT_EQ(spread.Audits, 2);
    EXPECT_EQ(spread.Min, 40);
    EXPECT_EQ(spread.Max, 60);
    EXPECT_EQ(spread.Average, 50);
    struct Case
    {
        std::vector<int> hours;
        int accepted;
        THoursMark mark;
    };
    // {40, 60} against 50 is Lower, since its least audit of 40 falls short although the average
    // meets it. Against 40 no audit is short and the average of 50 is more, so it is Greater.
    // Audits of exactly 40 get no mark, nor does a row without audits.
    for (const Case& c : {Case{{0, 40, 0, 60}, 50, THoursMark::Lower}, Case{{0, 40, 0, 60}, 40, THoursMark::Greater},
                          Case{{0, 40, 0, 60}, 30, THoursMark::Greater}, Case{{40, 40}, 40, THoursMark::None},
                          Case{{0, 0}, 40, THoursMark::None}})
        EXPECT_EQ(PlannedHoursMark(TYearAllocation::Of(c.hours), c.accepted), c.mark) << c.accepted;
}

/// A universe of two entities, assessed for 2026: "Shipping" asks for three audits of 50 hours. A strategic plan
/// over four years from 2026; PETRA plans, works 8 hours a day and has two days of approved leave in 2026.
class StrategicPlan : public testing::Test
{
protected:
    // app is declared before db, so the program and its database exist when db is bound to them;
    // swapping the two members would call a program not yet built.
    StrategicPlan() : app(TestApp::Server), db(app.database())
    {
        const Value universe = insertRow(db, "NOM_AUDIT_UNIVERSE", {{"UNIVERSE_CODE", "U"}}, "UNIVERSE_ID");
        shipping =
            insertRow(db, "NOM_AUDITED_ENTITIES",
                      {{"ENTITY_CODE", "E1"}, {"ENTITY_NAME", "Shipping"}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
        stores = insertRow(db, "NOM_AUDITED_ENTITIES",
                           {{"ENTITY_CODE", "E2"}, {"ENTITY_NAME", "Stores"}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
        assessment = insertRow(db, "RA_ASSESSMENTS",
                               {{"ASSESSMENT_NAME", "Risks 2026"}, {"AUDIT_PERIOD", 2026}, {"UNIVERSE_ID", universe}},
                               "ASSESSMENT_ID");
        // The expected marks and totals rest on these figures: 3 audits of 50 hours make the 150
        // in the footer, and risk level 5 is shown as High. Stores gets no such row, so its cells
        // stay blank.
        db.execute("insert into AUDITED_ENTITY_RISK_ASSESSMENTS (ASSESSMENT_ID, ENTITY_ID, ASSESSMENT_SCORE, "
                   "ACCEPTED_HOURS, ACCEPTED_PERIODICITY, ACCEPTED_RISKLEVEL) values (:A, :E, 4.5, 50, 3, 5)",
                   {{"A", assessment}, {"E", shipping}});
        strategic = insertRow(db, "RA_STRATEGIC_PLAN",
                              {{"SPLAN_CODE", "SP"},
                               {"SPLAN_NAME", "Four years"},
                               {"SPLAN_YEAR", 2026},
                               {"SPLAN_PERIOD_YEARS", 4},
                               {"ASSESSMENT_ID", assessment}},
                              "SPLAN_ID");
        training = insertRow(db, "TIMESHEET_ACTIVITIES", {{"ACTIVITY_NAME", "Training"}, {"ACTIVITY_USE_IN_PLAN", 1}},
                             "ACTIVITY_ID");
        insertRow(db, "TIMESHEET_ACTIVITIES", {{"ACTIVITY_NAME", "Coffee"}}, "ACTIVITY_ID");
        // The leave falls on a Monday and a Tuesday, so it takes two full workdays, 16 hours, from
        // 2026.
        addWorkingHours(db, app.addUser("PETRA", {{"Planning", aclWrite}}), "2025-01-01",
                        {{"2026-06-01", "2026-06-02", 3}});
    }

    TestApp app;
    TestDatabase& db;
    Value shipping, stores, assessment, strategic, training;
};

TEST_F(StrategicPlan, HoursSpreadOverTheYearsAreComparedWithTheStaffAndOnlyChangedRowsAreWritten)
{
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningStrategicPlanForm>([&](TAuditPlanningStrategicPlanForm& form) {
        GridDriver grid(form, "grPlan");
        // The row numbers below rest on this order: Shipping 0, Stores 1, Training 2. Coffee is
        // absent because it lacks ACTIVITY_USE_IN_PLAN.
        EXPECT_EQ(grid.rows({"CODE", "NAME", "ACCEPTED_RISKLEVEL", "ACCEPTED_HOURS"}),
                  QStringList({"E1|Shipping|High|50", "E2|Stores||", "|Training||"}));
        EXPECT_EQ(grid.footer("Year0Audit", 1), "2072") << "261 workdays of 8 hours, less two days of leave";
        EXPECT_EQ(grid.footer("Year1Audit", 1), "2088");
        EXPECT_EQ(grid.footer("ACCEPTED_HOURS", 0), "150");

        // The two audits average the 50 hours asked for, so the mark on the hours below can come
        // only from the one of 40.
        grid.click(0, "Year1Audit");
        grid.type("Year1Audit", "40");
        grid.type("Year3Audit", "60");
        grid.post();
        const auto& colors = AppProperties().ColorsProperties.PlanningColors;
        EXPECT_EQ(grid.style(0, "ACCEPTED_HOURS").color, colors.HoursLower) << "a year of 40 is below 50";
        EXPECT_EQ(grid.style(0, "ACCEPTED_PERIODICITY").color, colors.HoursLower) << "two audits of three";

        // The hours of the period before the plan are kept in a data set of their own, under the
        // same ID as the plan's row. The plan shows its two figures as one sum, 10 + 6 = 16.
        ASSERT_TRUE(form.mtPrevious.locate("ID", shipping));
        form.mtPrevious.set("Audit", 10);
        form.mtPrevious.set("FollowUp", 6);
        form.mtPrevious.post();
        EXPECT_EQ(grid.cell(0, "Year0Previous"), "16");
        EXPECT_EQ(grid.footer("Year0Audit", 2), "16") << "the previous period counts in the first year";
        EXPECT_EQ(grid.footer("Year1Audit", 2), "40");

        grid.click(2, "Year0Audit");
        grid.type("Year0Audit", "8");
        grid.post();
        EXPECT_FALSE(grid->canEdit(form.mtPlan.current().id(), grid->column("Year0FollowUp")))
            << "an activity has no follow-up";
        EXPECT_EQ(grid.footer("Year0Audit", 3), "8");

        // The selection runs from the audit to the previous column of Stores, and 20 goes into
        // audit and follow-up. The previous cell is left alone: it adds nothing to the totals, and
        // no row of year -1 is stored for E2.
        grid.click(1, "Year0Audit");
        grid.click(1, "Year0Previous", Qt::ShiftModifier);
        form.SetSelectionValue("20");
        EXPECT_EQ(grid.footer("Year0Audit", 0), "20");
        EXPECT_EQ(grid.footer("Year0FollowUp", 0), "20");
        EXPECT_EQ(grid.footer("Year0Audit", 4), "64");
        EXPECT_EQ(grid.footer("Year0Audit", 5), "2008");
        EXPECT_EQ(grid.footer("Year0Audit", 6), "97 %");
        EXPECT_EQ(grid.footer("Year0Audit", 7), "");
        app.ui.screenshot(form, "strategic-plan");
        app.ui.trigger(form, "acSave");
    });
    AuditApp->Planning().EditStrategicPlan(strategic.toInt64());

    // A changed entity gets a row for each of the four years, zeros included. Shipping alone has
    // one at offset -1, for its hours of the previous period.
    EXPECT_EQ(db.rows("select E.ENTITY_CODE, S.YEAR_OFFSET, S.HOURS_FOR_AUDIT, S.HOURS_FOR_FOLLOWUP "
                      "from AUDITED_ENTITY_STRATEGIC_PLAN S join NOM_AUDITED_ENTITIES E on E.ENTITY_ID = S.ENTITY_ID "
                      "order by 1, 2"),
              QStringList({"E1|-1|10|6", "E1|0|0|0", "E1|1|40|0", "E1|2|0|0", "E1|3|60|0", "E2|0|20|20", "E2|1|0|0",
                           "E2|2|0|0", "E2|3|0|0"}));
    EXPECT_EQ(db.rows("select YEAR_OFFSET, PLANNED_HOURS from RA_STRATEGIC_PLAN_ACTIVITIES order by 1"),
              QStringList({"0|8", "1|0", "2|0", "3|0"}));
}

// Hours typed into the plan, still in their cell, ask on closing: No leaves the plan as stored, Cancel keeps the window
// with the hours, Yes stores them. Closed unchanged, the plan asks nothing.
TEST_F(StrategicPlan, ClosingWithHoursTypedAsksWhetherToApplyThem)
{
    app.restart("PETRA");
    // Each call opens the plan anew, types the hours without posting them, closes with the given
    // answers and returns what is stored for Shipping's second year. Empty hours leave the plan
    // untouched.
    const auto closeWith = [&](const QString& hours, const QStringList& answers) {
        app.ui.expectDialog<TAuditPlanningStrategicPlanForm>([&](TAuditPlanningStrategicPlanForm& form) {
            GridDriver grid(form, "grPlan");
            if (!hours.isEmpty()) {
                grid.click(0, "Year1Audit");
                app.ui.typeKeys(form, hours);
            }
            CloseAnswering(app.ui, form, answers, [&] { EXPECT_EQ(grid.cell(0, "Year1Audit"), hours); });
        });
        AuditApp->Planning().EditStrategicPlan(strategic.toInt64());
        app.ui.verify();
        return db.rows("select HOURS_FOR_AUDIT from AUDITED_ENTITY_STRATEGIC_PLAN where ENTITY_ID = :E and "
                       "YEAR_OFFSET = 1",
                       {{"E", shipping}});
    };
    // The calls share one database, so their order counts: the first two must leave no row, and 45
    // instead of 40 shows that the stored hours come from the last call.
    EXPECT_EQ(closeWith("", {}), QStringList{});
    EXPECT_EQ(closeWith("40", {"No"}), QStringList{});
    EXPECT_EQ(closeWith("45", {"Cancel", "Yes"}), QStringList{"45"});
}

// Each cell is shaded by what it holds: the entity's and the activity's own colours in Code and Name, a year's hours by
// their kind (an activity's in its own colour), nothing for a year without hours, and the planned hours in bold in the
// colour of too many when every audit is big enough but they average more than the assessment asks.
TEST_F(StrategicPlan, EachCellIsShadedByTheKindOfItsHoursAndOfItsRow)
{
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningStrategicPlanForm>([&](TAuditPlanningStrategicPlanForm& form) {
        const auto& colors = AppProperties().ColorsProperties.PlanningColors;
        GridDriver grid(form, "grPlan");
        // Three years of 60 are the three audits asked for and none is below 50, so only the
        // average is too high. The fourth year stays empty to give a cell without shade.
        grid.click(0, "Year0Audit");
        for (const char* year : {"Year0Audit", "Year1Audit", "Year2Audit"})
            grid.type(year, "60");
        grid.type("Year1FollowUp", "8");
        grid.post();
        ASSERT_TRUE(form.mtPrevious.locate("ID", shipping));
        form.mtPrevious.set("Audit", 10);
        form.mtPrevious.post();
        grid.click(2, "Year3Audit");
        grid.type("Year3Audit", "16");
        grid.post();

        // A default QColor is invalid and stands for a cell with no shade of its own. Such cells
        // are checked beside filled ones, for entities and for the activity.
        const std::vector<std::tuple<int, const char*, QColor>> backgrounds{
            {0, "CODE", colors.ItemEntity},
            {0, "NAME", colors.ItemEntity},
            {2, "CODE", colors.ItemActivity},
            {2, "NAME", colors.ItemActivity},
            {0, "Year1Audit", colors.TypeInitial},
            {0, "Year1FollowUp", colors.TypeFollowUp},
            {0, "Year0Previous", colors.TypePrevious},
            {2, "Year3Audit", colors.TypeActivity},
            {0, "Year3Audit", QColor()},
            {0, "Year0FollowUp", QColor()},
            {1, "Year0Audit", QColor()},
            {2, "Year0Audit", QColor()},
        };
        for (const auto& [row, column, background] : backgrounds)
            EXPECT_EQ(grid.style(row, column).background, background) << row << ' ' << column;
        const CellStyle planned = grid.style(0, "ACCEPTED_HOURS");
        EXPECT_TRUE(planned.bold);
        EXPECT_EQ(planned.color, colors.HoursGreater) << "three audits of 60 where one of 50 is asked";
        EXPECT_FALSE(grid.style(0, "ACCEPTED_PERIODICITY").bold) << "three audits of three";
        app.ui.screenshot(form, "strategic-plan-shaded");
        app.ui.trigger(form, "acCancel");
    });
    AuditApp->Planning().EditStrategicPlan(strategic.toInt64());
}

// Two planners change other years or other columns of one entity or activity at once: each save writes the cells
// that its window changed, and a year that it did not touch is only added where none is stored.
TEST_F(StrategicPlan, ASaveKeepsTheYearsAndColumnsThatAColleagueChangedMeanwhile)
{
    app.restart("PETRA");
    // The colleague's rows are written once the window is open, so its data still show these years
    // as empty, and a save that wrote whole rows would overwrite them with zeros.
    app.ui.expectDialog<TAuditPlanningStrategicPlanForm>([&](TAuditPlanningStrategicPlanForm& form) {
        // A colleague's window saves "Shipping" in three years and before the plan, and the training's second year.
        for (const char* year : {"-1, 12, 0", "0, 0, 7", "1, 30, 0", "2, 0, 0"})
            db.execute(QString("insert into AUDITED_ENTITY_STRATEGIC_PLAN (SPLAN_ID, ENTITY_ID, YEAR_OFFSET, "
                               "HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP) values (:S, :E, %1)")
                           .arg(year),
                       {{"S", strategic}, {"E", shipping}});
        db.execute("insert into RA_STRATEGIC_PLAN_ACTIVITIES (SPLAN_ID, ACTIVITY_ID, YEAR_OFFSET, PLANNED_HOURS) "
                   "values (:S, :A, 1, 5)",
                   {{"S", strategic}, {"A", training}});

        GridDriver grid(form, "grPlan");
        grid.click(0, "Year0Audit");
        grid.type("Year0Audit", "40");
        grid.type("Year2Audit", "16");
        grid.post();
        ASSERT_TRUE(form.mtPrevious.locate("ID", shipping));
        form.mtPrevious.set("FollowUp", 4);
        form.mtPrevious.post();
        grid.click(2, "Year0Audit");
        grid.type("Year0Audit", "8");
        grid.post();
        app.ui.trigger(form, "acSave");
    });
    AuditApp->Planning().EditStrategicPlan(strategic.toInt64());

    // At offset 0 the typed 40 joins the colleague's 7, and at -1 the typed 4 joins the 12. Offset
    // 1 keeps its 30 untouched, and offset 3, which had no row, is added with zeros.
    EXPECT_EQ(db.rows("select YEAR_OFFSET, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP from AUDITED_ENTITY_STRATEGIC_PLAN "
                      "where ENTITY_ID = :E order by 1",
                      {{"E", shipping}}),
              QStringList({"-1|12|4", "0|40|7", "1|30|0", "2|16|0", "3|0|0"}));
    // Training follows the same rule: 8 is new in year 0, the colleague's 5 stays in year 1, and
    // the last two years are added as zeros.
    EXPECT_EQ(db.rows("select YEAR_OFFSET, PLANNED_HOURS from RA_STRATEGIC_PLAN_ACTIVITIES order by 1"),
              QStringList({"0|8", "1|5", "2|0", "3|0"}));
}

TEST_F(StrategicPlan, InDaysTypedDaysAreStoredAsHoursAndAFailedSaveWritesNothing)
{
    // The unit is set before the window opens. The grid then shows and takes days of 8 hours while
    // the data set keeps hours, so 3 typed days are held as 24.
    db.execute("update RA_STRATEGIC_PLAN set SPLAN_USE_DAYS = 1, SPLAN_WORKHOURS_PER_DAY = 8");
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningStrategicPlanForm>([&](TAuditPlanningStrategicPlanForm& form) {
        GridDriver grid(form, "grPlan");
        grid.click(0, "Year0Audit");
        grid.type("Year0Audit", "3");
        grid.post();
        grid.click(1, "Year0Audit");
        grid.type("Year0Audit", "2");
        grid.post();
        EXPECT_EQ(form.mtPlan.findAnywhere("ID", shipping)["Year0Audit"].toInt(), 24);
        EXPECT_EQ(grid.footer("Year0Audit", 1), "259") << "2072 hours in days, rounded up";
        // With Stores gone from the database its hours cannot be stored. Shipping's could be, yet
        // the count of 0 below shows that they are not written either: the save succeeds or fails
        // as a whole.
        db.execute("delete from NOM_AUDITED_ENTITIES where ENTITY_ID = :E", {{"E", stores}});
        app.ui.expectError("");
        app.ui.trigger(form, "acSave");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(db.scalar("select count(*) from AUDITED_ENTITY_STRATEGIC_PLAN").toInt(), 0);
        EXPECT_EQ(grid.cell(0, "Year0Audit"), "3");
        app.ui.trigger(form, "acCancel");
    });
    AuditApp->Planning().EditStrategicPlan(strategic.toInt64());
}

TEST_F(StrategicPlan, AThreeYearPlanShowsEveryColumnInTheWindowsOwnWidth)
{
    // Every column has a width of its own or the least that shows its title and choices, so that none gives way:
    // the window must be wide enough for them, and the last year's follow-up stood a few pixels out of sight.
    db.execute("update RA_STRATEGIC_PLAN set SPLAN_PERIOD_YEARS = 3");
    db.execute("update AUDITED_ENTITY_RISK_ASSESSMENTS set ACCEPTED_RISKLEVEL = 2");
    // Rows enough for the grid's vertical scroll bar, as a firm's universe has.
    const Value universe = db.scalar("select UNIVERSE_ID from NOM_AUDIT_UNIVERSE");
    for (const char* code : {"E3", "E4", "E5", "E6", "E7"})
        insertRow(db, "NOM_AUDITED_ENTITIES", {{"ENTITY_CODE", code}, {"ENTITY_NAME", code}, {"UNIVERSE_ID", universe}},
                  "ENTITY_ID");
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningStrategicPlanForm>([&](TAuditPlanningStrategicPlanForm& form) {
        // The places are measured once the layout has settled; a scroll range of 0 means that the
        // last column ends inside the window.
        UiDriver::settle();
        const GridGeometry& places = form.grPlan.view().places();
        EXPECT_EQ(places.maximumScrollX(), 0) << "columns end at " << places.columnsEnd() << " in " << form.width();
        app.ui.trigger(form, "acCancel");
    });
    AuditApp->Planning().EditStrategicPlan(strategic.toInt64());
}

TEST_F(StrategicPlan, AFirmsSevenRowsShowAboveTheTotalsOnASmallScreen)
{
    // Five entities and two other activities, as the sample firm's plan has: the panes below the plan left it room
    // for five rows and a part of the sixth above its eight rows of totals.
    const Value universe = db.scalar("select UNIVERSE_ID from NOM_AUDIT_UNIVERSE");
    for (const char* code : {"E3", "E4", "E5"})
        insertRow(db, "NOM_AUDITED_ENTITIES", {{"ENTITY_CODE", code}, {"ENTITY_NAME", code}, {"UNIVERSE_ID", universe}},
                  "ENTITY_ID");
    // Together with Training this makes two activities, and with the five entities the seven rows
    // that must fit.
    insertRow(db, "TIMESHEET_ACTIVITIES", {{"ACTIVITY_NAME", "Audit work"}, {"ACTIVITY_USE_IN_PLAN", 1}},
              "ACTIVITY_ID");
    app.restart("PETRA");
    app.ui.expectDialog<TAuditPlanningStrategicPlanForm>([&](TAuditPlanningStrategicPlanForm& form) {
        form.resize(form.width(), std::min(form.height(), 720));
        UiDriver::settle();
        ASSERT_EQ(form.mtPlan.rowCount(), 7);
        const GridGeometry& places = form.grPlan.view().places();
        EXPECT_GE(places.bodyArea().height(), 7 * places.plainRowHeight())
            << "rows of " << places.plainRowHeight() << " in " << places.bodyArea().height() << " of " << form.height();
        app.ui.trigger(form, "acCancel");
    });
    AuditApp->Planning().EditStrategicPlan(strategic.toInt64());
}

TEST_F(StrategicPlan, TheListTakesPlansAndTheirYearPlansInPlace)
{
    app.restart("PETRA");
    app.trigger("acRAStrategicPlans");
    auto* form = TFormUtils::FindForm<TAuditPlanningStrategicPlansForm>();
    ASSERT_TRUE(form);
    GridDriver plans(*form, "dgMainGrid");
    // The error is expected before append, which posts the row: 15.3 has one digit for the month
    // and is refused. The row stays in edit, so the lines below correct it in place and post it
    // again.
    app.ui.expectError("Invalid start of period. Use format: DD.MM");
    plans.append({{"SPLAN_NAME", "Next"},
                  {"SPLAN_YEAR", "2027"},
                  {"SPLAN_PERIOD_YEARS", "2"},
                  {"ASSESSMENT_ID", "Risks 2026"},
                  {"SPLAN_PERIOD_START", "15.3"}});
    plans.type("SPLAN_PERIOD_START", "31.02");
    plans.post();
    EXPECT_EQ(db.rows("select SPLAN_NAME, SPLAN_PERIOD_START, SPLAN_WORKHOURS_PER_DAY from RA_STRATEGIC_PLAN "
                      "where SPLAN_YEAR = 2027"),
              QStringList{"Next|31.02|8"});

    // The second grid holds the year plans of the strategic plan in focus. One typed with a name
    // alone is stored with the plan's first year, 2027, and version 1.
    GridDriver years(*form, "grYearPlans");
    years.append({{"PLAN_NAME", "First"}});
    // The plan runs for two years from 2027, so its years are 2027 and 2028, and 2029 is the first
    // beyond them.
    app.ui.expectError("one of its years");
    years.append({{"PLAN_NAME", "Too late"}, {"PLAN_YEAR", "2029"}});
    years->cancel();
    EXPECT_EQ(db.rows("select P.PLAN_NAME, P.PLAN_YEAR, P.PLAN_VERSION, P.PLAN_PERIOD_START from RA_PLANS P "
                      "join RA_STRATEGIC_PLAN S on S.SPLAN_ID = P.STRATEGIC_PLAN_ID where S.SPLAN_YEAR = 2027"),
              QStringList{"First|2027|1|1.01"});
    app.ui.screenshot(*form, "strategic-plans");
    form->close();
}

} // namespace
} // namespace quenley::test
