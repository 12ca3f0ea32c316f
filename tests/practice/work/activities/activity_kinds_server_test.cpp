// The activity kinds at the server, under ordinary logins: what their views store, the events they put into the
// calendar, the status that a completion sets, and who may write them.

#include "platform/data/connection.h"
#include "support/error_text.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

const std::string kNoError = "no error";

/// On the server: BORIS creates the tasks and gives them to ANNA; CHLOE works with tasks too but has no part in
/// them. All three hold "PMTasks" at write level.
class ActivityKindsAtTheServer : public testing::Test
{
protected:
    ActivityKindsAtTheServer()
    {
        anna = services.addUser("ANNA", {{"PMTasks", aclWrite}});
        boris = services.addUser("BORIS", {{"PMTasks", aclWrite}});
        chloe = services.addUser("CHLOE", {{"PMTasks", aclWrite}});
        client = insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills Ltd"}}, "CONTRACTOR_ID");
    }

    /// A task of BORIS's for ANNA, open, as he would save it.
    qint64 NewTask(int visibility = 0)
    {
        Connection connection(db.options("BORIS"));
        Transaction& write = connection.defaultTransaction();
        const Value task = write.scalar(
            SqlText::dynamic("insert into VIEW_USER_TASKS (TASK_TITLE, TASK_STATUS, ASSIGNEE_ID, CONTRACTOR_ID, "
                             "TASK_VISIBILITY) values ('Chase the bank letter', 1, :A, :C, :V) returning TASK_ID"),
            {{"A", anna}, {"C", client}, {"V", visibility}});
        write.commit();
        return task.toInt64();
    }

    /// Runs the statement as the login and commits; the error's text, or empty.
    std::string RunAs(const QString& login, const QString& sql, const Params& params)
    {
        return errorOf([&] {
            Connection connection(db.options(login));
            connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
            connection.defaultTransaction().commit();
        });
    }

    Value ScalarAs(const QString& login, const QString& sql, const Params& params)
    {
        Connection connection(db.options(login));
        const Value value = connection.defaultTransaction().scalar(SqlText::dynamic(sql), params);
        connection.defaultTransaction().commit();
        return value;
    }

    QStringList EventsOf(qint64 task)
    {
        return db.rows("select E.EMPLOYEE_ID, E.EVENT_CAPTION, E.EVENT_START, E.EVENT_FINISH, E.EVENT_OPTIONS, "
                       "E.EVENT_STATE, E.IS_SYSTEM, E.CONTRACTOR_ID, E.REMINDER_DATE, E.REMINDER_MINUTES_BEFORE "
                       "from PM_EVENTS E where E.CONTRACTOR_ID = :C and exists (select 1 from PM_TASKS T "
                       "where T.TASK_ID = :T) order by E.EVENT_ID",
                       {{"C", client}, {"T", task}});
    }

    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
    qint64 anna = -1, boris = -1, chloe = -1;
    Value client;
};

// A completion sets the task's status through the status rules: the completer and the actual dates are stamped and
// the history has the change. "Will contact us" defers the task, which starts it as a deferral does.
TEST_F(ActivityKindsAtTheServer, ACompletionSetsTheStatusItsResolutionGives)
{
    struct Case
    {
        int resolution, status;
        bool completed;
    };
    for (const Case& check : {Case{0, 6, true}, Case{1, 3, true}, Case{2, 5, false}, Case{3, 6, true}, Case{4, 6, true},
                              Case{5, 3, true}}) {
        SCOPED_TRACE(check.resolution);
        const qint64 task = NewTask();
        ASSERT_EQ(RunAs("ANNA",
                        "insert into VIEW_PM_TASK_ACT_COMPLETE (TASK_ID, ACTIVITY_TYPE, ACTIVITY_STAGE, "
                        "ACTIVITY_RESULT, FINAL_RESOLUTION) values (:T, 'PHONECALL', 1, 'Done', :R)",
                        {{"T", task}, {"R", check.resolution}}),
                  kNoError);
        EXPECT_EQ(
            db.rows("select TASK_STATUS, COMPLETED_BY, iif(ACTUAL_START is null, 0, 1) from PM_TASKS "
                    "where TASK_ID = :T",
                    {{"T", task}}),
            QStringList{QString("%1|%2|1").arg(check.status).arg(check.completed ? QString::number(anna) : "<null>")});
        EXPECT_EQ(db.rows("select OLD_STATUS, NEW_STATUS from PM_TASK_STATUS_CHANGE where TASK_ID = :T "
                          "and NEW_STATUS <> OLD_STATUS",
                          {{"T", task}}),
                  QStringList{QString("1|%1").arg(check.status)});
        // The kind is its view's, whatever the caller sent.
        EXPECT_EQ(db.rows("select A.ACTIVITY_TYPE, C.FINAL_RESOLUTION, A.EMPLOYEE_ID from PM_TASK_ACTIVITY A "
                          "join PM_TASK_ACTIVITY_COMPLETE C on C.ACTIVITY_ID = A.ACTIVITY_ID where A.TASK_ID = :T",
                          {{"T", task}}),
                  QStringList{QString("COMPLETE|%1|%2").arg(check.resolution).arg(anna)});
    }
}

// Meetings, phone calls and reminders are in the calendar of whom the task is for, as events of the system with the
// task's client; without a time a call lasts all day and a reminder starts at midnight for one minute. The options
// are the calendar's (1 all day, 2 enabled, 4 reminding): a meeting's and a timed reminder's only enabled.
TEST_F(ActivityKindsAtTheServer, DatedKindsPutTheirEventIntoTheAssigneesCalendar)
{
    const qint64 task = NewTask();
    const QString c = QString::number(client.toInt64());
    const QString a = QString::number(anna);
    ASSERT_EQ(RunAs("ANNA",
                    "insert into VIEW_PM_TASK_ACT_MEETING (TASK_ID, ACTIVITY_NOTE, MEETING_DATE, MEETING_DURATION, "
                    "MEETING_LOCATION) values (:T, 'Agree the fee', timestamp '2027-01-12 10:00', 90, 'Their office')",
                    {{"T", task}}),
              kNoError);
    ASSERT_EQ(RunAs("ANNA",
                    "insert into VIEW_PM_TASK_ACT_PHONECALL (TASK_ID, PHONECALL_DATE, CONTACT_NAME, CONTACT_PHONE, "
                    "PHONECALL_DURATION) values (:T, date '2027-01-13', 'Ms Pryce', '+44 20 7946 0000', 10)",
                    {{"T", task}}),
              kNoError);
    ASSERT_EQ(RunAs("ANNA",
                    "insert into VIEW_PM_TASK_ACT_REMINDER (TASK_ID, REMIND_DATE, REMIND_MIN_BEFORE) "
                    "values (:T, date '2027-01-14', 15)",
                    {{"T", task}}),
              kNoError);
    ASSERT_EQ(RunAs("ANNA",
                    "insert into VIEW_PM_TASK_ACT_REMINDER (TASK_ID, REMIND_DATE, REMIND_TIME, REMIND_MIN_BEFORE) "
                    "values (:T, date '2027-01-15', time '09:30', 10)",
                    {{"T", task}}),
              kNoError);
    EXPECT_EQ(EventsOf(task),
              QStringList({a + "|⌚|2027-01-12T10:00:00|2027-01-12T11:30:00|2|2|1|" + c + "|2027-01-12T10:00:00|60",
                           a + "|☎ Ms Pryce|2027-01-13T00:00:00|2027-01-13T00:10:00|3|2|1|" + c + "|<null>|<null>",
                           a + "|⏰|2027-01-14T00:00:00|2027-01-14T00:01:00|6|0|1|" + c + "|2027-01-14T00:00:00|15",
                           a + "|⏰|2027-01-15T09:30:00|2027-01-15T09:31:00|2|0|1|" + c + "|2027-01-15T09:30:00|10"}));
    EXPECT_EQ(db.scalar("select count(*) from PM_TASK_ACTIVITY_MEETING M join PM_EVENTS E on E.EVENT_ID = M.EVENT_ID")
                  .toInt(),
              1)
        << "the activity keeps its event";
    EXPECT_EQ(db.rows("select EVENT_MESSAGE from PM_EVENTS where EVENT_CAPTION starting with '☎'"),
              QStringList{"Ms Pryce +44 20 7946 0000\r\n"});
}

// A meeting gets its event once it has a date, keeps the one it has while it changes, moves it to whom it hands the
// task, and loses it with its date. A key sent by the caller never names the event that is written.
TEST_F(ActivityKindsAtTheServer, AMeetingsEventFollowsItsDateAndItsAssignee)
{
    const qint64 task = NewTask();
    const Value activity = ScalarAs("ANNA",
                                    "insert into VIEW_PM_TASK_ACT_MEETING (TASK_ID, ACTIVITY_NOTE) "
                                    "values (:T, 'Agree the fee') returning ACTIVITY_ID",
                                    {{"T", task}});
    EXPECT_EQ(db.scalar("select count(*) from PM_EVENTS").toInt(), 0) << "no date, no event";

    // CHLOE's own event, whose key ANNA sends along.
    const Value own = insertRow(db, "PM_EVENTS",
                                {{"EMPLOYEE_ID", chloe},
                                 {"EVENT_CAPTION", "Dentist"},
                                 {"EVENT_START", QDateTime(QDate(2027, 1, 20), QTime(9, 0))},
                                 {"EVENT_FINISH", QDateTime(QDate(2027, 1, 20), QTime(10, 0))}},
                                "EVENT_ID");
    ASSERT_EQ(RunAs("ANNA",
                    "update VIEW_PM_TASK_ACT_MEETING set MEETING_DATE = timestamp '2027-01-12 10:00', "
                    "MEETING_DURATION = 30, EVENT_ID = :E where ACTIVITY_ID = :A",
                    {{"A", activity}, {"E", own}}),
              kNoError);
    const Value event =
        db.scalar("select EVENT_ID from PM_TASK_ACTIVITY_MEETING where ACTIVITY_ID = :A", {{"A", activity}});
    ASSERT_FALSE(event.isNull());
    EXPECT_NE(event, own);
    EXPECT_EQ(db.rows("select EVENT_CAPTION from PM_EVENTS where EVENT_ID = :E", {{"E", own}}), QStringList{"Dentist"});

    ASSERT_EQ(RunAs("ANNA",
                    "update VIEW_PM_TASK_ACT_MEETING set MEETING_DATE = timestamp '2027-01-15 14:00', "
                    "NEW_ASSIGNEE = :C where ACTIVITY_ID = :A",
                    {{"A", activity}, {"C", chloe}}),
              kNoError);
    EXPECT_EQ(db.rows("select EVENT_ID, EMPLOYEE_ID, EVENT_START from PM_EVENTS where IS_SYSTEM = 1"),
              QStringList{QString("%1|%2|2027-01-15T14:00:00").arg(event.toInt64()).arg(chloe)});
    EXPECT_EQ(db.scalar("select ASSIGNEE_ID from PM_TASKS where TASK_ID = :T", {{"T", task}}).toInt64(), chloe);

    ASSERT_EQ(RunAs("CHLOE", "update VIEW_PM_TASK_ACT_MEETING set MEETING_DATE = null where ACTIVITY_ID = :A",
                    {{"A", activity}}),
              kNoError);
    EXPECT_EQ(db.scalar("select count(*) from PM_EVENTS where IS_SYSTEM = 1").toInt(), 0);
    EXPECT_EQ(db.rows("select count(*) from PM_EVENTS"), QStringList{"1"}) << "CHLOE's own stays";
}

// Who is neither the task's assignee nor its creator writes none of its activities, in whatever kind, and leaves
// nothing behind: no activity, no row of the kind's, no event, no status. A private task's activities, numbers and
// files do not even show to him.
TEST_F(ActivityKindsAtTheServer, OnlyTheTasksPeopleWriteItsActivities)
{
    const qint64 task = NewTask(2);
    const Params onTask{{"T", task}};
    for (const QString& insert :
         {QString("insert into VIEW_PM_TASK_ACT_COMPLETE (TASK_ID, FINAL_RESOLUTION) values (:T, 1)"),
          QString("insert into VIEW_PM_TASK_ACT_MEETING (TASK_ID, MEETING_DATE) values (:T, timestamp '2027-01-12 "
                  "10:00')"),
          QString("insert into VIEW_PM_TASK_ACT_REMINDER (TASK_ID, REMIND_DATE) values (:T, date '2027-01-12')")}) {
        SCOPED_TRACE(insert.toStdString());
        EXPECT_THAT(RunAs("CHLOE", insert, onTask), HasSubstr("NoPermissions"));
    }
    EXPECT_EQ(db.rows("select (select count(*) from PM_TASK_ACTIVITY), (select count(*) from PM_EVENTS), "
                      "TASK_STATUS from PM_TASKS where TASK_ID = :T",
                      onTask),
              QStringList{"0|0|1"});

    const Value call = ScalarAs("ANNA",
                                "insert into VIEW_PM_TASK_ACT_PCALL_EXT (TASK_ID, PHONECALL_DATE) "
                                "values (:T, date '2027-01-12') returning ACTIVITY_ID",
                                onTask);
    ASSERT_EQ(RunAs("ANNA",
                    "insert into VIEW_PM_TASK_ACT_PCALL_EXT_CONT (ACTIVITY_ID, CONTACT_PHONE) values (:A, '0207')",
                    {{"A", call}}),
              kNoError);
    EXPECT_THAT(RunAs("CHLOE",
                      "update VIEW_PM_TASK_ACT_PCALL_EXT set ACTIVITY_RESULT = 'forged' "
                      "where ACTIVITY_ID = :A",
                      {{"A", call}}),
                testing::AnyOf(HasSubstr("NoPermissions"), testing::StrEq(kNoError)));
    EXPECT_THAT(RunAs("CHLOE",
                      "insert into VIEW_PM_TASK_ACT_PCALL_EXT_CONT (ACTIVITY_ID, CONTACT_PHONE) "
                      "values (:A, '0999')",
                      {{"A", call}}),
                HasSubstr("NoPermissions"));
    EXPECT_EQ(db.rows("select coalesce(ACTIVITY_RESULT, '') from PM_TASK_ACTIVITY"), QStringList{""});
    EXPECT_EQ(db.rows("select CONTACT_PHONE from PM_TASK_ACTIVITY_PCALL_EXT_CONT"), QStringList{"0207"});
    for (const char* view : {"VIEW_PM_TASK_ACT_PCALL_EXT", "VIEW_PM_TASK_ACT_PCALL_EXT_CONT"})
        EXPECT_EQ(ScalarAs("CHLOE", QString("select count(*) from %1").arg(view), {}).toInt(), 0) << view;

    // The task's files: its people read and add them; CHLOE neither, whatever her permission.
    const Value folder = ScalarAs("ANNA", "select AFOLDER_ID from PM_TASK_GET_FOLDER_ID(:T)", onTask);
    EXPECT_EQ(folder, db.scalar("select FOLDER_ID from PM_TASKS where TASK_ID = :T", onTask)) << "the folder it has";
    EXPECT_EQ(RunAs("ANNA",
                    "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                    "values (:F, 'letter.pdf', 'Signed')",
                    {{"F", folder}}),
              kNoError);
    EXPECT_THAT(RunAs("CHLOE", "select AFOLDER_ID from PM_TASK_GET_FOLDER_ID(:T)", onTask), HasSubstr("NoPermissions"));
    EXPECT_THAT(RunAs("CHLOE",
                      "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                      "values (:F, 'forged.pdf', 'x')",
                      {{"F", folder}}),
                HasSubstr("NoPermissions"));
    EXPECT_EQ(ScalarAs("CHLOE", "select count(*) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F", {{"F", folder}})
                  .toInt(),
              0);
    EXPECT_EQ(ScalarAs("BORIS", "select count(*) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F", {{"F", folder}})
                  .toInt(),
              1);
}

// The calendar events of a private task's meeting and call hold its notes, its client and whom it calls: they are in
// the calendar of whom the task is for, and in no colleague's, until the task is no longer private.
TEST_F(ActivityKindsAtTheServer, APrivateTasksEventsStayOutOfTheColleaguesCalendars)
{
    services.addUser("DORA", {{"PMEvents", aclWrite}, {"PMEventsAll", aclRead}});
    const qint64 task = NewTask(2);
    ASSERT_EQ(RunAs("ANNA",
                    "insert into VIEW_PM_TASK_ACT_MEETING (TASK_ID, ACTIVITY_NOTE, MEETING_DATE, MEETING_DURATION) "
                    "values (:T, 'Agree the fee of 40,000', timestamp '2027-01-12 10:00', 90)",
                    {{"T", task}}),
              kNoError);
    ASSERT_EQ(RunAs("ANNA",
                    "insert into VIEW_PM_TASK_ACT_PHONECALL (TASK_ID, PHONECALL_DATE, CONTACT_NAME, CONTACT_PHONE) "
                    "values (:T, date '2027-01-13', 'Ms Pryce', '0207')",
                    {{"T", task}}),
              kNoError);
    const auto seen = [&](const QString& login, const char* view) {
        return ScalarAs(login, QString("select count(*) from %1 where IS_SYSTEM = 1").arg(view), {}).toInt();
    };
    const auto visibility = [&](int value) {
        ASSERT_EQ(RunAs("BORIS", "update VIEW_USER_TASKS set TASK_VISIBILITY = :V where TASK_ID = :T",
                        {{"V", value}, {"T", task}}),
                  kNoError);
    };
    const auto colleagueSees = [&](int count) {
        for (const char* view : {"VIEW_USER_VISIBLE_PM_EVENTS", "VIEW_USER_PM_EVENTS_A"})
            EXPECT_EQ(seen("DORA", view), count) << view;
    };
    EXPECT_EQ(db.scalar("select count(*) from PM_EVENTS where IS_SYSTEM = 1 and EMPLOYEE_ID = :A", {{"A", anna}}), 2)
        << "they are in her calendar";
    colleagueSees(0);
    visibility(0);
    colleagueSees(2);
    visibility(2);
    colleagueSees(0);
    // Written again, the meeting's event stays as private as its task.
    ASSERT_EQ(RunAs("ANNA",
                    "update VIEW_PM_TASK_ACT_MEETING set MEETING_DATE = timestamp '2027-01-14 10:00' "
                    "where TASK_ID = :T",
                    {{"T", task}}),
              kNoError);
    colleagueSees(0);
}

// The kinds that write nothing but their own row: each stores it beside the common row, with the kind's code whatever
// the caller sends, keeps it when the activity changes, and "will contact us" is refused without its date.
TEST_F(ActivityKindsAtTheServer, EachKindStoresItsOwnRowBesideTheCommonOne)
{
    const qint64 task = NewTask();
    struct Case
    {
        const char* view;
        const char* table;
        const char* column;
        const char* value;
    };
    for (const Case& kind :
         {Case{"VIEW_PM_TASK_ACT_CONTRACT", "PM_TASK_ACTIVITY_CONTRACT", "ENGAGEMENT_ID", "null"},
          Case{"VIEW_PM_TASK_ACT_QUOTE", "PM_TASK_ACTIVITY_QUOTE", "QUOTE_ID", "null"},
          Case{"VIEW_PM_TASK_ACT_EMAIL", "PM_TASK_ACTIVITY_EMAIL", "RECIPIENT_EMAIL", "'pryce@calder.example'"},
          Case{"VIEW_PM_TASK_ACT_FEEDBACK", "PM_TASK_ACTIVITY_FEEDBACK", "FEEDBACK_UNTIL", "date '2027-02-01'"}}) {
        SCOPED_TRACE(kind.view);
        const Value activity = ScalarAs(
            "ANNA",
            QString("insert into %1 (TASK_ID, ACTIVITY_TYPE, %2) values (:T, 'FORGED', %3) returning ACTIVITY_ID")
                .arg(kind.view, kind.column, kind.value),
            {{"T", task}});
        ASSERT_EQ(RunAs("ANNA", QString("update %1 set ACTIVITY_NOTE = 'Done' where ACTIVITY_ID = :A").arg(kind.view),
                        {{"A", activity}}),
                  kNoError);
        EXPECT_EQ(
            db.rows(QString("select A.ACTIVITY_NOTE, (select count(*) from %1 K where K.ACTIVITY_ID = "
                            "A.ACTIVITY_ID), coalesce(cast((select K.%2 from %1 K where K.ACTIVITY_ID = "
                            "A.ACTIVITY_ID) as varchar(40)), '-') from PM_TASK_ACTIVITY A where A.ACTIVITY_ID = :A")
                        .arg(kind.table, kind.column),
                    {{"A", activity}}),
            QStringList{QString("Done|1|%1")
                            .arg(QString(kind.value) == "null" ? "-" : QString(kind.value).section('\'', 1, 1))});
        EXPECT_EQ(ScalarAs("ANNA", QString("select ACTIVITY_TYPE from %1 where ACTIVITY_ID = :A").arg(kind.view),
                           {{"A", activity}})
                      .toString()
                      .trimmed(),
                  QString(kind.view).mid(QString("VIEW_PM_TASK_ACT_").size()));
    }
    EXPECT_THAT(RunAs("ANNA", "insert into VIEW_PM_TASK_ACT_FEEDBACK (TASK_ID) values (:T)", {{"T", task}}),
                HasSubstr("IncorrectOperation"));
    EXPECT_EQ(db.scalar("select count(*) from PM_TASK_ACTIVITY").toInt(), 4);
}

// An e-mail activity names a message that its writer sent, never another's; a message named before stays named when
// another of the task's people changes the activity.
TEST_F(ActivityKindsAtTheServer, AnEmailNamesOnlyAMessageItsWriterSent)
{
    const qint64 task = NewTask();
    for (const auto& [id, sender] : {std::pair{501, anna}, {502, chloe}})
        db.execute("insert into MESSAGE_EMAIL_SENT (EMAIL_ID, EMPLOYEE_ID, EMAIL_SUBJECT, EMAIL_TO) "
                   "values (:I, :E, 'Bank letter', 'pryce@calder.example')",
                   {{"I", id}, {"E", sender}});
    const QString insert = "insert into VIEW_PM_TASK_ACT_EMAIL (TASK_ID, RECIPIENT_EMAIL, EMAIL_ID) "
                           "values (:T, 'pryce@calder.example', :M)";
    EXPECT_THAT(RunAs("ANNA", insert, {{"T", task}, {"M", 502}}), HasSubstr("NoPermissions"));
    EXPECT_EQ(db.scalar("select count(*) from PM_TASK_ACTIVITY").toInt(), 0) << "nothing of a refused activity stays";

    const Value mail = ScalarAs("ANNA", insert + " returning ACTIVITY_ID", {{"T", task}, {"M", 501}});
    const QString change = "update VIEW_PM_TASK_ACT_EMAIL set ACTIVITY_NOTE = :N, EMAIL_ID = :M where ACTIVITY_ID = :A";
    EXPECT_EQ(RunAs("BORIS", change, {{"N", "Sent on Monday"}, {"M", 501}, {"A", mail}}), kNoError);
    EXPECT_THAT(RunAs("ANNA", change, {{"N", "Sent again"}, {"M", 502}, {"A", mail}}), HasSubstr("NoPermissions"));
    EXPECT_EQ(db.rows("select A.ACTIVITY_NOTE, E.EMAIL_ID from PM_TASK_ACTIVITY A "
                      "join PM_TASK_ACTIVITY_EMAIL E on E.ACTIVITY_ID = A.ACTIVITY_ID"),
              QStringList{"Sent on Monday|501"});
    EXPECT_EQ(ScalarAs("ANNA", "select list(EMAIL_ID) from VIEW_USER_MESSAGE_EMAIL_SENT", {}).toString(), "501")
        << "the picker offers her own messages only";
}

// The summary of the engagements ANNA leads counts each status under its own total, planned and open as not started
// yet; summed, a task without hours counts one. A completed engagement, and one she does not lead, are left out.
TEST_F(ActivityKindsAtTheServer, TheLeadersSummaryTotalsEachStatusUnderItsOwnName)
{
    const Value led = insertRow(
        db, "AUDIT_AUDITS", {{"AUDIT_NAME", "Year end 2026"}, {"CONTRACTOR_ID", client}, {"AUDIT_TEAM_LEADER", anna}},
        "AUDIT_ID");
    const Value finished = insertRow(db, "AUDIT_AUDITS",
                                     {{"AUDIT_NAME", "Year end 2025"},
                                      {"CONTRACTOR_ID", client},
                                      {"AUDIT_MANAGER", anna},
                                      {"AUDIT_FINISHED", QDateTime(QDate(2026, 3, 1), QTime(12, 0))}},
                                     "AUDIT_ID");
    const Value others =
        insertRow(db, "AUDIT_AUDITS", {{"AUDIT_NAME", "Interim"}, {"AUDIT_PARTNER", boris}}, "AUDIT_ID");
    // The plans are written here as the administrator, outside every team.
    db.admin().defaultTransaction().executeVerbatim("alter trigger AD_AUDIT_SCHEDULE_TASK_GUARD inactive");
    db.admin().defaultTransaction().commit();
    // One task of each status 0 to 6, of 2 hours each but for the open one, which has none.
    for (int status = 0; status <= 6; ++status) {
        const Value planTask = insertRow(db, "PM_TASKS",
                                         {{"TASK_TITLE", QString("Step %1").arg(status)},
                                          {"TASK_STATUS", status},
                                          {"ASSIGNEE_ID", status == 3 ? anna : boris},
                                          {"TASK_DURATION", status == 1 ? Value() : Value(2)}},
                                         "TASK_ID");
        for (const Value& audit : {led, finished, others})
            db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID) values (:T, :A)",
                       {{"T", planTask}, {"A", audit}});
    }
    const QString totals = "select AUDIT_NAME, TASK_COUNT, COUNT_ASSIGNEE_ID, TOTAL_NOT_STARTED, TOTAL_IN_PROGRESS, "
                           "TOTAL_DONE, TOTAL_WAITING, TOTAL_DEFERRED, TOTAL_CANCELED from %1";
    Connection connection(db.options("ANNA"));
    Transaction& read = connection.defaultTransaction();
    const auto rows = [&](const char* view) {
        QStringList found;
        Query query = read.query(SqlText::dynamic(totals.arg(view)));
        for (const Query& row : query) {
            QStringList cells;
            for (const auto& [name, value] : row.record())
                cells << value.toString();
            found << cells.join('|');
        }
        return found;
    };
    EXPECT_EQ(rows("VIEW_USER_PROJ_LEADER_TASKS_CNT"), QStringList{"Year end 2026|7|1|2|1|1|1|1|1"});
    EXPECT_EQ(rows("VIEW_USER_PROJ_LEADER_TASKS_SUM"), QStringList{"Year end 2026|7|1|3|2|2|2|2|2"});
}

} // namespace
} // namespace quenley::test
