/*
 * Checks that an activity stays while a plan gives it hours and can be deleted when its plan rows
 * hold none. The setup writes activities, a strategic plan, a year plan and their rows straight
 * through the test database. The application then restarts under a login with fewer rights, and
 * the deletes run through its own data module, so the outcome is the one that user gets. What is
 * left is read back through the test database.
 */
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/types/acl_types.h"
#include "platform/data/errors.h"
#include "support/app/test_app.h"

namespace quenley::test {
namespace {

// An activity's delete took its hours out of every strategic and year plan without a word.
TEST(Activities, OneThatAPlanGivesHoursIsNotDeleted)
{
    // The least login that deletes an activity keeps the nomenclatures, and may not read the plans.
    TestApp app(TestApp::Server);
    app.addUser("NINA", {{"Timesheet", aclWrite}, {"Nomenclatures", aclWrite}});
    TestDatabase& db = app.database();
    // All four carry the same plan flag, so that flag can't be what separates the refused deletes
    // from the accepted ones.
    for (const char* name : {"Training", "Methodology", "Idle", "Unplanned"})
        db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_NAME, ACTIVITY_USE_IN_PLAN) values (:N, 1)",
                   {{"N", name}});
    const auto activity = [&](const char* name) {
        return db.scalar("select ACTIVITY_ID from TIMESHEET_ACTIVITIES where ACTIVITY_NAME = :N", {{"N", name}});
    };
    const Value strategic = db.scalar("insert into RA_STRATEGIC_PLAN (SPLAN_NAME, SPLAN_YEAR, SPLAN_PERIOD_YEARS) "
                                      "values ('Three years', 2025, 3) returning SPLAN_ID");
    const Value year = db.scalar("insert into RA_PLANS (PLAN_NAME, PLAN_YEAR, STRATEGIC_PLAN_ID) "
                                 "values ('2025', 2025, :S) returning PLAN_ID",
                                 {{"S", strategic}});
    // Training has hours in the year plan alone and Methodology in the strategic plan alone, so
    // each refusal proves the check on one table.
    db.execute("insert into RA_PLAN_WEEK_ACTIVITIES (PLAN_ID, ACTIVITY_ID, PLAN_WEEK, PLANNED_HOURS) "
               "values (:P, :A, 12, 16)",
               {{"P", year}, {"A", activity("Training")}});
    db.execute("insert into RA_STRATEGIC_PLAN_ACTIVITIES (SPLAN_ID, ACTIVITY_ID, YEAR_OFFSET, PLANNED_HOURS) "
               "values (:S, :A, 1, 40)",
               {{"S", strategic}, {"A", activity("Methodology")}});
    // A plan saved with nothing typed for an activity writes its rows with no hours.
    db.execute("insert into RA_PLAN_WEEK_ACTIVITIES (PLAN_ID, ACTIVITY_ID, PLAN_WEEK, PLANNED_HOURS) "
               "values (:P, :A, 12, 0)",
               {{"P", year}, {"A", activity("Idle")}});
    db.execute("insert into RA_STRATEGIC_PLAN_ACTIVITIES (SPLAN_ID, ACTIVITY_ID, YEAR_OFFSET, PLANNED_HOURS) "
               "values (:S, :A, 0, 0)",
               {{"S", strategic}, {"A", activity("Idle")}});
    // The ids are read before the deletes, while each name still finds its row; their order is
    // that of the expected refusals.
    const QStringList ids{activity("Training").toString(), activity("Methodology").toString(),
                          activity("Idle").toString(), activity("Unplanned").toString()};

    app.restart("NINA");
    // Gives an empty string for an accepted delete, otherwise the message as the user would read
    // it.
    const auto deleteActivity = [](const QString& id) {
        try {
            VelDM->fdtVel.execute(SqlText::dynamic("delete from VIEW_TIMESHEET_ACTIVITIES where ACTIVITY_ID = :A"),
                                  {{"A", id.toLongLong()}});
            return QString();
        } catch (const DatabaseError& error) {
            return TServerMessages::GetTranslatedMessage(error);
        }
    };
    QStringList refusals;
    for (const QString& id : ids)
        refusals << deleteActivity(id);
    EXPECT_EQ(refusals, QStringList({"The record is in use.", "The record is in use.", "", ""}));
    EXPECT_EQ(db.rows("select ACTIVITY_NAME from TIMESHEET_ACTIVITIES order by 1"),
              QStringList({"Methodology", "Training"}));
    // Idle's rows of zero hours went with it from both tables; union all would show each one left
    // behind.
    EXPECT_EQ(db.rows("select PLANNED_HOURS from RA_PLAN_WEEK_ACTIVITIES union all "
                      "select PLANNED_HOURS from RA_STRATEGIC_PLAN_ACTIVITIES"),
              QStringList({"16", "40"}));
}

} // namespace
} // namespace quenley::test
