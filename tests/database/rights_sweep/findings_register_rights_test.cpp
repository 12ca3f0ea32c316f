/*
 * Runs the findings register's views and procedures on a server under several logins, and checks
 * both the answer each login gets and what the tables hold afterwards. The fixture's constructor
 * stores one finding in each of two engagements, and the tests refer to them by the two keys it
 * keeps. Statements under test go through runAs or rowsAs with a login, while preparation, direct
 * checks and undoing go through db, past the members' rights. Steps within a test build on one
 * another, since they work on the same finding, so a step that closes an engagement or takes a
 * right away is undone before the next.
 */
#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The findings register across Calder Mills and Brightwater Foods, under the members' own logins. NAIR has recorded
/// a finding on her own paper B11; Brightwater, whose team she is not on, has one on A1 of its own.
class FindingsRegisterRightsOnServer : public RightsSweepOnServer
{
protected:
    // F1 is added by NAIR through the procedure, which also gives it the folder, thread and first
    // subscription that later tests read. F2 is a plain insert, since the tests need only its key
    // and its state.
    FindingsRegisterRightsOnServer()
    {
        // runAs answers with the error's text, or "no error". The check is an EXPECT because
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor;
        // a failure is recorded and construction goes on.
        EXPECT_EQ(runAs("NAIR",
                        "select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(:ITEM, :A, 'F1', 'Cash', null, 0, "
                        "null, 0, null, 0, null, 0, null, 0, null, null, null, 0, null, null, null, null, null, null, "
                        "null, null, 1)",
                        {{"ITEM", paper(engagement, "B11")}, {"A", engagement}}),
                  "no error");
        // runAs does not hand back the new key, so it is read by its code. This needs F1 to be the
        // code of one finding only.
        mine = db.scalar("select ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F1'")
                   .toInt64();
        theirs = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE) "
                           "values (:ITEM, :A, 'F2') returning ASCERTAINMENT_ID",
                           {{"ITEM", paper(other, "A1")}, {"A", other}})
                     .toInt64();
    }

    // The column goes into the SQL text as it stands, so an expression works as well as a name:
    // the archiving test passes several columns joined with bars. It reads the table itself, so a
    // value shows even where a login's view would hide it.
    QString stored(qint64 finding, const QString& column)
    {
        return db
            .scalar("select " + column +
                    " from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = " + QString::number(finding))
            .toString();
    }

    // Counts this one event type, so that other events on the bus do not disturb the result.
    int events()
    {
        return db
            .scalar("select count(*) from CORE_EVENT_BUS where EVENT_TYPE = "
                    "'SpecificEngagementFindingsNotify'")
            .toInt();
    }

    // Serves both as a request and as the text expected on the event bus, so its form must match
    // the server's to the character. Keys 7 and 9 give two finding elements in that order inside
    // one findings element; no keys give the outer element with nothing in it.
    QString list(std::initializer_list<qint64> findings)
    {
        QString text = "<findings>";
        for (const qint64 finding : findings)
            text += QString("<finding ID=\"%1\"/>").arg(finding);
        return text + "</findings>";
    }

    // Keys of F1 and F2. They are set in the constructor, which GoogleTest runs anew for each
    // test.
    qint64 mine = -1, theirs = -1;
};

TEST_F(FindingsRegisterRightsOnServer, TheRegisterShowsTheTeamsReadablePapersAndChangesOnlyWhatThePaperAllows)
{
    // The register, as each sees it: the team's findings on papers they may read, with the engagement's names.
    const char* codes =
        "select ASCERTAINMENT_CODE from VIEW_FINDINGS_REGISTER where ASCERTAINMENT_CODE in ('F1', 'F2')";
    for (const char* login : {"NAIR", "READER"})
        EXPECT_EQ(rowsAs(login, codes), QStringList{"F1"}) << login;
    // The parentheses around the list are needed: without them the preprocessor would split the
    // braces at the comma and see too many macro arguments.
    EXPECT_EQ(rowsAs("HARLOW", codes), (QStringList{"F1", "F2"}));
    // These two may query the view and get no rows, whereas NEWCOMER below is refused the view
    // itself.
    for (const char* login : {"DENIED", "OUTSIDER"})
        EXPECT_TRUE(rowsAs(login, codes).isEmpty()) << login;
    EXPECT_THAT(runAs("NEWCOMER", codes), HasSubstr("no permission"));
    EXPECT_EQ(rowsAs("NAIR",
                     "select AUDIT_SHIF, WP_CODE, AUDIT_IS_COMPLETED, OPENED_ON from VIEW_FINDINGS_REGISTER "
                     "where ASCERTAINMENT_ID = :F",
                     {{"F", mine}}),
              QStringList{"CM-2025|B11|0|" + QDate::currentDate().toString(Qt::ISODate)});

    // A batch over both engagements changes hers and leaves the other's without an error; reaching "reviewed" dates it.
    const char* status =
        "update VIEW_USER_AD_DOC_ASCERTAINMENTS set FINDING_STATE = 5 where ASCERTAINMENT_ID in (:M, :T)";
    // The answer is "no error" although one of the two rows is left out, so only the stored values
    // below tell which finding changed.
    EXPECT_EQ(runAs("NAIR", status, {{"M", mine}, {"T", theirs}}), "no error");
    EXPECT_EQ(stored(mine, "FINDING_STATE"), "5");
    // The update names the state alone; the date comes from the server when the state becomes 5.
    EXPECT_EQ(stored(mine, "REVIEWED_DATE"), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(stored(theirs, "FINDING_STATE"), "0");

    // What is not hers to write stays: a paper she may only read, a completed engagement, a folder, a bad value.
    const char* title = "update VIEW_USER_AD_DOC_ASCERTAINMENTS set ASCERTAINMENT_TITLE = 'Changed' "
                        "where ASCERTAINMENT_ID = :M";
    // READER sees F1 in the register, so her attempt to change it is refused aloud, not passed
    // over like the other engagement's row in the batch.
    EXPECT_THAT(runAs("READER", title, {{"M", mine}}), HasSubstr("ERRNOPERMISSIONS"));
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(runAs("NAIR", title, {{"M", mine}}), HasSubstr("ERRAUDITISCOMPLETED"));
    // Reopened at once, since the updates that follow would otherwise be refused for the completed
    // engagement and not for their own reasons.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", {{"A", engagement}});
    const QString folder = stored(mine, "FOLDER_ID");
    // The new folder is accepted without an error but has no effect. That shows only in the
    // comparison further down with the folder read just before.
    EXPECT_EQ(runAs("NAIR", "update VIEW_USER_AD_DOC_ASCERTAINMENTS set FOLDER_ID = 1 where ASCERTAINMENT_ID = :M",
                    {{"M", mine}}),
              "no error");
    EXPECT_THAT(runAs("NAIR",
                      "update VIEW_USER_AD_DOC_ASCERTAINMENTS set ASCERTAINMENT_RISK_LEVEL = 4 "
                      "where ASCERTAINMENT_ID = :M",
                      {{"M", mine}}),
                HasSubstr("ERRINCORRECTOPERATION"));
    // Both statements get the same parameters, though the insert uses only the paper and
    // engagement and the delete only the finding.
    for (const char* statement : {"insert into VIEW_USER_AD_DOC_ASCERTAINMENTS (ITEM_ID, AUDIT_ID) values (:I, :A)",
                                  "delete from VIEW_USER_AD_DOC_ASCERTAINMENTS where ASCERTAINMENT_ID = :M"})
        EXPECT_THAT(runAs("NAIR", statement, {{"I", paper(engagement, "B11")}, {"A", engagement}, {"M", mine}}),
                    HasSubstr("ERRNOPERMISSIONS"))
            << statement;
    EXPECT_EQ(stored(mine, "FOLDER_ID"), folder);
    // Still the title given in the constructor, so neither refused title update left a trace.
    EXPECT_EQ(stored(mine, "ASCERTAINMENT_TITLE"), "Cash");

    // Archiving, restoring and publishing are the database administrator's alone.
    for (const char* statement :
         {"execute procedure AUDIT_ARCHIVE_FINDING :M", "execute procedure AUDIT_RESTORE_FINDING :M",
          "execute procedure UPDATE_FINDING_TRACKING(:M, 0)"})
        for (const char* login : {"NAIR", "HARLOW", "OUTSIDER"})
            EXPECT_THAT(runAs(login, statement, {{"M", mine}}), HasSubstr("ERRNOPERMISSIONS")) << login << statement;
    // The third procedure was called with 0, so a 1 here shows that no login got through.
    EXPECT_EQ(stored(mine, "SHOW_IN_TRACKING_SYSTEM"), "1");
    EXPECT_EQ(db.scalar("select count(*) from AD_DOCUMENT_ASCERTAINMENTS_OLD").toInt(), 0);
}

// The register reads as of the moment it opens, and reads a finding's details when the user comes to it. Denied the
// paper, or taken off the team, since the register opened, NAIR reads no more details of its findings, though the list
// that was read still shows them.
TEST_F(FindingsRegisterRightsOnServer, DetailsReadAfterTheReaderLostThePaperShowNothing)
{
    // The details view needs a row to show, or the count of 1 before each change could not be told
    // from the 0 after it.
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION) "
               "values (:F, 'Petty cash not counted', 'Counted at the year end')",
               {{"F", mine}});
    // One set serves the change, its undo and the queries; each statement uses the names it needs.
    const Params params{{"A", engagement}, {"E", employeeOf("NAIR")}, {"S", section(engagement, "B.1")}, {"F", mine}};
    const SqlText details =
        SqlText::dynamic("select count(*) from VIEW_FINDINGS_REGISTER_DATA where ASCERTAINMENT_ID = :F");
    // Only the first entry names std::tuple; the list takes its element type from it and the
    // braces after it convert to that type.
    for (const auto& [what, change, undo] : {
             std::tuple{"B.1 denied to NAIR", "execute procedure SET_ACL_STEP(:S, :A, :E, 1, 0, 1)",
                        "execute procedure SET_ACL_STEP(:S, :A, :E, 0, 1, 1)"},
             {"NAIR off the team", "delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E",
              "insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)"},
         }) {
        SCOPED_TRACE(what);
        Connection connection(db.options("NAIR"));
        // A snapshot keeps showing the data as it was when the transaction began. Each round opens
        // its own, after the previous undo, and so starts with NAIR's access restored. The name
        // ends in an underscore because register is a C++ keyword.
        Transaction register_(connection, {.readOnly = true, .snapshot = true});
        EXPECT_EQ(register_
                      .scalar(SqlText::dynamic("select count(*) from VIEW_FINDINGS_REGISTER where "
                                               "ASCERTAINMENT_ID = :F"),
                              params)
                      .toInt(),
                  1);
        EXPECT_EQ(register_.scalar(details, params).toInt(), 1) << "while she may read the paper";
        db.execute(change, params);
        // The change was made outside this snapshot, which still holds the old rights. A 0
        // therefore means that the details view goes by the rights as they are now, not as they
        // were when the register opened.
        EXPECT_EQ(register_.scalar(details, params).toInt(), 0);
        register_.commit();
        // Gives the right back for the next round, whose first checks expect NAIR to read the
        // finding.
        db.execute(undo, params);
    }
}

TEST_F(FindingsRegisterRightsOnServer, ANotificationNamesOnlyFindingsTheSenderMayChangeAndNothingElse)
{
    // One request for the whole list, written again from its keys.
    EXPECT_EQ(runAs("NAIR", "execute procedure SEND_FINDING_NOTIFICATION(:L)",
                    {{"L", "<findings><finding ID=\"" + QString::number(mine) + "\"/><script>x</script></findings>"}}),
              "no error");
    // The script element of the request is absent from the stored text, which equals a list built
    // from the key alone. A missing object key is read as -1, so the row ends in 0 and -1.
    EXPECT_EQ(db.rows("select EVENT_DATA, EVENT_IS_CRITICAL, coalesce(EVENT_OBJECT_ID, -1) from CORE_EVENT_BUS "
                      "where EVENT_TYPE = 'SpecificEngagementFindingsNotify'"),
              QStringList{list({mine}) + "|0|-1"});
    // Another engagement's finding, a reader, an outsider and a malformed key post nothing.
    for (const auto& [login, findings, refusal] :
         {std::tuple{"NAIR", list({mine, theirs}), "ERRNOPERMISSIONS"},
          {"READER", list({mine}), "ERRNOPERMISSIONS"},
          {"OUTSIDER", list({mine}), "ERRNOPERMISSIONS"},
          {"NAIR", QString("<findings><finding ID=\"1 or 1=1\"/></findings>"), "ERRINCORRECTOPERATION"}})
        EXPECT_THAT(runAs(login, "execute procedure SEND_FINDING_NOTIFICATION(:L)", {{"L", findings}}),
                    HasSubstr(refusal))
            << login << findings.toStdString();
    // Nor does a list without a finding, which names none that she may change.
    EXPECT_THAT(runAs("NAIR", "execute procedure SEND_FINDING_NOTIFICATION(:L)", {{"L", list({})}}),
                HasSubstr("ERRNOPERMISSIONS"));
    // The one event is that of the accepted request. The list with both findings posted nothing
    // either, not even for the finding NAIR may change.
    EXPECT_EQ(events(), 1);
}

TEST_F(FindingsRegisterRightsOnServer, SubscriptionsFollowTheTeamAndTheClientsPeopleNeedFullAccess)
{
    const qint64 nair = employeeOf("NAIR"), reader = employeeOf("READER");
    const QString client =
        db.scalar("select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}}).toString();
    const auto person = [&](const char* name) {
        return db
            .scalar("insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME) values (:C, :N) "
                    "returning EMPLOYEE_ID",
                    {{"C", client}, {"N", name}})
            .toInt64();
    };
    // The finding will name the first two; the third is only subscribed to its thread, to show
    // what becomes of a client's person the finding does not name.
    const qint64 manager = person("Area Manager"), responsible = person("Responsible"), former = person("Former");
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set AREA_MANAGER_ID = :M, RESPONSIBLE_PERSON_ID = :R "
               "where ASCERTAINMENT_ID = :F",
               {{"M", manager}, {"R", responsible}, {"F", mine}});
    const QString thread = stored(mine, "DISCUSSION_THREAD_ID");
    db.execute("insert into DISCUSSION_SUBSCRIPTIONS (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE) values (:T, :E, 1)",
               {{"T", thread}, {"E", former}});
    // Reads the table afresh at each call. The firm's people come first, then the client's, each
    // group by key, and the expected lists follow that order.
    const auto subscribers = [&] {
        return db.rows("select EMPLOYEE_ID, IS_CLIENT_EMPLOYEE from DISCUSSION_SUBSCRIPTIONS where THREAD_ID = :T "
                       "order by IS_CLIENT_EMPLOYEE, EMPLOYEE_ID",
                       {{"T", thread}});
    };
    const auto row = [](qint64 id, int client) { return QString("%1|%2").arg(id).arg(client); };
    // Whoever identified it follows it from the start.
    EXPECT_EQ(subscribers(), (QStringList{row(nair, 0), row(former, 1)}));

    // S is 1 to subscribe and 0 to unsubscribe. C is 0 for the login itself and 1 for the client's
    // people named on the finding.
    const char* subscription = "execute procedure UPDATE_FINDING_SUBSCRIPTION(:F, :S, :C)";
    EXPECT_EQ(runAs("READER", subscription, {{"F", mine}, {"S", 1}, {"C", 0}}), "no error");
    EXPECT_EQ(runAs("NAIR", subscription, {{"F", mine}, {"S", 1}, {"C", 1}}), "no error");
    // Former is gone: subscribing the client's people replaces those who were there with the area
    // manager and the responsible person. The min and max put the keys in the query's order,
    // whichever is the smaller.
    EXPECT_EQ(subscribers(),
              (QStringList{row(std::min(nair, reader), 0), row(std::max(nair, reader), 0),
                           row(std::min(manager, responsible), 1), row(std::max(manager, responsible), 1)}));
    // READER could subscribe herself above but may not decide for the client's people. In the last
    // entry NAIR is a stranger too, since T is the other engagement's finding.
    for (const auto& [login, statement, refusal] :
         {std::tuple{"READER", "execute procedure UPDATE_FINDING_SUBSCRIPTION(:F, 0, 1)", "ERRNOPERMISSIONS"},
          {"READER", "execute procedure UPDATE_AM_FINDING_SUBSCRIPTION(:F, 0)", "ERRNOPERMISSIONS"},
          {"DENIED", "execute procedure UPDATE_FINDING_SUBSCRIPTION(:F, 1, 0)", "ERRNOTATEAMMEMBER"},
          {"OUTSIDER", "execute procedure UPDATE_FINDING_SUBSCRIPTION(:F, 1, 0)", "ERRNOTATEAMMEMBER"},
          {"NAIR", "execute procedure UPDATE_FINDING_SUBSCRIPTION(:T, 1, 0)", "ERRNOTATEAMMEMBER"}})
        EXPECT_THAT(runAs(login, statement, {{"F", mine}, {"T", theirs}}), HasSubstr(refusal)) << login << statement;

    // The area managers alone go and come back; unsubscribing the client's people leaves only the firm's.
    EXPECT_EQ(runAs("NAIR", "execute procedure UPDATE_AM_FINDING_SUBSCRIPTION(:F, 0)", {{"F", mine}}), "no error");
    // Of the four subscribers only the area manager left, so NAIR, READER and the responsible
    // person remain.
    EXPECT_EQ(subscribers().size(), 3);
    EXPECT_FALSE(subscribers().contains(row(manager, 1)));
    EXPECT_EQ(runAs("NAIR", subscription, {{"F", mine}, {"S", 0}, {"C", 1}}), "no error");
    EXPECT_EQ(runAs("READER", subscription, {{"F", mine}, {"S", 0}, {"C", 0}}), "no error");
    EXPECT_EQ(subscribers(), QStringList{row(nair, 0)});
}

TEST_F(FindingsRegisterRightsOnServer, ArchivingAndRestoringKeepTheFindingWholeWithItsDates)
{
    // A closed finding opened and closed on days of its own, with a detail, its folder and discussion.
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set FINDING_STATE = 6 where ASCERTAINMENT_ID = :F", {{"F", mine}});
    // The dates need a statement of their own after the state, because a change of state can
    // itself set a date, as the register test shows for state 5. Three different days make a
    // mix-up of the columns visible.
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set CLOSED_DATE = '2025-03-10', REVIEWED_DATE = '2025-03-01', "
               "OPENED_ON = '2025-02-01', ASCERTAINMENT = 'Long text' where ASCERTAINMENT_ID = :F",
               {{"F", mine}});
    db.execute(
        "insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_CRITERION) values (:F, 'Monthly')",
        {{"F", mine}});
    const QString folder = stored(mine, "FOLDER_ID"), thread = stored(mine, "DISCUSSION_THREAD_ID");
    const QString kept = "FINDING_STATE, REVIEWED_DATE, CLOSED_DATE, OPENED_ON, FOLDER_ID, DISCUSSION_THREAD_ID";
    // The same columns as above, in the same order, joined to one text. In SQL a single null would
    // make the whole text null, so each of them must have a value.
    const QString before = stored(mine, "FINDING_STATE || '|' || REVIEWED_DATE || '|' || CLOSED_DATE || '|' || "
                                        "OPENED_ON || '|' || FOLDER_ID || '|' || DISCUSSION_THREAD_ID");
    // The key goes into the SQL text unquoted, so it must be the text of a number. The result is a
    // count: 1 while the row is there, 0 once it is gone.
    const auto exists = [&](const char* table, const char* key, const QString& id) {
        return db.scalar(QString("select count(*) from %1 where %2 = %3").arg(table, key, id)).toInt();
    };

    db.execute("execute procedure AUDIT_ARCHIVE_FINDING :F", {{"F", mine}});
    EXPECT_EQ(exists("AD_DOCUMENT_ASCERTAINMENTS", "ASCERTAINMENT_ID", QString::number(mine)), 0);
    EXPECT_EQ(exists("AD_DOCUMENT_ASCERTAINMENTS_DATA", "ASCERTAINMENT_ID", QString::number(mine)), 0);
    // The finding's rows have left the live tables, but its folder and thread stay, since the
    // archived finding still refers to them.
    EXPECT_EQ(exists("AD_ATTACHMENT_FOLDERS", "FOLDER_ID", folder), 1);
    EXPECT_EQ(exists("DISCUSSION_THREADS", "THREAD_ID", thread), 1);
    // The archive shows it to the team, with its archived details; the quick view leaves the long texts out.
    const Params it{{"F", mine}};
    EXPECT_EQ(rowsAs("READER",
                     "select " + kept +
                         ", ASCERTAINMENT from VIEW_ENGAGEMENT_ASCERTS_OLD "
                         "where ASCERTAINMENT_ID = :F",
                     it),
              QStringList{"6|2025-03-01|2025-03-10|2025-02-01|" + folder + "|" + thread + "|Long text"});
    // The dash stands for a null, so it shows that the long text, which the full view gave just
    // before, is left out here.
    EXPECT_EQ(rowsAs("READER",
                     "select WP_CODE, coalesce(ASCERTAINMENT, '-') from VIEW_ENGAGEMENT_ASCERTS_OLD_QL "
                     "where ASCERTAINMENT_ID = :F",
                     it),
              QStringList{"B11|-"});
    EXPECT_EQ(
        rowsAs("READER", "select ASCERT_CRITERION from VIEW_ENGAGEMENT_ASCRT_DATA_OLD where ASCERTAINMENT_ID = :F", it),
        QStringList{"Monthly"});
    // Asked without a key, so DENIED must find nothing in the archive at all.
    EXPECT_TRUE(rowsAs("DENIED", "select ASCERTAINMENT_ID from VIEW_ENGAGEMENT_ASCERTS_OLD").isEmpty());
    // Its folder keeps its owner, so that only the team sees its files.
    EXPECT_EQ(db.scalar("select AUDIT_ID from VIEW_AD_FOLDER_OWNERS where FOLDER_ID = :D", {{"D", folder}}).toString(),
              QString::number(engagement));

    // Restored today, it keeps the days it was reviewed, closed and opened, and has its detail back.
    db.execute("execute procedure AUDIT_RESTORE_FINDING :F", {{"F", mine}});
    // Coming back in state 6 must not date the finding anew; today's date in any of the three
    // columns would break the match.
    EXPECT_EQ(stored(mine, "FINDING_STATE || '|' || REVIEWED_DATE || '|' || CLOSED_DATE || '|' || OPENED_ON || '|' || "
                           "FOLDER_ID || '|' || DISCUSSION_THREAD_ID"),
              before);
    EXPECT_EQ(rowsAs("NAIR", "select ASCERT_CRITERION from VIEW_ENGAGEMENT_ASCRT_DATA where ASCERTAINMENT_ID = :F", it),
              QStringList{"Monthly"});
    // Restoring moves the finding and its detail, so no copy may stay behind in the archive
    // tables.
    EXPECT_EQ(db.scalar("select count(*) from AD_DOCUMENT_ASCERTAINMENTS_OLD").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from AD_DOCUMENT_ASCERTAINM_DATA_OLD").toInt(), 0);
    EXPECT_EQ(exists("AD_ATTACHMENT_FOLDERS", "FOLDER_ID", folder), 1);

    // An archived finding that goes takes its folder and discussion along.
    db.execute("execute procedure AUDIT_ARCHIVE_FINDING :F", {{"F", mine}});
    // Restoring also emptied the archive table, yet the folder stayed. Here no live finding takes
    // over the folder and thread, so deleting the archived row must remove both.
    db.execute("delete from AD_DOCUMENT_ASCERTAINMENTS_OLD where ASCERTAINMENT_ID = :F", {{"F", mine}});
    EXPECT_EQ(exists("AD_ATTACHMENT_FOLDERS", "FOLDER_ID", folder), 0);
    EXPECT_EQ(exists("DISCUSSION_THREADS", "THREAD_ID", thread), 0);
}

} // namespace
} // namespace quenley::test
