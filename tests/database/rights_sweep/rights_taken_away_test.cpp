/*
 * Takes a right from a member while his snapshot transaction is open, then checks that his next
 * statement is refused, skipped or reads nothing. For most tests actAfterChange runs that sequence
 * and returns the error text; the test that reads clients and the one that returns a plan hold
 * their own transaction open instead. The ids named in the SQL come from on(), to which tests add
 * their own. A refusal by itself does not show that nothing was stored, so most tests then read
 * the tables as the administrator. Where a test loops over cases, the right is put back between
 * them, because a case proves something only if the member still holds the right when his
 * transaction begins.
 */
#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// A member who opens a transaction that sees the database as it was when it started, and reads, loses a right in
/// another's transaction that commits; his transaction then acts on what the right guards. The server judges him by
/// what stands now, as a transaction begun afterwards would be judged.
class RightsTakenAwayOnServer : public RightsSweepOnServer
{
protected:
    // A row for the loops that put things back with the same statements for all their cases. Tests
    // whose cases need their own undo, preparation or expected count declare a local struct
    // instead.
    struct Case
    {
        // Shown in the trace of a failure. In the test of completing and copying, its first letter
        // also picks the login, so rewording it there can change who acts.
        const char* what;
        /// Committed by another while the member's transaction is open.
        QString change;
        // Run in the member's snapshot after the change, with the same parameters as the change.
        QString act;
        // Looked for as a part of the error text, so the name of the error is enough.
        const char* refusal;
    };

    // Queries the ids anew on each call. Tests that add ids of their own therefore keep one copy
    // in a local variable and pass that on. A statement may be handed ids it does not name: the
    // count over VIEW_AUDITS names none of them, yet is given the whole set.
    Params on()
    {
        // ROOT is the section stored on the engagement's own row; the cases that deny a member the
        // whole engagement set his access on that section.
        return {{"A", engagement},
                {"ROOT", db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}})},
                {"B12", paper(engagement, "B12")},
                {"NAIR", employeeOf("NAIR")},
                {"OKAFOR", employeeOf("OKAFOR")},
                {"OUTSIDER", employeeOf("OUTSIDER")},
                {"HARLOW", staff.partner},
                {"ADMIN", administrator}};
    }

    /// Opens `login`'s snapshot, reads `read` in it, commits `change` as the administrator and then runs `act` in the
    /// snapshot and commits it; the error of `act`.
    std::string actAfterChange(const QString& login, const QString& read, const QString& change, const QString& act,
                               Params params)
    {
        // The login given here is the one the server judges. The connection is declared before the
        // transaction so that it outlives it.
        Connection connection(db.options(login));
        // The snapshot has to start before the change is committed. Started later, it would
        // already contain the loss, and a check that looked only at the snapshot would pass
        // unnoticed.
        Transaction work(connection, {.snapshot = true});
        // The result is dropped. What matters is that the member has already worked in this
        // transaction under the old right, so that anything settled at first use is settled before
        // the right goes.
        work.scalar(SqlText::dynamic(read), params);
        // Goes through the administrator's own connection, not through the member's transaction,
        // which stays open and still sees the rows as they were.
        db.execute(change, params);
        // The error is caught here and turned into text, so a refusal does not skip the commit
        // below. A statement that succeeds gives the text "no error", which some cases expect.
        const std::string error = errorOf([&] { work.execute(SqlText::dynamic(act), params); });
        // Committed even after a refusal. Anything the statement did manage to write then becomes
        // visible to the checks made through db, and row locks of this transaction no longer stand
        // in the way of the statements that put the right back.
        work.commit();
        return error;
    }

    /// A level of a permission, as the administrator's window stores it with the grants that follow it.
    QString permission(const QString& code, const QString& login, const QString& level)
    {
        // The values are written into the text because an execute block takes parameters only if
        // its header declares them. The order of the arg calls matters, and %2 is filled in both
        // places at once: for Contractors, an employee with id 7 and level N, the calls become
        // ACL_UPDATE_ACL_USERS('Contractors', 7, 'N') and ACL_UPDATE_USER(7).
        return QString("execute block as begin execute procedure ACL_UPDATE_ACL_USERS('%1', %2, '%3'); "
                       "execute procedure ACL_UPDATE_USER(%2); end")
            .arg(code)
            .arg(employeeOf(login))
            .arg(level);
    }
};

// Here only the access to the paper changes; NAIR stays on the team and the risk stays in place,
// so the refusal must come from the paper.
TEST_F(RightsTakenAwayOnServer, APaperDeniedSinceIsNoLongerLinkedToARisk)
{
    Params params = on();
    // Made by the administrator before NAIR's snapshot opens, so the risk is visible in it and the
    // refusal cannot be put down to a missing risk.
    params.set("R", db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R1', 'Stock miscounted', null, "
                              "3, 4, 0, 0, 0, 0, null, 0, 1, 0, null, null)",
                              params));
    // Level 1 denies the paper. NAIR's snapshot still holds his earlier access to B12, so a check
    // that read it from there would let the link through.
    EXPECT_THAT(actAfterChange("NAIR", "select count(*) from VIEW_USER_RISK_REGISTER where AUDIT_ID = :A",
                               "execute procedure SET_ACL_STEP_ITEM(:B12, :A, :NAIR, 1, 0, 0)",
                               "execute procedure ADD_AD_RISK_SUBSTANTIVEPROC(:R, :B12, :A)", params),
                HasSubstr("ERRNOPERMISSIONS"));
    // Counted in the table for the whole engagement, which works because it has no such link when
    // the test begins.
    EXPECT_EQ(db.scalar("select count(*) from AD_RISK_SUBSTANTIVE_PROCEDURES where AUDIT_ID = :A", params).toInt(), 0);
}

// The manager is replaced on the engagement's row and no grant of OKAFOR's is touched, so this
// covers a right that follows from a role.
TEST_F(RightsTakenAwayOnServer, OneWhoNoLongerManagesTheEngagementWritesNoTaskOfItsPlan)
{
    EXPECT_THAT(actAfterChange("OKAFOR", "select count(*) from VIEW_USER_ENGAGEMENT_TASKS where AUDIT_ID = :A",
                               "update AUDIT_AUDITS set AUDIT_MANAGER = :HARLOW where AUDIT_ID = :A",
                               "insert into VIEW_USER_ENGAGEMENT_TASKS (AUDIT_ID, TASK_TITLE, TASK_STATUS) "
                               "values (:A, 'Stock count', 1)",
                               on()),
                HasSubstr("ERRNOTATEAMLEADER"));
    // Read from the table as the administrator, so a task that got through would be counted
    // whoever may see it in the view.
    EXPECT_EQ(db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", on()).toInt(), 0);
}

// Completing and copying the engagement, each after the right was taken away in another way.
TEST_F(RightsTakenAwayOnServer, OneWhoLostTheRightNeitherCompletesNorCopiesTheEngagement)
{
    const QString complete = "execute procedure COMPLETE_AUDIT(:A, 0, 0, 0)";
    const QString copy = "execute procedure COPY_AUDIT(:A)";
    // The right goes in three ways: the permission is lowered to R, the root section is denied at
    // level 1, or the member leaves the team. The denial answers with ERRNOPERMISSIONS, the other
    // two with ERRNOTATEAMMEMBER, so the expected text also shows which check refused.
    const Case cases[] = {
        {"OUTSIDER, on no team, no longer manages engagements", permission("AuditEdit", "OUTSIDER", "R"), complete,
         "ERRNOTATEAMMEMBER"},
        {"OUTSIDER no longer manages engagements", permission("AuditEdit", "OUTSIDER", "R"), copy, "ERRNOTATEAMMEMBER"},
        {"NAIR denied the whole engagement", "execute procedure SET_ACL_STEP(:ROOT, :A, :NAIR, 1, 0, 1)", complete,
         "ERRNOPERMISSIONS"},
        {"NAIR denied the whole engagement", "execute procedure SET_ACL_STEP(:ROOT, :A, :NAIR, 1, 0, 1)", copy,
         "ERRNOPERMISSIONS"},
        {"NAIR off the team", "execute procedure UPDATE_AUDIT_TEAMMEMBER(:A, :NAIR, 0, 0)", complete,
         "ERRNOTATEAMMEMBER"},
    };
    for (const Case& c : cases) {
        // The statement is added because the same description serves for completing and for
        // copying; without it the two failures would look alike.
        SCOPED_TRACE(c.what + (" " + c.act).toStdString());
        // Descriptions that begin with O belong to OUTSIDER, all others to NAIR. A case for
        // another member needs more than a new row here.
        const QString login = c.what[0] == 'O' ? "OUTSIDER" : "NAIR";
        EXPECT_THAT(actAfterChange(login, "select count(*) from VIEW_AUDITS where CAN_ACT = 1", c.change, c.act, on()),
                    HasSubstr(c.refusal));
        // Lists all engagements, not just the one acted on: a copy would add a third row, and the
        // stage after the bar must still be 0 for both.
        EXPECT_EQ(db.rows("select AUDIT_SHIF, AUDIT_STAGE from AUDIT_AUDITS order by AUDIT_ID"),
                  (QStringList{"CM-2025|0", "BW-2025|0"}));
        // All three rights are restored after each case, whichever was taken, so the next one does
        // not inherit a loss. The team row is written with update or insert, since it may or may
        // not still be there.
        db.execute(permission("AuditEdit", "OUTSIDER", "W"), on());
        db.execute("update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :NAIR) "
                   "matching (AUDIT_ID, EMPLOYEE_ID)",
                   on());
        db.execute("execute procedure SET_ACL_STEP(:ROOT, :A, :NAIR, 3, 1, 1)", on());
    }
}

// OKAFOR needs both to lead the team and to hold the permission for approaches; the cases take
// away one at a time and leave the other, so each loss must be enough by itself.
TEST_F(RightsTakenAwayOnServer, ATeamLeaderWhoLostTheRightToEditTheApproachChangesItNoMore)
{
    // Must be committed before the first case opens its snapshot, or OKAFOR would be refused for
    // never having led the team.
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :OKAFOR where AUDIT_ID = :A", on());
    Params params = on();
    // Any assertion of the engagement will do; the lowest id merely makes the choice the same on
    // each run.
    params.set("S", db.scalar("select min(ASSERTION_ID) from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A", params));
    const QString rename = "update TM_AUDIT_RISK_ASSERTIONS set ASSERTION_NAME = 'Renamed' "
                           "where AUDIT_ID = :A and ASSERTION_ID = :S";
    const Case cases[] = {
        {"another leads the team", "update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :HARLOW where AUDIT_ID = :A", rename,
         "ERRNOPERMISSIONS"},
        {"approaches no longer his to edit", permission("AuditMethods", "OKAFOR", "R"), rename, "ERRNOPERMISSIONS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(actAfterChange("OKAFOR", "select count(*) from TM_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A",
                                   c.change, c.act, params),
                    HasSubstr(c.refusal));
        // Looks for the new name on any assertion of the engagement, so a rename that hit another
        // row would be found too.
        EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A "
                            "and ASSERTION_NAME = 'Renamed'",
                            params)
                      .toInt(),
                  0);
        // Gives back both the role and the permission after each case, so that the second case
        // fails on the permission alone.
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :OKAFOR where AUDIT_ID = :A", params);
        db.execute(permission("AuditMethods", "OKAFOR", "W"), params);
    }
}

// The clients and their addresses are read by who may read clients: once that permission is taken away, a list read
// again in the same transaction shows them no more, as one begun afterwards does not.
TEST_F(RightsTakenAwayOnServer, ClientsAreReadNoMoreOnceThePermissionIsTakenAway)
{
    // Inserted before the transaction below begins, so the client and its address belong to its
    // snapshot.
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_EMAIL) "
               "values ('PROSPECT', 'Prospect Holdings Ltd', 'cfo@prospect.example')");
    const SqlText clients = SqlText::dynamic("select count(*) from VIEW_AUDIT_CLIENTS where CONTRACTOR_NAME = "
                                             "'Prospect Holdings Ltd'");
    const SqlText addresses =
        SqlText::dynamic("select count(*) from VIEW_CONTACTS where CONTACT_EMAIL = 'cfo@prospect.example'");
    Connection connection(db.options("OKAFOR"));
    // Kept open across the change, since both readings must come from the same transaction;
    // actAfterChange returns only an error and could not show this.
    Transaction reading(connection, {.readOnly = true, .snapshot = true});
    // Shows that OKAFOR could read both rows to begin with. Without these two checks, the zeros
    // below could also mean that the rows never reached the views.
    EXPECT_EQ(reading.scalar(clients).toInt(), 1);
    EXPECT_EQ(reading.scalar(addresses).toInt(), 1);
    db.execute(permission("Contractors", "OKAFOR", "N"), on());
    // The rows are still stored and still in the snapshot, so a count that drops from 1 to 0 can
    // only come from the permission as it stands now.
    EXPECT_EQ(reading.scalar(clients).toInt(), 0);
    EXPECT_EQ(reading.scalar(addresses).toInt(), 0);
}

// The engagement's copy of the method, its review marks, its access and its links to papers, written after a paper was
// denied, a partner or the team leader replaced or a controller's access lowered since the transaction began.
TEST_F(RightsTakenAwayOnServer, AccessToAPaperOrARoleLostSinceChangesNothingOfItsWork)
{
    Params params = on();
    params.set("C1", paper(engagement, "C1"));
    params.set("B21", paper(engagement, "B21"));
    params.set("Q", questionsOf(engagement, "C1").front());
    params.set("ACTION", db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Reconciliation')", params));
    const QString denyC1 = "execute procedure SET_ACL_STEP_ITEM(:C1, :A, :NAIR, 1, 0, 0)";
    // Level 0 with the next flag at 1 takes the denial back, where the denial itself is level 1
    // with that flag at 0.
    const QString giveC1Back = "execute procedure SET_ACL_STEP_ITEM(:C1, :A, :NAIR, 0, 1, 0)";
    // What the writes below could change.
    const QString stored =
        "select coalesce(D.CHECKED_BY_PARTNER, 0) || '|' || "
        "(select L.ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS L where L.AUDIT_ID = :A and L.ITEM_ID = :C1 "
        "and L.EMPLOYEE_ID = :NAIR) || '|' || "
        "(select Q.ITEM_NAME from AS_IT_CHECKLIST_ITEMS Q where Q.AUDIT_ID = :A and Q.ITEM_ID = :Q) || '|' || "
        "(select I.ITEM_VISIBLE from AS_AUDIT_STEP_ITEMS I where I.AUDIT_ID = :A and I.ITEM_ID = :C1) || '|' || "
        "(select count(*) from AD_CA_CONTROL_TESTS T where T.AUDIT_ID = :A) "
        "from AD_AUDIT_STEP_ITEMS D where D.AUDIT_ID = :A and D.ITEM_ID = :B21";
    // Comes before the stored values are read, so whatever it does to NAIR's access is part of the
    // baseline and not taken for a change.
    db.execute("execute procedure UPDATE_AUDIT_TEAMMEMBER(:A, :NAIR, 1, 1)", params);
    // One string holds the five values, joined by bars, that the cases below try to change. A null
    // in any part would make the whole string null, hence the coalesce around the partner's mark.
    const QString before = db.scalar(stored, params).toString();
    const struct
    {
        const char* what;
        const char* login;
        // The undo must bring back exactly the state the case began with, because NAIR's access
        // level to C1 is itself among the compared values.
        QString change, act, undo;
        const char* refusal;
    } cases[] = {
        {"C1 denied to NAIR, who renames its question in the method", "NAIR", denyC1,
         "update TM_IT_CHECKLIST_ITEMS set ITEM_NAME = 'After' where AUDIT_ID = :A and ITEM_ID = :Q", giveC1Back,
         "ERRNOPERMISSIONS"},
        {"C1 denied to NAIR, who makes it a test of a control", "NAIR", denyC1,
         "execute procedure ADD_AD_CA_CONTROL_TESTS(:ACTION, :C1, :A)", giveC1Back, "ERRNOPERMISSIONS"},
        {"HARLOW no longer the partner, who signs B21 as partner", "HARLOW",
         "update AUDIT_AUDITS set AUDIT_PARTNER = :OKAFOR where AUDIT_ID = :A",
         "update VIEW_USER_AD_AUDIT_STEP_ITEMS set CHECKED_BY_PARTNER = 1 where AUDIT_ID = :A and ITEM_ID = :B21",
         "update AUDIT_AUDITS set AUDIT_PARTNER = :HARLOW where AUDIT_ID = :A", "ERRNOPERMISSIONS"},
        {"HARLOW no longer a controller, who denies C1 to NAIR", "HARLOW",
         "execute procedure SET_ACL_STEP(:ROOT, :A, :HARLOW, 3, 1, 1)", denyC1,
         "execute procedure SET_ACL_STEP(:ROOT, :A, :HARLOW, 4, 1, 1)", "ERRNOTALOWEDTOSETACLS"},
        {"OKAFOR no longer the team leader, who hides C1", "OKAFOR",
         "update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :HARLOW where AUDIT_ID = :A",
         "update TM_AUDIT_STEP_ITEMS set ITEM_VISIBLE = 0 where AUDIT_ID = :A and ITEM_ID = :C1",
         "update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :ADMIN where AUDIT_ID = :A", "ERRNOPERMISSIONS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only this case needs OKAFOR as team leader, and its undo hands the role to ADMIN again.
        // It is set before the snapshot opens, so that he holds the role there and loses it
        // afterwards.
        if (QString(c.login) == "OKAFOR")
            db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :OKAFOR where AUDIT_ID = :A", params);
        EXPECT_THAT(actAfterChange(c.login, "select count(*) from VIEW_USER_AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A",
                                   c.change, c.act, params),
                    HasSubstr(c.refusal));
        // Runs before the comparison, because denying C1 lowers the access level that the
        // comparison reads. HARLOW's attempt to deny C1 would still be found: the undo of that
        // case restores only his own access.
        db.execute(c.undo, params);
        EXPECT_EQ(db.scalar(stored, params).toString(), before);
    }
}

// A controller's comment and a controller's change of a question that another completed, a notice of a finding to the
// client, a subscription to its discussion, a message about the paper, an element's folder and a link of a returned
// copy, each after the paper was denied or lowered to reading or below a controller's since.
// A folder that exists already is handed out under a lock of its row, which one who may not write the paper does not
// take; a returned link that the member may not make is skipped, as a transfer skips what it may not write.
TEST_F(RightsTakenAwayOnServer, APaperDeniedOrLoweredSinceTakesNoCommentNoticeSubscriptionFolderOrLink)
{
    Params params = on();
    params.set("C1", paper(engagement, "C1"));
    // A2 is the paper that carries the finding; the cases about notices, subscriptions and
    // messages lower NAIR's access to it.
    params.set("A2", letter);
    params.set("Q", questionsOf(engagement, "C1").front());
    params.set("R", db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R1', 'Stock miscounted', null, "
                              "3, 4, 0, 0, 0, 0, null, 0, 1, 0, null, null)",
                              params));
    params.set("ACTION", db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Reconciliation')", params));
    params.set("F", db.scalar("select ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and "
                              "ITEM_ID = :A2",
                              params));
    // The notification takes its findings as XML. With a finding whose id is 12 this gives one
    // finding element with ID="12" inside findings.
    params.set("L", "<findings><finding ID=\"" + params["F"].toString() + "\"/></findings>");
    // The person is added under the engagement's own client, by selecting its CONTRACTOR_ID, and
    // is then set on the finding as its area manager.
    const qint64 areaManager =
        db.scalar("insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME) select CONTRACTOR_ID, "
                  "'Area Manager' from AUDIT_AUDITS where AUDIT_ID = :A returning EMPLOYEE_ID",
                  params)
            .toInt64();
    params.set("M", areaManager);
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set AREA_MANAGER_ID = :M where ASCERTAINMENT_ID = :F", params);
    // What the writes below could change or make.
    const QString stored =
        "select (select count(*) from AD_DOCUMENT_CONTROLLER_COMMENTS C where C.AUDIT_ID = :A) || '|' || "
        "(select count(*) from CORE_EVENT_BUS B where B.EVENT_TYPE = 'SpecificEngagementFindingsNotify') || '|' || "
        "(select count(*) from DISCUSSION_SUBSCRIPTIONS S where S.THREAD_ID = F.DISCUSSION_THREAD_ID) || '|' || "
        "(select count(*) from AD_ATTACHMENT_FOLDERS) || '|' || "
        "(select count(*) from AD_RISK_SUBSTANTIVE_PROCEDURES P where P.AUDIT_ID = :A) || '|' || "
        "(select count(*) from AD_CA_CONTROL_TESTS T where T.AUDIT_ID = :A) || '|' || "
        "(select cast(coalesce(Q.ITEM_NOTE, '') as varchar(100)) || coalesce(Q.CHECKED, 0) from AD_IT_CHECKLIST_ITEMS Q "
        "where Q.AUDIT_ID = :A and Q.ITEM_ID = :Q) || '|' || "
        "(select count(*) from AD_AUDIT_STEP_ITEMS_MESSAGES M where M.AUDIT_ID = :A) "
        "from AD_DOCUMENT_ASCERTAINMENTS F where F.ASCERTAINMENT_ID = :F";
    // Eight values in one string, seven of them counts. The other joins a question's note and its
    // check: with neither it reads "0", a note 'Seen' would make it "Seen0", and a check "1".
    const QString before = db.scalar(stored, params).toString();
    // Builds the statement that sets NAIR's access to a paper, named by its parameter. In these
    // cases 1 denies, 2 leaves reading, 3 is below a controller and 4 is a controller; the flag
    // after the level is 1 from level 3 upwards. So C1 at 4 gives (:C1, :A, :NAIR, 4, 1, 0) and A2
    // at 2 gives (:A2, :A, :NAIR, 2, 0, 0).
    const auto access = [](const char* paper, int level) {
        return QString("execute procedure SET_ACL_STEP_ITEM(:%1, :A, :NAIR, %2, %3, 0)")
            .arg(paper)
            .arg(level)
            .arg(level >= 3 ? 1 : 0);
    };
    // Marks the question as completed by OKAFOR, so that NAIR would be changing another's work.
    // Two cases run it; matching on the key lets the second update the row. The completion is not
    // among the compared values, so it may stay.
    const QString completed =
        "update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_BY, "
        "COMPLETED_ON) values (:Q, :A, 1, :OKAFOR, current_timestamp) matching (ITEM_ID, AUDIT_ID)";
    const struct
    {
        const char* what;
        // Committed before the snapshot opens, for rights NAIR must hold first: he has to be a
        // controller at level 4 before he can be lowered to 3.
        QStringList arrange;
        QString change, act;
        // The name of the parameter, without its colon, of the paper whose access is put back
        // after the case.
        const char* paper;
        // For the two links of a returned copy this is "no error", as the view skips the row
        // silently; there only the comparison of the stored values shows that nothing was linked.
        const char* refusal;
    } cases[] = {
        {"NAIR no longer C1's controller, who writes its controller's comment",
         {access("C1", 4)},
         access("C1", 3),
         "insert into VIEW_DOC_CONTROLLER_COMMENTS (ITEM_ID, AUDIT_ID, CONTROLLER_COMMENT) values (:C1, :A, 'Seen')",
         "C1",
         "ERRNOPERMISSIONS"},
        {"NAIR only reading A2, who tells the client of its finding",
         {},
         access("A2", 2),
         "execute procedure SEND_FINDING_NOTIFICATION(:L)",
         "A2",
         "ERRNOPERMISSIONS"},
        {"NAIR only reading A2, who subscribes the client's people to its finding",
         {},
         access("A2", 2),
         "execute procedure UPDATE_FINDING_SUBSCRIPTION(:F, 1, 1)",
         "A2",
         "ERRNOPERMISSIONS"},
        {"NAIR denied A2, who follows its finding",
         {},
         access("A2", 1),
         "execute procedure UPDATE_FINDING_SUBSCRIPTION(:F, 1, 0)",
         "A2",
         "ERRNOTATEAMMEMBER"},
        {"NAIR denied A2, who sends the client a message about it",
         {},
         access("A2", 1),
         "select EMAIL_ID from ADD_AUDIT_STEPITEM_MSG_EMAIL_Q('Letter', 'client@example.com', null, null, "
         "'See attached', null, :A, :A2, 'TAuditDataItemFileSend', null)",
         "A2",
         "ERRNOPERMISSIONS"},
        {"NAIR denied C1, who makes its question's folder",
         {},
         access("C1", 1),
         "select FOLDER_ID from GET_FOLDER_ID_CHECKLIST_ITEM(:Q, :A)",
         "C1",
         "ERRNOPERMISSIONS"},
        {"NAIR denied A2, who takes its folder under a lock of its row",
         {},
         access("A2", 1),
         "select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:A2, :A)",
         "A2",
         "ERRNOPERMISSIONS"},
        {"NAIR denied C1, whose return links it to a risk",
         {},
         access("C1", 1),
         "insert into VIEW_USER_AD_RISK_SP_S (RISK_ID, AUDIT_ID, ITEM_ID) values (:R, :A, :C1)",
         "C1",
         "no error"},
        {"NAIR denied C1, whose return makes it a test of a control",
         {},
         access("C1", 1),
         "insert into VIEW_USER_AD_CA_SP_S (ACTION_ID, AUDIT_ID, ITEM_ID) values (:ACTION, :A, :C1)",
         "C1",
         "no error"},
        {"NAIR no longer C1's controller, who notes on a question that OKAFOR completed",
         {access("C1", 4), completed},
         access("C1", 3),
         "update VIEW_USER_AD_IT_CHECKLIST_ITEMS set ITEM_NOTE = 'Seen' where AUDIT_ID = :A and ITEM_ID = :Q",
         "C1",
         "ERRNOPERMISSIONS"},
        {"NAIR no longer C1's controller, who checks a question that OKAFOR completed",
         {access("C1", 4), completed},
         access("C1", 3),
         "update VIEW_USER_AD_IT_CHECKLIST_ITEMS set CHECKED = 1 where AUDIT_ID = :A and ITEM_ID = :Q",
         "C1",
         "ERRNOPERMISSIONS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& statement : c.arrange)
            db.execute(statement, params);
        EXPECT_THAT(actAfterChange("NAIR", "select count(*) from VIEW_USER_AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A",
                                   c.change, c.act, params),
                    HasSubstr(c.refusal));
        // Clears the level set by the case, and also the controller's level from its preparation,
        // so the next case starts from NAIR's ordinary access.
        db.execute(QString("execute procedure SET_ACL_STEP_ITEM(:%1, :A, :NAIR, 0, 1, 0)").arg(c.paper), params);
        EXPECT_EQ(db.scalar(stored, params).toString(), before);
    }
}

// The other parts of the work that a member's access to a section or a paper, or his role, guards: a procedure's
// review, a rule, the copy's sections and papers and their places, the manager's mark and the accounts an import
// creates.
TEST_F(RightsTakenAwayOnServer, AccessToASectionOrARoleLostSinceChangesNoOtherPartOfTheWork)
{
    Params params = on();
    params.set("B11", paper(engagement, "B11"));
    params.set("C1", paper(engagement, "C1"));
    params.set("C", section(engagement, "C"));
    params.set("B", section(engagement, "B"));
    params.set("MEMBER", employeeOf("MEMBER"));
    // The second procedure of B11, so the paper must have at least two.
    params.set("P", proceduresOf(engagement, "B11").at(1));
    // MEMBER joins the team before any snapshot opens; otherwise the cases that deny him C could
    // be refused because he was never on it.
    db.execute("execute procedure UPDATE_AUDIT_TEAMMEMBER(:A, :MEMBER, 1, 1)", params);
    // Denies the section, not the paper. The case that renames C1 relies on this: the paper's own
    // access is untouched, and the denial has to reach it through its section.
    const QString denyC = "execute procedure SET_ACL_STEP(:C, :A, :MEMBER, 1, 0, 1)";
    const QString giveCBack = "execute procedure SET_ACL_STEP(:C, :A, :MEMBER, 0, 1, 1)";
    const QString replaceManager = "update AUDIT_AUDITS set AUDIT_MANAGER = :HARLOW where AUDIT_ID = :A";
    const QString manageAgain = "update AUDIT_AUDITS set AUDIT_MANAGER = :OKAFOR where AUDIT_ID = :A";
    const struct
    {
        const char* what;
        const char* login;
        QString change, act, undo;
    } cases[] = {
        {"B11 denied to HARLOW, a controller, who checks one of its procedures", "HARLOW",
         "execute procedure SET_ACL_STEP_ITEM(:B11, :A, :HARLOW, 1, 0, 0)",
         "update or insert into VIEW_USER_AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, CHECKED) values (:P, :A, 1) "
         "matching (ITEM_ID, AUDIT_ID)",
         "execute procedure SET_ACL_STEP_ITEM(:B11, :A, :HARLOW, 0, 1, 0)"},
        {"C denied to MEMBER, who gives it a rule", "MEMBER", denyC,
         "execute procedure ADD_AS_AUDIT_ACT_OBJECTS(:C, 1, :A, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)", giveCBack},
        {"C denied to MEMBER, who renames it", "MEMBER", denyC,
         "update TM_AUDIT_STEPS set STEP_NAME = 'After' where AUDIT_ID = :A and STEP_ID = :C", giveCBack},
        {"C denied to MEMBER, who renames C1", "MEMBER", denyC,
         "update TM_AUDIT_STEP_ITEMS set ITEM_NAME = 'After' where AUDIT_ID = :A and ITEM_ID = :C1", giveCBack},
        {"C denied to MEMBER, who moves it under B", "MEMBER", denyC,
         "execute procedure UPDATE_AS_STEP_PARENT(:A, :C, :B)", giveCBack},
        {"OKAFOR no longer the manager, who checks B11 as manager", "OKAFOR", replaceManager,
         "update VIEW_USER_AD_AUDIT_STEP_ITEMS set CHECKED_BY_MANAGER = 1 where AUDIT_ID = :A and ITEM_ID = :B11",
         manageAgain},
        {"OKAFOR no longer the manager, whose import creates accounts", "OKAFOR", replaceManager,
         "execute procedure IMPORT_TB_DATA_START(:A, null, 1, 0, 0, 0, 0, 3)", manageAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All the cases expect the same error, so it stands here and not in the table. The refusal
        // is the whole check in this test; the tables are not read afterwards.
        EXPECT_THAT(actAfterChange(c.login, "select count(*) from VIEW_USER_AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A",
                                   c.change, c.act, params),
                    HasSubstr("ERRNOPERMISSIONS"));
        // Needed between cases because several share a login: OKAFOR must be manager again before
        // his second case, and MEMBER must have C back before his next.
        db.execute(c.undo, params);
    }
}

// An offline return writes the plan through views that skip what its member may no longer change: the plan of an
// engagement he no longer manages, or one completed since his transaction began, is left as it stands.
TEST_F(RightsTakenAwayOnServer, AReturnLeavesThePlanOfAnEngagementNoLongerItsMembersToChange)
{
    const struct
    {
        QString change;
        // How many plans must be stored afterwards. The first case changes nothing and expects 1,
        // which shows that the view does write for a manager; without it, the zeros could come
        // from a view that never stores anything.
        int stored;
    } cases[] = {{"", 1},
                 {"update AUDIT_AUDITS set AUDIT_MANAGER = :HARLOW where AUDIT_ID = :A", 0},
                 {"update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.toStdString());
        Connection connection(db.options("OKAFOR"));
        Transaction work(connection, {.snapshot = true});
        work.scalar(SqlText::dynamic("select count(*) from VIEW_USER_AD_AUDIT_PLAN_S where AUDIT_ID = :A"), on());
        // The first case has no statement to run.
        if (!c.change.isEmpty())
            db.execute(c.change, on());
        // Run without catching errors, unlike in actAfterChange: the view must skip the row
        // silently, and an exception here fails the test.
        work.execute(SqlText::dynamic("update or insert into VIEW_USER_AD_AUDIT_PLAN_S (AUDIT_ID, PLAN_CREATED) "
                                      "values (:A, 1) matching (AUDIT_ID)"),
                     on());
        // Has to come before the count, which is made on another connection and sees only what is
        // committed.
        work.commit();
        EXPECT_EQ(
            db.scalar("select count(*) from AD_AUDIT_PLAN where AUDIT_ID = :A and PLAN_CREATED = 1", on()).toInt(),
            c.stored);
        // Restores the manager and reopens the engagement in one statement, whichever of the two
        // the case changed.
        db.execute("update AUDIT_AUDITS set AUDIT_MANAGER = :OKAFOR, AUDIT_FINISHED = null where AUDIT_ID = :A", on());
        // Removes the plan that the first case stores, which would otherwise be counted in the
        // cases that expect 0.
        db.execute("delete from AD_AUDIT_PLAN where AUDIT_ID = :A", on());
    }
}

// The task's and the mail account's own rights: its assignee, and the account's being public.
TEST_F(RightsTakenAwayOnServer, ATaskReassignedOrAnAccountMadePrivateSinceIsNeitherLinkedNorSentThrough)
{
    Params params = on();
    params.set("A2", letter);
    // HARLOW is the creator, so being the assignee is NAIR's only tie to the task, and reassigning
    // it removes that.
    params.set("T", db.scalar("insert into PM_TASKS (TASK_TITLE, CREATOR_ID, ASSIGNEE_ID) values ('Count stock', "
                              ":HARLOW, :NAIR) returning TASK_ID",
                              params));
    // The account belongs to HARLOW and is public, so NAIR can use it only as long as it stays
    // public.
    params.set("ACCOUNT", db.scalar("insert into MESSAGE_ACCOUNTS (ACCOUNT_ID, EMPLOYEE_ID, ACCOUNT_NAME, "
                                    "ACCOUNT_IS_PUBLIC) values (NEXT_KEY('GEN_MESSAGE_ACCOUNTS_ID', 1), :HARLOW, "
                                    "'Office', 1) returning ACCOUNT_ID",
                                    params));
    // Counts links of the task and messages queued or sent by NAIR. RDB$DATABASE is Firebird's
    // system table with a single row, which makes the query return exactly one string.
    const QString stored = "select (select count(*) from PM_TASK_LINK_AUDIT_STEPITEM L where L.TASK_ID = :T) || '|' || "
                           "(select count(*) from MESSAGE_EMAIL_QUEUE Q where Q.EMPLOYEE_ID = :NAIR) || '|' || "
                           "(select count(*) from MESSAGE_EMAIL_SENT S where S.EMPLOYEE_ID = :NAIR) from RDB$DATABASE";
    const QString reassigned = "update PM_TASKS set ASSIGNEE_ID = :OKAFOR where TASK_ID = :T";
    const QString madePrivate = "update MESSAGE_ACCOUNTS set ACCOUNT_IS_PUBLIC = 0 where ACCOUNT_ID = :ACCOUNT";
    const Case cases[] = {
        {"NAIR no longer assigned the task, who links it to a paper", reassigned,
         "execute procedure LINK_PM_TASK_TO_AUDIT_ITEM(:T, :B12, :A)", "ERRNOTATEAMLEADER"},
        {"the account made private, through which NAIR queues a message", madePrivate,
         "insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (ACCOUNT_ID, EMAIL_SUBJECT, EMAIL_TO) "
         "values (:ACCOUNT, 'Report', 'client@example.com')",
         "ERRNOPERMISSIONS"},
        {"the account made private, through which NAIR queues a message about a paper", madePrivate,
         "select EMAIL_ID from ADD_AUDIT_STEPITEM_MSG_EMAIL_Q('Letter', 'client@example.com', null, null, "
         "'See attached', null, :A, :A2, 'TAuditDataItemFileSend', :ACCOUNT)",
         "ERRNOPERMISSIONS"},
        {"the account made private, through which NAIR logs a message sent", madePrivate,
         "select SENT_EMAIL_ID from ADD_MESSAGE_EMAIL_SENT(null, 'Report', 'client@example.com', null, null, "
         "'Body', :ACCOUNT, 0)",
         "ERRNOPERMISSIONS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rights are set at the start of each case instead of being restored at its end, so a
        // case does not depend on what the one before it left.
        db.execute("update PM_TASKS set ASSIGNEE_ID = :NAIR where TASK_ID = :T", params);
        db.execute("update MESSAGE_ACCOUNTS set ACCOUNT_IS_PUBLIC = 1 where ACCOUNT_ID = :ACCOUNT", params);
        EXPECT_THAT(actAfterChange("NAIR", "select count(*) from VIEW_USER_MESSAGE_ACCOUNTS", c.change, c.act, params),
                    HasSubstr(c.refusal));
        EXPECT_EQ(db.scalar(stored, params).toString(), "0|0|0");
    }
}

// A task is deleted and its timeline written only by who created it or does it, as that stands now: its former
// assignee, whose transaction began before it was given to another, deletes it neither through the procedure nor
// through his task list, and adds no activity to it, nor a reminder with its event; nor does its assignee delete it
// from the plan of an engagement completed since.
TEST_F(RightsTakenAwayOnServer,
       ATaskReassignedSinceIsNotDeletedNorWorkedOnByItsFormerAssigneeNorOneInAPlanCompletedSince)
{
    Params params = on();
    // Gives NAIR the general permission for tasks, so that a refusal below comes from the state of
    // the task or of its engagement and not from a missing permission.
    db.execute(permission("PMTasks", "NAIR", "W"), params);
    // OKAFOR creates the task, since a creator could delete it even after it was given to another.
    params.set("T", db.scalar("insert into PM_TASKS (TASK_TITLE, CREATOR_ID, ASSIGNEE_ID) values ('Count stock', "
                              ":OKAFOR, :NAIR) returning TASK_ID",
                              params));
    const QString reassigned = "update PM_TASKS set ASSIGNEE_ID = :OKAFOR where TASK_ID = :T";
    const QString completed = "update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A";
    const QString byProcedure = "execute procedure DELETE_PM_TASKS(:T)";
    const QString byList = "delete from VIEW_USER_TASKS where TASK_ID = :T";
    // The cases with a completed engagement stand last on purpose: they put the task in the plan,
    // and it is not taken out again. NAIR stays the assignee in them, so only the completion can
    // stop him.
    const Case cases[] = {
        {"reassigned, deleted through the procedure", reassigned, byProcedure, "ERRPMTASKSCANNOTCHANGEPERSTASK"},
        {"reassigned, deleted from the task list", reassigned, byList, "ERRPMTASKSCANNOTCHANGEPERSTASK"},
        {"reassigned, a note in its timeline", reassigned,
         "insert into VIEW_PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, ACTIVITY_NOTE) values (:T, 'NOTE', 'After')",
         "ERRNOPERMISSIONS"},
        {"reassigned, a reminder in its timeline", reassigned,
         "insert into VIEW_PM_TASK_ACT_REMINDER (TASK_ID, ACTIVITY_NOTE, REMIND_DATE) values (:T, 'After', "
         "'2026-03-03')",
         "ERRNOPERMISSIONS"},
        {"in the plan, the engagement completed, through the procedure", completed, byProcedure, "ERRAUDITISCOMPLETED"},
        {"in the plan, the engagement completed, from the task list", completed, byList, "ERRAUDITISCOMPLETED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.execute("update PM_TASKS set ASSIGNEE_ID = :NAIR where TASK_ID = :T", params);
        // Reopens the engagement first, so that the completion is committed only after NAIR's
        // snapshot has begun.
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", params);
        // Compares the text of the statement to find the cases that need the task in the plan. The
        // row is written while the engagement is open, and matching on its key lets the second
        // such case repeat it.
        if (c.change == completed)
            db.execute("update or insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 1) "
                       "matching (TASK_ID, AUDIT_ID)",
                       params);
        EXPECT_THAT(
            actAfterChange("NAIR", "select count(*) from VIEW_USER_TASKS where TASK_ID = :T", c.change, c.act, params),
            HasSubstr(c.refusal));
        // Expects "1|0|0": the task is still there, its timeline has no entry, and no system event
        // exists, so a reminder refused halfway would not go unnoticed.
        EXPECT_EQ(db.scalar("select (select count(*) from PM_TASKS where TASK_ID = :T) || '|' || "
                            "(select count(*) from PM_TASK_ACTIVITY where TASK_ID = :T) || '|' || "
                            "(select count(*) from PM_EVENTS where IS_SYSTEM = 1) from RDB$DATABASE",
                            params)
                      .toString(),
                  "1|0|0");
    }
}

} // namespace
} // namespace quenley::test
