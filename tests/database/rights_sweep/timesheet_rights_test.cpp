/*
 * Writes time records, invoices and client merges under the employees' logins and checks what the
 * server accepts, refuses and leaves stored. The helpers build on each other: record() inserts
 * through the view, lastRecord() fetches the key of that insert, and invoice() bills such keys. An
 * outcome is "no error" or a text that holds the error's name. The stored state is read back
 * through db, which reaches the tables themselves, so that a refused write is also seen to have
 * left nothing behind.
 */
#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Time that NAIR and READER record on Calder Mills under their own logins, both keeping timesheets; HARLOW also
/// invoices.
class TimesheetRightsOnServer : public RightsSweepOnServer
{
protected:
    TimesheetRightsOnServer()
    {
        for (const QString login : {"NAIR", "READER", "HARLOW"})
            grant(login, "Timesheet", "W");
        // Only HARLOW gets this permission; NAIR's attempt to invoice is expected to fail for lack
        // of it.
        grant("HARLOW", "TimesheetInvoicing", "W");
        // The client is taken from the engagement, so a record linked to the engagement carries
        // that engagement's own client.
        client = db.scalar("select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}}).toInt64();
        activity = db.scalar("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME, ACTIVITY_MIN_QTY, "
                             "ACTIVITY_ROUND_QTY_TO) values ('AUD', 'Audit work', 30, 15) returning ACTIVITY_ID")
                       .toInt64();
    }

    // Permissions are kept by employee, so the login is turned into its employee first.
    // ACL_UPDATE_USER runs second, once the new level is stored, and both calls go through db
    // rather than under the login that receives the permission.
    void grant(const QString& login, const QString& code, const char* level)
    {
        const qint64 employee = employeeOf(login);
        db.execute("execute procedure ACL_UPDATE_ACL_USERS(:C, :E, :L)", {{"C", code}, {"E", employee}, {"L", level}});
        db.execute("execute procedure ACL_UPDATE_USER(:E)", {{"E", employee}});
    }

    /// A record of `minutes` on `day` as `login`, linked to `audit` when it is given; the outcome.
    std::string record(const QString& login, int minutes, const QDate& day = {2025, 3, 3}, qint64 audit = 0)
    {
        // The insert names neither a record key nor an employee: the server has to supply both. An
        // `audit` of 0 stands for no engagement and is passed as null.
        return runAs(login,
                     "insert into VIEW_TIMESHEET_ENG_USER_RECS (RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, "
                     "ACTIVITY_ID, AUDIT_ID) values (:D, :M, :C, :T, :A)",
                     {{"D", day}, {"M", minutes}, {"C", client}, {"T", activity}, {"A", Value::idOrNull(audit)}});
    }

    // Gives the newest record only while keys grow and nothing else was inserted since, so call it
    // directly after a record() that is known to have succeeded; after a refused one it would give
    // an older record's key.
    qint64 lastRecord() { return db.scalar("select max(RECORD_ID) from TIMESHEET_WORKRECORDS").toInt64(); }

    /// Invoices `records` in one run as `login` with invoice `number`; the outcome.
    std::string invoice(const QString& login, const std::vector<qint64>& records, const QString& number = "1024")
    {
        // The procedure has no parameter for the records and finds them in GTT_ID, so filling that
        // table and calling the procedure belong to one block. A run of two records becomes two
        // inserts followed by one select.
        QString block = "execute block as declare R bigint; begin ";
        for (const qint64 id : records)
            block += QString("insert into GTT_ID (ID, OBJECT) values (%1, 'TIMESHEET_INVOICE'); ").arg(id);
        // A row that the procedure returns is a record it refused. The block turns the first such
        // row into an exception, which undoes the whole run and brings the record's key into the
        // outcome; with no row returned the block ends normally and the invoices stay.
        block += QString("for select RECORD_ID from TIMESHEET_INVOICE_RECORDS('%1', '2025-03-31', 'March', null) "
                         "into :R do exception ERRNODATA 'refused ' || R; end")
                     .arg(number);
        return runAs(login, block);
    }

    // Both are -1 until the constructor has read or inserted the real rows.
    qint64 client = -1, activity = -1;
};

TEST_F(TimesheetRightsOnServer, EachEmployeeReachesOnlyHisOwnRecordsAndTheServerStampsAndKeysThem)
{
    ASSERT_EQ(record("NAIR", 90), "no error");
    const qint64 own = lastRecord();
    // record() passed no employee, so the account found here can only come from what the server
    // stored for the login.
    EXPECT_EQ(db.scalar("select A.EMPLOYEE_ACCOUNT from TIMESHEET_WORKRECORDS R join EMPLOYEE_ACCOUNTS A "
                        "on A.EMPLOYEE_ID = R.EMPLOYEE_ID where R.RECORD_ID = :R",
                        {{"R", own}}),
              "NAIR");
    EXPECT_EQ(scalarAs("NAIR", "select count(*) from VIEW_TIMESHEET_USER_RECORDS"), "1");
    EXPECT_EQ(scalarAs("READER", "select count(*) from VIEW_TIMESHEET_ENG_USER_RECS"), "0");

    // READER's writes miss NAIR's record, through the view and through the procedures; a key of his choice is refused.
    const Params at{{"R", own}};
    // The view holds no such row for READER, so the update matches nothing and succeeds without
    // effect. The procedures below raise ERRROWGONE instead, and the check of the stored 90
    // minutes at the end covers both.
    EXPECT_EQ(runAs("READER", "update VIEW_TIMESHEET_ENG_USER_RECS set DURATION_TIME = 5 where RECORD_ID = :R", at),
              "no error");
    // Her record is gone to him, as a key that no record has, to the timesheet's, the engagement's and the paper's
    // writes alike.
    for (const char* write :
         {"execute procedure TIMESHEET_UPDATE_RECORD(:R, current_date, null, null, 5, :C, :T, 'Mine now', null)",
          "execute procedure TIMESHEET_UPDATE_AD_AUDIT_REC(:R, :A, current_date, null, null, 5, :C, :T, 'Mine now', "
          "null)",
          "execute procedure TIMESHEET_UPDATE_AD_ITEM_REC(:R, :I, :A, current_date, null, null, 5, :C, :T, 'Mine now', "
          "null)",
          "execute procedure TIMESHEET_DELETE_RECORD(:R)"}) {
        // The second key belongs to no record. The same error for both keys keeps READER from
        // learning whether a key is in use by a colleague.
        for (const qint64 key : {own, qint64(1999999999)})
            EXPECT_THAT(
                runAs("READER", write,
                      {{"R", key}, {"C", client}, {"T", activity}, {"A", engagement}, {"I", paper(engagement, "B11")}}),
                HasSubstr("ERRROWGONE"))
                << write << " of " << key;
    }
    // The values are otherwise those of an ordinary insert; what is refused is the RECORD_ID that
    // the caller chose, here 1000 past the last one.
    EXPECT_THAT(runAs("READER",
                      "insert into VIEW_TIMESHEET_ENG_USER_RECS (RECORD_ID, RECORD_DATE, DURATION_TIME, "
                      "CONTRACTOR_ID, ACTIVITY_ID) values (:R, current_date, 5, :C, :T)",
                      {{"R", own + 1000}, {"C", client}, {"T", activity}}),
                HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_THAT(runAs("READER", "select * from TIMESHEET_WORKRECORDS"), HasSubstr("no permission"));
    EXPECT_EQ(db.rows("select DURATION_TIME from TIMESHEET_WORKRECORDS"), QStringList{"90"});

    // Prices and rounding change only by who may change the nomenclatures.
    EXPECT_THAT(runAs("NAIR", "update VIEW_TIMESHEET_ACTIVITIES set ACTIVITY_MIN_QTY = 0"),
                HasSubstr("ERRNOPERMISSIONS"));
}

// The limit is 1440 minutes for one employee on one date, summed over that employee's records. 800
// and 700 make 1500 and are refused together, though either alone would fit.
TEST_F(TimesheetRightsOnServer, ADayHoldsNoMoreThan24HoursAndAnEndBeforeTheStartIsRefused)
{
    ASSERT_EQ(record("NAIR", 800), "no error");
    EXPECT_THAT(record("NAIR", 700), HasSubstr("ERRTIMESHEETDAYOVER24HOURS"));
    // 1441 minutes on a day without other records shows that a single record is held to the limit
    // too.
    EXPECT_THAT(record("NAIR", 1441, {2025, 3, 4}), HasSubstr("ERRTIMESHEETDAYOVER24HOURS"));
    EXPECT_EQ(record("READER", 700), "no error") << "another employee's day is his own";
    EXPECT_THAT(runAs("NAIR",
                      "insert into VIEW_TIMESHEET_ENG_USER_RECS (RECORD_DATE, START_TIME, END_TIME, CONTRACTOR_ID, "
                      "ACTIVITY_ID) values ('2025-03-05', '10:00', '09:00', :C, :T)",
                      {{"C", client}, {"T", activity}}),
                HasSubstr("ERRTIMESHEETENDBEFORESTART"));
    // Only NAIR's 800 and READER's 700 remain: none of the three refused inserts left a row.
    EXPECT_EQ(db.rows("select DURATION_TIME from TIMESHEET_WORKRECORDS order by RECORD_ID"),
              QStringList({"800", "700"}));
}

TEST_F(TimesheetRightsOnServer, TimeGoesOnTheTeamsOpenEngagementsAndOnPapersThatTheMemberMayChange)
{
    EXPECT_EQ(record("NAIR", 60, {2025, 3, 3}, engagement), "no error");
    const qint64 linked = lastRecord();
    EXPECT_THAT(record("NAIR", 60, {2025, 3, 3}, other), HasSubstr("ERRNOTATEAMMEMBER"));
    // The rule holds for a change as for an insert; otherwise a record could be made on an allowed
    // engagement and then moved to a forbidden one.
    EXPECT_THAT(runAs("NAIR", "update VIEW_TIMESHEET_ENG_USER_RECS set AUDIT_ID = :O where RECORD_ID = :R",
                      {{"O", other}, {"R", linked}}),
                HasSubstr("ERRNOTATEAMMEMBER"))
        << "nor moved there";

    // Records 30 minutes on the paper with the given code and gives the outcome. The client is
    // passed as null on purpose: the check of the view further down expects the engagement's
    // client in the stored record.
    const auto onPaper = [&](const QString& login, const QString& code) {
        return runAs(login,
                     "select NEW_RECORD_ID from TIMESHEET_ADD_AD_ITEM_REC(null, :I, :A, '2025-03-06', null, null, 30, "
                     "null, :T, 'Tested', null)",
                     {{"I", paper(engagement, code)}, {"A", engagement}, {"T", activity}});
    };
    EXPECT_EQ(onPaper("NAIR", "B11"), "no error") << "her own completed paper";
    EXPECT_THAT(onPaper("NAIR", "A1"), HasSubstr("ERRNOPERMISSIONS")) << "checked";
    EXPECT_THAT(onPaper("READER", "B11"), HasSubstr("ERRNOPERMISSIONS")) << "he may only read it";
    EXPECT_EQ(rowsAs("NAIR", "select ITEM_SHIF, DURATION_TIME, CONTRACTOR_ID from VIEW_AD_ITEM_TIMESHEET_USER"),
              QStringList("B11|30|" + QString::number(client)));
    // The two are the hour recorded on the engagement itself and the half hour on B11; time on a
    // paper counts as time on its engagement, and the refused attempts add nothing.
    EXPECT_EQ(
        scalarAs("NAIR", "select count(*) from VIEW_AD_AUDIT_TIMESHEET_USER where AUDIT_ID = :A", {{"A", engagement}}),
        "2");

    // Once the engagement is locked its time stays as it was recorded.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    // The same record was accepted while the engagement was open, so the refusal comes from the
    // finish date set just before.
    EXPECT_THAT(runAs("NAIR", "update VIEW_TIMESHEET_ENG_USER_RECS set DURATION_TIME = 5 where RECORD_ID = :R",
                      {{"R", linked}}),
                HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_THAT(runAs("NAIR", "delete from VIEW_TIMESHEET_ENG_USER_RECS where RECORD_ID = :R", {{"R", linked}}),
                HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_THAT(record("NAIR", 60, {2025, 3, 7}, engagement), HasSubstr("ERRAUDITISCOMPLETED"));
    // Taking the record off the engagement must fail as well, or its owner could unlink it first
    // and then change or delete it freely.
    for (const char* taken : {"update VIEW_TIMESHEET_ENG_USER_RECS set AUDIT_ID = null where RECORD_ID = :R",
                              "execute procedure TIMESHEET_UPDATE_RECORD(:R, '2025-03-03', null, null, 5, :C, :T, "
                              "'Less', null)",
                              "execute procedure TIMESHEET_DELETE_RECORD(:R)"})
        EXPECT_THAT(runAs("NAIR", taken, {{"R", linked}, {"C", client}, {"T", activity}}),
                    HasSubstr("ERRAUDITISCOMPLETED"))
            << "neither taken off the engagement nor changed by the procedures: " << taken;
    // Still the 60 minutes first recorded, after every attempt above.
    EXPECT_EQ(db.scalar("select DURATION_TIME from TIMESHEET_WORKRECORDS where RECORD_ID = :R", {{"R", linked}}), 60);
}

// HARLOW's first run mixes two good records with a key that no record has; nothing of it may
// remain, so that the same two records can then be invoiced in a run of their own.
TEST_F(TimesheetRightsOnServer, OnlyAnInvoicerInvoicesAndARefusedRecordLeavesTheWholeRunUnstored)
{
    ASSERT_EQ(record("NAIR", 45), "no error");
    const qint64 first = lastRecord();
    ASSERT_EQ(record("NAIR", 30, {2025, 3, 4}), "no error");
    const qint64 second = lastRecord();
    EXPECT_THAT(invoice("NAIR", {first}), HasSubstr("no permission"));
    // `second` is the newest key, so 500 past it no record exists. The outcome must name that key,
    // not merely fail.
    EXPECT_THAT(invoice("HARLOW", {first, second, second + 500}),
                HasSubstr(QString("refused %1").arg(second + 500).toStdString()));
    EXPECT_EQ(db.scalar("select count(*) from TIMESHEET_INVOICED_RECORDS"), 0);

    EXPECT_EQ(invoice("HARLOW", {first, second}), "no error");
    EXPECT_EQ(rowsAs("NAIR", "select IS_INVOICED, INVOICE_NUMBER from VIEW_TIMESHEET_USER_RECORDS order by RECORD_ID"),
              QStringList({"true|1024", "true|1024"}));
    // An invoice refers to the record, so even its owner can no longer delete it.
    EXPECT_THAT(runAs("NAIR", "delete from VIEW_TIMESHEET_ENG_USER_RECS where RECORD_ID = :R", {{"R", first}}),
                HasSubstr("ERRRECORDINUSE"));
    // Nor may she remove the invoice's own rows, which would free the record for deletion.
    EXPECT_THAT(runAs("NAIR", "delete from VIEW_TIMESHEET_INVOICED_RECS"), HasSubstr("no permission"));
}

// Two records on the same engagement differ only in being invoiced or not, which shows that the
// refusals come from the invoice and not from the engagement or the member's rights.
TEST_F(TimesheetRightsOnServer, AnInvoicedRecordKeepsWhatWasBilledThoughItsDescriptionAndNotesMayChange)
{
    ASSERT_EQ(record("NAIR", 45, {2025, 3, 3}, engagement), "no error");
    const qint64 invoiced = lastRecord();
    ASSERT_EQ(record("NAIR", 30, {2025, 3, 4}, engagement), "no error");
    const qint64 open = lastRecord();
    // A second activity is needed so that the attempts to change the activity really change it.
    const qint64 review = db.scalar("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME) "
                                    "values ('REV', 'Review') returning ACTIVITY_ID")
                              .toInt64();
    ASSERT_EQ(invoice("HARLOW", {invoiced}), "no error");
    const QString billed = "select RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, BILLING_TIME, ACTIVITY_ID, "
                           "TO_BE_INVOICED, CONTRACTOR_ID from TIMESHEET_WORKRECORDS where RECORD_ID = :R";
    // Taken after the invoice run, so the later comparison shows what the refused changes did and
    // not what invoicing itself did.
    const QStringList before = db.rows(billed, {{"R", invoiced}});

    // The attempts cover the view and the procedures, since a rule kept by only one of them could
    // be passed through the other. Some calls repeat the stored date and 45 minutes and change
    // just one thing, such as the activity or the engagement, so that no other difference can
    // cause the refusal.
    const char* changes[] = {
        "update VIEW_TIMESHEET_ENG_USER_RECS set DURATION_TIME = 600 where RECORD_ID = :R",
        "update VIEW_TIMESHEET_ENG_USER_RECS set BILLING_TIME = 600 where RECORD_ID = :R",
        "update VIEW_TIMESHEET_ENG_USER_RECS set RECORD_DATE = '2025-03-10' where RECORD_ID = :R",
        "update VIEW_TIMESHEET_ENG_USER_RECS set START_TIME = '08:00', END_TIME = '18:00' where RECORD_ID = :R",
        "update VIEW_TIMESHEET_ENG_USER_RECS set ACTIVITY_ID = :V where RECORD_ID = :R",
        "update VIEW_TIMESHEET_ENG_USER_RECS set TO_BE_INVOICED = 1 where RECORD_ID = :R",
        "update VIEW_TIMESHEET_ENG_USER_RECS set AUDIT_ID = null where RECORD_ID = :R",
        "execute procedure TIMESHEET_UPDATE_RECORD(:R, '2025-03-03', null, null, 600, :C, :T, 'More', null)",
        "execute procedure TIMESHEET_UPDATE_AD_AUDIT_REC(:R, :A, '2025-03-03', null, null, 45, :C, :T, null, null, 0, "
        "600)",
        "execute procedure TIMESHEET_UPDATE_AD_AUDIT_REC(:R, :A, '2025-03-03', null, null, 45, :C, :V, null, null)",
        "execute procedure TIMESHEET_UPDATE_AD_AUDIT_REC(:R, null, '2025-03-03', null, null, 45, :C, :T, null, null)",
        "execute procedure TIMESHEET_UPDATE_AD_ITEM_REC(:R, :I, :A, '2025-03-03', null, null, 600, :C, :T, null, null)",
    };
    // One set of values serves all the statements, each using the names it needs. B11 is a paper
    // on which NAIR may record time, so the paper's own rule does not refuse her first.
    const Params at{{"R", invoiced}, {"C", client},     {"T", activity},
                    {"V", review},   {"A", engagement}, {"I", paper(engagement, "B11")}};
    for (const char* change : changes)
        EXPECT_THAT(runAs("NAIR", change, at), HasSubstr("ERRTIMESHEETRECORDINVOICED")) << change;
    EXPECT_EQ(db.rows(billed, {{"R", invoiced}}), before);
    // The link to the engagement is kept in a table of its own, which the comparison of the billed
    // columns does not reach.
    EXPECT_EQ(db.scalar("select AUDIT_ID from AD_AUDIT_TIMESHEET_RECORDS where RECORD_ID = :R", {{"R", invoiced}}),
              engagement);

    // What the invoice did not bill still changes, and so does every record that is not invoiced.
    EXPECT_EQ(runAs("NAIR",
                    "update VIEW_TIMESHEET_ENG_USER_RECS set WORK_DESCRIPTION = 'Stock count', "
                    "WORK_NOTES = 'Counted twice' where RECORD_ID = :R",
                    at),
              "no error");
    EXPECT_EQ(db.rows("select WORK_DESCRIPTION, WORK_NOTES from TIMESHEET_WORKRECORDS where RECORD_ID = :R",
                      {{"R", invoiced}}),
              QStringList("Stock count|Counted twice"));
    // The same new duration and activity that were refused for the invoiced record pass for the
    // open one.
    EXPECT_EQ(runAs("NAIR",
                    "update VIEW_TIMESHEET_ENG_USER_RECS set DURATION_TIME = 600, ACTIVITY_ID = :V "
                    "where RECORD_ID = :O",
                    {{"O", open}, {"V", review}}),
              "no error");
    EXPECT_EQ(db.scalar("select DURATION_TIME from TIMESHEET_WORKRECORDS where RECORD_ID = :R", {{"R", open}}), 600);

    // Invoicing again replaces the invoice and takes the new record; the database's administrator still repairs.
    EXPECT_EQ(invoice("HARLOW", {invoiced, open}, "1025"), "no error");
    // One row for each record, both with 1025: the first record's 1024 is replaced and not kept
    // beside the new number.
    EXPECT_EQ(db.rows("select RECORD_ID, INVOICE_NUMBER from TIMESHEET_INVOICED_RECORDS order by RECORD_ID"),
              QStringList({QString("%1|1025").arg(invoiced), QString("%1|1025").arg(open)}));
    // This goes through db and not under an employee's login; NAIR was refused the same kind of
    // change.
    db.execute("update TIMESHEET_WORKRECORDS set DURATION_TIME = 50 where RECORD_ID = :R", {{"R", invoiced}});
    EXPECT_EQ(db.scalar("select DURATION_TIME from TIMESHEET_WORKRECORDS where RECORD_ID = :R", {{"R", invoiced}}), 50);
}

// An invoiced record keeps the client it was billed to: its owner moves it to no other client, through the view or
// with a claim of merging that GTT_ID, which every login writes, could make. A merge of duplicate clients moves it to
// the client that remains, and leaves what was billed as it was.
TEST_F(TimesheetRightsOnServer, AnInvoicedRecordsClientChangesOnlyInAMergeOfDuplicateClients)
{
    // Adds a client and gives its key. The codes A1 and A2 below are client codes and have nothing
    // to do with the papers of those names.
    const auto addClient = [&](const char* code, const char* name) {
        return db
            .scalar("insert into CRM_CONTRACTORS (CONTRACTOR_CODE, CONTRACTOR_NAME) values (:C, :N) "
                    "returning CONTRACTOR_ID",
                    {{"C", code}, {"N", name}})
            .toInt64();
    };
    const qint64 kept = addClient("A1", "Acme Trading"), twin = addClient("A2", "ACME Trading Ltd");
    // record() would use the fixture's client, so the insert is written out here to put the record
    // on the twin.
    ASSERT_EQ(runAs("NAIR",
                    "insert into VIEW_TIMESHEET_ENG_USER_RECS (RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, ACTIVITY_ID) "
                    "values ('2025-03-03', 45, :C, :T)",
                    {{"C", twin}, {"T", activity}}),
              "no error");
    const qint64 invoiced = lastRecord();
    ASSERT_EQ(invoice("HARLOW", {invoiced}), "no error");
    const Params at{{"R", invoiced}, {"K", kept}, {"D", twin}};
    // CONTRACTOR_ID is left out because the merge is meant to change it; clientOf() checks it
    // separately.
    const QString billed = "select RECORD_DATE, DURATION_TIME, BILLING_TIME, ACTIVITY_ID from TIMESHEET_WORKRECORDS "
                           "where RECORD_ID = :R";
    const QStringList before = db.rows(billed, at);
    const auto clientOf = [&] {
        return db.scalar("select CONTRACTOR_ID from TIMESHEET_WORKRECORDS where RECORD_ID = :R", at).toInt64();
    };

    // The second attempt first fills GTT_ID with both clients, as if a merge were under way, and
    // then makes the same update in the same block. It must fail just like the plain one.
    const char* moves[] = {
        "update VIEW_TIMESHEET_ENG_USER_RECS set CONTRACTOR_ID = :K where RECORD_ID = :R",
        "execute block (R bigint = :R, K bigint = :K, D bigint = :D) as begin "
        "insert into GTT_ID (ID, OBJECT) values (:D, 'CRM_CONTRACTORS'); "
        "insert into GTT_ID (ID, OBJECT) values (:K, 'CRM_CONTRACTORS'); "
        "update VIEW_TIMESHEET_ENG_USER_RECS set CONTRACTOR_ID = :K where RECORD_ID = :R; end",
    };
    for (const char* move : moves)
        EXPECT_THAT(runAs("NAIR", move, at), HasSubstr("ERRTIMESHEETRECORDINVOICED")) << move;
    // A merge cannot be claimed through GTT_MERGING either, because an employee's login may not
    // write to it.
    EXPECT_THAT(runAs("NAIR",
                      "insert into GTT_MERGING (NOM_NAME, MERGED_ID, MERGE_TO_ID) values "
                      "('CRM_CONTRACTORS', :D, :K)",
                      at),
                HasSubstr("no permission"));
    EXPECT_EQ(clientOf(), twin);

    // MERGER holds no timesheet permission: the record moves as part of the merge and not by a
    // right to change time.
    services.addUser("MERGER", {{"Contractors", aclWrite}, {"NomenclaturesMerge", aclWrite}});
    // GTT_ID lists only the client to be merged away; the one that remains is given to the
    // procedure as its argument.
    EXPECT_EQ(runAs("MERGER",
                    "execute block (K bigint = :K, D bigint = :D) as begin "
                    "insert into GTT_ID (ID, OBJECT) values (:D, 'CRM_CONTRACTORS'); "
                    "execute procedure MERGE_NOM_FIELDS_ID('CRM_CONTRACTORS', :K); end",
                    at),
              "no error");
    EXPECT_EQ(clientOf(), kept);
    EXPECT_EQ(db.rows(billed, at), before);
    // The invoice row survives the merge, so the record still counts as invoiced under its new
    // client, while the duplicate client itself is gone.
    EXPECT_EQ(db.scalar("select count(*) from TIMESHEET_INVOICED_RECORDS where RECORD_ID = :R", at), 1);
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTORS where CONTRACTOR_ID = :D", at), 0);
}

} // namespace
} // namespace quenley::test
