#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

namespace quenley::test {
namespace {

/// The rows that one statement reads of each table, as the server counts them.
using Reads = std::map<QString, qint64>;

/// An operation on a whole engagement, run by a login and taken back again.
struct Operation
{
    QString login; ///< Empty for the database's administrator.
    QString name;
    QString sql;
};

/// What the operations on one engagement read must not grow with the firm: an operation reads its engagement's rows
/// by the engagement's keys, and nothing of the other engagements. The same operations run on the same engagement
/// before and after the firm holds copies of it, each copy with all its work; a table that is read by a natural scan,
/// or through an index that does not lead with the engagement, is read more afterwards.
class EngagementReads : public RightsSweepOnServer
{
protected:
    /// Runs the operation in a transaction that is rolled back, and gives what it read of each table.
    Reads readsOf(const Operation& operation)
    {
        Connection connection(operation.login.isEmpty() ? db.options() : db.options(operation.login));
        Transaction work(connection);
        for (const Query& row : work.query(SqlText::dynamic(operation.sql), {{"A", engagement}, {"M", method}}))
            (void)row;
        Reads reads;
        for (const Query& row : work.query(
                 SqlText::dynamic("select trim(T.MON$TABLE_NAME), R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS "
                                  "from MON$TRANSACTIONS X "
                                  "join MON$TABLE_STATS T on T.MON$STAT_ID = X.MON$STAT_ID "
                                  "join MON$RECORD_STATS R on R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
                                  "where X.MON$TRANSACTION_ID = current_transaction")))
            if (const QString table = row[0].toString(); !table.startsWith("RDB$") && !table.startsWith("MON$"))
                reads[table] = row[1].toInt64();
        work.rollback();
        return reads;
    }

    /// The report views that list an engagement's rows.
    QStringList reportViews()
    {
        return db.rows("select trim(R.RDB$RELATION_NAME) from RDB$RELATIONS R "
                       "where R.RDB$VIEW_BLR is not null and R.RDB$RELATION_NAME starting with 'VIEW_REP_' "
                       "and exists (select 1 from RDB$RELATION_FIELDS F "
                       "where F.RDB$RELATION_NAME = R.RDB$RELATION_NAME and F.RDB$FIELD_NAME = 'AUDIT_ID') order by 1");
    }

    /// Gives every paper of the engagement a rule that makes it active on tested work on a line of the statement of
    /// financial position. Each copy of the engagement brings its rules along.
    void addRules()
    {
        db.execute("insert into AS_AUDIT_ACTIVATOR_OBJECTS (AUDIT_ID, OBJECT_ID, OBJECT_TYPE, ACTIVATED_ON_TEST) "
                   "select AUDIT_ID, ITEM_ID, 2, 1 from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A",
                   {{"A", engagement}});
        db.execute("insert into AS_AUDIT_ACTIVATOR_SFPITEMS (AUDIT_ID, OBJECT_ID, OBJECT_TYPE, ITEM_ID, IS_MATERIAL) "
                   "select P.AUDIT_ID, P.ITEM_ID, 2, L.ITEM_ID, 1 from AS_AUDIT_STEP_ITEMS P "
                   "join AS_AUDIT_ACCOUNT_ITEMS L on L.AUDIT_ID = P.AUDIT_ID "
                   "where P.AUDIT_ID = :A and L.ITEM_ID = (select min(ITEM_ID) from AS_AUDIT_ACCOUNT_ITEMS "
                   "where AUDIT_ID = :A)",
                   {{"A", engagement}});
    }

    /// Adds copies of the engagement, each with its team, papers, answers, files and access rows.
    void growFirm(int copies)
    {
        for (int copy = 0; copy < copies; ++copy)
            db.execute("execute procedure COPY_AUDIT(:A, null, null, 'ATTACHMENTS;ACCCHART;')", {{"A", engagement}});
    }
};

TEST_F(EngagementReads, NoOperationOnAnEngagementReadsMoreWhenTheFirmHoldsMore)
{
    std::vector<Operation> operations{
        {"", "copying", "execute procedure COPY_AUDIT(:A, null, null, 'ATTACHMENTS;ACCCHART;')"},
        {"NAIR", "copying as a member", "execute procedure COPY_AUDIT(:A)"},
        {"", "completing with the following engagement",
         "execute procedure COMPLETE_AUDIT(:A, 1, 1, 1, 1, 1, 1, null, 'ATTACHMENTS;')"},
        {"NAIR", "completing as a member", "execute procedure COMPLETE_AUDIT(:A, 0, 0, 1)"},
        {"", "deleting", "execute procedure DELETE_AUDIT(:A)"},
        {"OKAFOR", "deleting as its manager", "execute procedure DELETE_AUDIT(:A)"},
        // She is refused the work that others signed off in it; what the refusal reads must not grow either.
        {"NAIR", "deleting as a member",
         "execute block (A bigint = :A) as begin execute procedure DELETE_AUDIT(:A); "
         "when exception ERRNOPERMISSIONS do begin end end"},
        {"", "activating its papers", "execute procedure UPDATE_AUDIT_ITEMS_ACTIVATION(:A)"},
        {"", "giving the team its levels", "execute procedure UPDATE_AUDIT_TEAM(:A)"},
        {"", "creating one on the same methodology",
         "execute block (M bigint = :M, A bigint = :A) as declare NEW_ID bigint; begin "
         "insert into AUDIT_AUDITS (AUDIT_NAME, AUDIT_STEP_ID, AUDIT_TEAM_LEADER) "
         "select 'New', AUDIT_STEP_ID, AUDIT_TEAM_LEADER from AUDIT_AUDITS where AUDIT_ID = :A returning AUDIT_ID "
         "into :NEW_ID; insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) select :NEW_ID, EMPLOYEE_ID from AUDIT_TEAMS "
         "where AUDIT_ID = :A and EMPLOYEE_ID is distinct from (select AUDIT_TEAM_LEADER from AUDIT_AUDITS "
         "where AUDIT_ID = :NEW_ID); execute procedure COPY_METHOD(:M, :NEW_ID); "
         "execute procedure UPDATE_AUDIT_TEAM(:NEW_ID); end"},
        {"READER", "searching papers", "select * from SEARCH_DOCUMENTS(:A, 'cash', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"},
        {"READER", "searching questions", "select * from SEARCH_CHECKLISTS(:A, 'cash', 1, 1, 1, 1)"},
        {"READER", "searching procedures", "select * from SEARCH_PROGRAMS(:A, 'cash', 1, 1, 1, 1)"},
        {"READER", "listing files", "select FILE_ID from VIEW_AD_ATTACHED_FILES where AUDIT_ID = :A"},
    };
    for (const QString& view : reportViews())
        operations.push_back({"", "reporting " + view, "select * from " + view + " where AUDIT_ID = :A"});

    addRules();
    std::vector<Reads> before;
    for (const Operation& operation : operations)
        before.push_back(readsOf(operation));
    ASSERT_GT(before.front()["AS_ACL_STEP_ITEMS"], 0) << "the server counts what a statement reads";
    ASSERT_GT(before.front()["AS_AUDIT_ACTIVATOR_SFPITEMS"], 0) << "the engagement's papers have their rules";
    growFirm(3);
    for (size_t i = 0; i < operations.size(); ++i) {
        SCOPED_TRACE(operations[i].name.toStdString());
        const Reads after = readsOf(operations[i]);
        for (const auto& [table, count] : after)
            EXPECT_LE(count, before[i].contains(table) ? before[i].at(table) : 0) << table.toStdString();
    }
}

/// Search applies the rights rule to the whole engagement at once; it finds, for each member, just what asking for the
/// member's level of each paper in turn gives.
TEST_F(EngagementReads, SearchFindsWhatTheLevelOfEachPaperAllows)
{
    const QString readable = "(select ACTUAL_ACCESS_LEVEL from GET_USER_ACL_STEP_ITEM(P.ITEM_ID, P.AUDIT_ID)) > 1";
    const QString lines =
        "select Q.ITEM_ID from %1 Q join TM_AUDIT_STEP_ITEMS P on P.ITEM_ID = Q.STEPITEM_ID "
        "and P.AUDIT_ID = Q.AUDIT_ID where Q.AUDIT_ID = :A and Q.ITEM_ACTIVE = 1 and P.ITEM_ACTIVE = 1 "
        "and Q.ITEM_NAME containing '' and " +
        readable;
    const std::vector<std::pair<QString, QString>> searches{
        {"select ITEM_ID from SEARCH_DOCUMENTS(:A, '', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
         "select P.ITEM_ID from TM_AUDIT_STEP_ITEMS P where P.AUDIT_ID = :A and P.ITEM_ACTIVE = 1 and " + readable},
        {"select ITEM_ID from SEARCH_CHECKLISTS(:A, '', 0, 1, 0, 0)", lines.arg("TM_IT_CHECKLIST_ITEMS")},
        {"select ITEM_ID from SEARCH_PROGRAMS(:A, '', 0, 1, 0, 0)", lines.arg("TM_IT_PROGRAM_ITEMS")},
    };
    std::map<QString, QStringList> found;
    for (const QString login : {"READER", "DENIED", "NAIR", "MEMBER"})
        for (const auto& [search, oneByOne] : searches) {
            SCOPED_TRACE((login + ": " + search).toStdString());
            QStringList rows = rowsAs(login, search, {{"A", engagement}});
            QStringList expected = rowsAs(login, oneByOne, {{"A", engagement}});
            rows.sort();
            expected.sort();
            EXPECT_EQ(rows, expected);
            found[login] += rows;
        }
    EXPECT_FALSE(found["READER"].isEmpty());
    EXPECT_TRUE(found["DENIED"].isEmpty()) << "he is denied the whole engagement";
    EXPECT_EQ(found["NAIR"], found["READER"]) << "both may read every paper";
    EXPECT_FALSE(found["MEMBER"].isEmpty());
    EXPECT_LT(found["MEMBER"].size(), found["READER"].size()) << "section A is denied to him";
}

// A package of engagements carries the logins of their teams, which its copy needs to know whose each is; who may take
// engagements offline reads those of the teams he is on and no other, and a login of the firm's that is on no team
// of his is not listed.
TEST_F(RightsSweepOnServer, TheLoginsOfATeamAreReadOnlyByOneOfItWhoMayTakeItOffline)
{
    const char* const logins =
        "select distinct EMPLOYEE_ACCOUNT from VIEW_USER_AUDIT_TEAM_ACCOUNTS where ACCOUNT_TYPE = 0 order by 1";
    EXPECT_THAT(runAs("READER", logins), testing::HasSubstr("no permission for SELECT access"));
    for (const char* login : {"READER", "OUTSIDER"}) {
        const Value employee = employeeOf(login);
        db.execute("execute procedure ACL_UPDATE_ACL_USERS('OfflineData', :E, 'R')", {{"E", employee}});
        db.execute("execute procedure ACL_UPDATE_USER(:E)", {{"E", employee}});
    }
    const QStringList team = db.rows("select distinct trim(A.EMPLOYEE_ACCOUNT) from EMPLOYEE_ACCOUNTS A "
                                     "join AUDIT_TEAMS T on T.EMPLOYEE_ID = A.EMPLOYEE_ID "
                                     "where T.AUDIT_ID = :A and A.ACCOUNT_TYPE = 0 order by 1",
                                     {{"A", engagement}});
    EXPECT_TRUE(team.contains("NAIR") && !team.contains("OUTSIDER") && !team.contains("TASKER"));
    EXPECT_EQ(rowsAs("READER", logins), team);
    EXPECT_EQ(rowsAs("OUTSIDER", logins), QStringList{});
}

// A working paper mailed to the client is a paper's contents, which show only to one who may read the paper: the
// client's messages show such a message to every reader of clients, but its attachments only to a member who may read
// the paper. Another message's attachment, such as a timesheet, shows to all of them. Every reader of clients read
// them.
TEST_F(RightsSweepOnServer, AWorkingPaperMailedToTheClientShowsAmongItsMessagesOnlyToWhoMayReadThePaper)
{
    const Value client = db.scalar("select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
    const auto sent = [&](const char* subject, const char* attachment) {
        const Value id = db.scalar("insert into MESSAGE_EMAIL_SENT (EMAIL_ID, EMPLOYEE_ID, EMAIL_SUBJECT, EMAIL_TO) "
                                   "values (NEXT_KEY('GEN_MESSAGE_EMAIL_ID', 1), :E, :S, 'finance@calder.example') "
                                   "returning EMAIL_ID",
                                   {{"E", employeeOf("NAIR")}, {"S", subject}});
        db.execute("insert into CRM_CONTRACTORS_MESSAGES (EMAIL_ID, CONTRACTOR_ID) values (:M, :C)",
                   {{"M", id}, {"C", client}});
        db.execute("insert into MESSAGE_EMAIL_ATTACHMENTS (ATTACHMENT_ID, EMAIL_ID, ATTACHMENT_NAME) "
                   "values (NEXT_KEY('GEN_MESSAGE_EMAIL_ATTACHMENTS_I', 1), :M, :N)",
                   {{"M", id}, {"N", attachment}});
        return id;
    };
    const Value letter = sent("The engagement letter", "A2.pdf");
    db.execute("insert into AD_AUDIT_STEP_ITEMS_MESSAGES (EMAIL_ID, AUDIT_ID, ITEM_ID) values (:M, :A, :I)",
               {{"M", letter}, {"A", engagement}, {"I", paper(engagement, "A2")}});
    sent("Your timesheet", "Timesheet.pdf");
    for (const char* login : {"READER", "MEMBER", "DENIED", "OUTSIDER"}) {
        const Value employee = employeeOf(login);
        db.execute("execute procedure ACL_UPDATE_ACL_USERS('Contractors', :E, 'R')", {{"E", employee}});
        db.execute("execute procedure ACL_UPDATE_USER(:E)", {{"E", employee}});
    }
    const Params on{{"C", client}};
    const QStringList both{"The engagement letter|1", "Your timesheet|1"};
    const QStringList letterBare{"The engagement letter|0", "Your timesheet|1"};
    const struct
    {
        const char* login;
        QStringList messages, attachments;
    } logins[] = {
        {"READER", both, {"A2.pdf", "Timesheet.pdf"}}, // reads the whole engagement
        {"MEMBER", letterBare, {"Timesheet.pdf"}},     // denied section A
        {"DENIED", letterBare, {"Timesheet.pdf"}},     // denied the whole engagement
        {"OUTSIDER", letterBare, {"Timesheet.pdf"}},   // on no team
    };
    for (const auto& [login, messages, attachments] : logins) {
        EXPECT_EQ(rowsAs(login,
                         "select EMAIL_SUBJECT, HAS_ATTACHMENTS from VIEW_CRM_CONTRACTOR_EMAIL_MSG "
                         "where CONTRACTOR_ID = :C and EMAIL_REPLY = 0 order by 1",
                         on),
                  messages)
            << login;
        EXPECT_EQ(rowsAs(login,
                         "select ATTACHMENT_NAME from VIEW_CRM_CONTRACTOR_EMAIL_ATT where CONTRACTOR_ID = :C "
                         "order by 1",
                         on),
                  attachments)
            << login;
    }
}

} // namespace
} // namespace quenley::test
