#include "stress/crowd/saves_race.h"
#include "support/app/test_app.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

// Meetings added to a private task while its other windows save the task, some of the saves taken back: each meeting's
// event in the calendar is the task's owner's, private and about the task's client, or the meeting is refused as a
// change at the same moment. A reader of committed rows may miss the task's row just as a save of it is taken back,
// and the event was then made for nobody, public, and without its client; the check of her right to the task, which
// may miss it too, then told her that the task was not hers.

namespace quenley::test::crowd {
namespace {

TEST(TaskActivities, AddedWhileTheTaskIsSavedKeepTheirEventsPrivateToItsOwner)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const qint64 owner = app.addUser("BEN", {{"PMTasks", aclWrite}});
    const Value client = insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
    const Value task = db.scalar("insert into PM_TASKS (TASK_TITLE, TASK_STATUS, TASK_VISIBILITY, CREATOR_ID, "
                                 "ASSIGNEE_ID, CONTRACTOR_ID) values ('Call the client', 1, 2, :E, :E, :C) "
                                 "returning TASK_ID",
                                 {{"E", owner}, {"C", client}});
    app.stop();
    db.admin().close();

    SavesRace race;
    raceSaves(
        db, race, "BEN",
        [&](Transaction& save, int number) {
            save.execute(SqlText::dynamic("update VIEW_USER_TASKS set TASK_TITLE = :V where TASK_ID = :T"),
                         {{"V", "Call the client " + QString::number(number)}, {"T", task}});
            takeBackEveryOther(save, number);
        },
        "BEN",
        [&](Transaction& save) {
            save.execute(SqlText::dynamic("insert into VIEW_PM_TASK_ACT_MEETING (TASK_ID, ACTIVITY_NOTE, "
                                          "MEETING_DATE, MEETING_DURATION) values (:T, 'Walk the site', "
                                          "'2026-03-02 10:00', 30)"),
                         {{"T", task}});
            save.commit();
        },
        {.savesTold = false});
    tellAndExpectNothingElse(race, "meetings stored", "the task");
    Connection check(db.options());
    Transaction& read = check.defaultTransaction();
    EXPECT_EQ(read.scalar(Sql{"select count(*) from PM_EVENTS where IS_SYSTEM = 1"}).toInt(), int(race.writes));
    // Each event as "owner|private|client×events" where it is not the task's.
    EXPECT_EQ(read.scalar(Sql{"select list(SEEN || '×' || EVENTS, ' ') from (select coalesce(EMPLOYEE_ID, 0) || '|' || "
                              "coalesce(EVENT_IS_PRIVATE, -1) || '|' || coalesce(CONTRACTOR_ID, 0) as SEEN, count(*) "
                              "as EVENTS from PM_EVENTS where IS_SYSTEM = 1 and (EMPLOYEE_ID is distinct from :E or "
                              "EVENT_IS_PRIVATE is distinct from 1 or CONTRACTOR_ID is distinct from :C) group by 1)"},
                          {{"E", owner}, {"C", client}})
                  .toString(),
              QString());
    EXPECT_GT(race.writes, 0);
}

} // namespace
} // namespace quenley::test::crowd
