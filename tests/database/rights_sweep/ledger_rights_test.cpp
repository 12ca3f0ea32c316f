#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The ledgers of Calder Mills and a sample over its journal, written by NAIR, who has full access at its root.
class LedgerRightsOnServer : public RightsSweepOnServer
{
protected:
    LedgerRightsOnServer()
    {
        db.execute("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J1')", {{"A", engagement}});
        db.execute("insert into AD_RD_VAT_DOCUMENTS (AUDIT_ID, DOCUMENT_NUMBER) values (:A, 'V1')",
                   {{"A", engagement}});
        row = db.scalar("select DIARY_ID from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", engagement}}).toInt64();
        db.execute(
            "execute procedure UPDATE_AD_SAMPLES(null, :A, null, null, 'Cut-off', null, 'AD_DOC_DIARY', 'Random')",
            {{"A", engagement}});
        sample = db.scalar("select SAMPLE_ID from AD_SAMPLES where AUDIT_ID = :A", {{"A", engagement}}).toInt64();
    }

    /// What the ledgers and the sample hold.
    QStringList stored()
    {
        return db.rows("select 'J', DOC_NUMBER, DOC_DESC from AD_DOC_DIARY where AUDIT_ID = :A "
                       "union all select 'V', DOCUMENT_NUMBER, ITEMS_DESC from AD_RD_VAT_DOCUMENTS where AUDIT_ID = :A "
                       "union all select 'S', RECORD_ID, ERROR_DESC from AD_SAMPLES_RECORDS where AUDIT_ID = :A "
                       "order by 1, 2",
                       {{"A", engagement}});
    }

    qint64 row = -1, sample = -1;
};

/// What may take away NAIR's right to write the ledgers: a completion, a denial of the engagement, the loss of her
/// place on the team; each with the refusal that she is then told.
struct Change
{
    const char* what;
    const char* sql;
    const char* refusal;
};

const Change kChanges[] = {
    {"the engagement completed", "update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A",
     "ERRAUDITISCOMPLETED"},
    {"NAIR denied the engagement", "execute procedure SET_ACL_STEP(:ROOT, :A, :E, 1, 0, 1)", "ERRNOPERMISSIONS"},
    {"NAIR off the team", "delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E", "ERRNOTATEAMMEMBER"},
};

// NAIR's transaction reads the journal, or writes it, while she may; then the engagement is completed, or the partner
// denies her the engagement, or takes her off the team, and the transaction tries every kind of write. Whether it sees
// what others commit or reads as of its start, as a ledger's window does, the server judges by what stands now.
TEST_F(LedgerRightsOnServer, ATransactionThatGoesOnAfterItsMemberMayNoLongerWriteChangesNoLedgerNorSample)
{
    const Params on{{"A", engagement}, {"ROW", row}, {"S", sample}};
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", on);
    const Value nair = employeeOf("NAIR");
    // A snapshot that has written holds her rights until it ends (see the next test), so the one here only reads first.
    for (const bool snapshot : {false, true}) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(change.what) + (snapshot ? ", in a snapshot" : ", in read committed"));
            Connection connection(db.options("NAIR"));
            Transaction work(connection, {.snapshot = snapshot});
            if (snapshot)
                work.scalar(SqlText::dynamic("select count(*) from VIEW_USER_AD_DOC_DIARY where AUDIT_ID = :A"), on);
            else
                work.execute(
                    SqlText::dynamic("update VIEW_USER_AD_DOC_DIARY set DOC_DESC = 'open' where AUDIT_ID = :A"), on);
            db.execute(change.sql, {{"A", engagement}, {"ROOT", root}, {"E", nair}});
            // A view that no longer shows her the rows leaves an update or a delete nothing to touch; the rest is
            // refused.
            for (const auto& [sql, mayFindNothing] : {
                     std::pair{"insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J2')", false},
                     {"update VIEW_USER_AD_DOC_DIARY set DOC_DESC = 'after' where AUDIT_ID = :A", !snapshot},
                     {"delete from VIEW_USER_AD_RD_VAT_DOCUMENTS where AUDIT_ID = :A", !snapshot},
                     {"execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :ROW, 1, 1, 0, 'after')", false},
                     {"execute procedure UPDATE_AD_SAMPLES(:S, :A, null, null, 'after', null, 'AD_DOC_DIARY', null, "
                      "',SAMPLE_NAME,')",
                      false},
                 }) {
                const std::string outcome = errorOf([&] { work.execute(SqlText::dynamic(sql), on); });
                if (!(mayFindNothing && outcome == "no error")) {
                    EXPECT_THAT(outcome, HasSubstr(change.refusal)) << sql;
                }
            }
            // The view of an offline return skips a row that she may no longer change, without an error.
            EXPECT_EQ(errorOf([&] {
                          work.execute(
                              SqlText::dynamic("insert into VIEW_USER_AD_SAMPLES_RECS_S (SAMPLE_ID, AUDIT_ID, "
                                               "TABLE_NAME, RECORD_ID, IN_SAMPLE, REVIEWED, ERROR_FOUND, ERROR_DESC) "
                                               "values (:S, :A, 'AD_DOC_DIARY', :ROW, 1, 0, 0, 'returned')"),
                              on);
                      }),
                      "no error");
            work.commit();
            EXPECT_EQ(stored(), QStringList({snapshot ? "J|J1|<null>" : "J|J1|open", "V|V1|<null>"}))
                << "only the write made while she might";
            // Back as it was for the next change.
            db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", on);
            db.execute("update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E) matching "
                       "(AUDIT_ID, EMPLOYEE_ID)",
                       {{"A", engagement}, {"E", nair}});
            db.execute("execute procedure SET_ACL_STEP(:ROOT, :A, :E, 3, 1, 1)",
                       {{"A", engagement}, {"ROOT", root}, {"E", nair}});
            db.execute("update AD_DOC_DIARY set DOC_DESC = null where AUDIT_ID = :A", on);
            db.execute("delete from AD_DOC_DIARY where AUDIT_ID = :A and DOC_NUMBER = 'J2'", on);
            db.execute("delete from AD_SAMPLES_RECORDS where AUDIT_ID = :A", on);
            db.execute("update or insert into AD_RD_VAT_DOCUMENTS (AUDIT_ID, DOCUMENT_NUMBER) values (:A, 'V1') "
                       "matching (AUDIT_ID, DOCUMENT_NUMBER)",
                       on);
        }
    }
}

// A transaction that reads as of its start and has written the ledgers holds NAIR's place on the team and her access
// to the engagement until it ends: what it read of them stays true while it writes. Meanwhile the completion, the
// denial and her removal from the team conflict with her transaction and are refused to the partner; once she has
// committed they go through, and her next transaction is refused.
TEST_F(LedgerRightsOnServer, AMemberWhoWritesInASnapshotHoldsHerRightsUntilItEnds)
{
    const Params on{{"A", engagement}, {"ROW", row}, {"S", sample}};
    const Params change{{"A", engagement},
                        {"ROOT", db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", on)},
                        {"E", employeeOf("NAIR")}};
    for (const Change& each : kChanges) {
        SCOPED_TRACE(each.what);
        Connection connection(db.options("NAIR"));
        Transaction work(connection, {.snapshot = true});
        work.execute(SqlText::dynamic("update VIEW_USER_AD_DOC_DIARY set DOC_DESC = 'open' where AUDIT_ID = :A"), on);
        EXPECT_THAT(errorOf([&] { db.execute(each.sql, change); }), HasSubstr("conflicts with concurrent update"));
        for (const char* sql :
             {"insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J2')",
              "execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :ROW, 1, 1, 0, 'held')"})
            EXPECT_EQ(errorOf([&] { work.execute(SqlText::dynamic(sql), on); }), "no error") << sql;
        work.commit();
        EXPECT_EQ(stored(),
                  QStringList({"J|J1|open", "J|J2|<null>", "S|" + QString::number(row) + "|held", "V|V1|<null>"}));

        EXPECT_EQ(errorOf([&] { db.execute(each.sql, change); }), "no error");
        EXPECT_THAT(runAs("NAIR", "insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J3')", on),
                    HasSubstr(each.refusal));
        // Back as it was for the next change.
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", on);
        db.execute("update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E) matching "
                   "(AUDIT_ID, EMPLOYEE_ID)",
                   change);
        db.execute("execute procedure SET_ACL_STEP(:ROOT, :A, :E, 3, 1, 1)", change);
        db.execute("update AD_DOC_DIARY set DOC_DESC = null where AUDIT_ID = :A", on);
        db.execute("delete from AD_DOC_DIARY where AUDIT_ID = :A and DOC_NUMBER <> 'J1'", on);
        db.execute("delete from AD_SAMPLES_RECORDS where AUDIT_ID = :A", on);
    }
}

// The ledgers' windows draw a new row's key before its first save, and so does the attachments' list for a file: a
// key ahead of the generator would be a colleague's next row of that ledger, or the next file attached anywhere in
// the firm, and a folder's the next folder of any record. NAIR, who writes the ledgers, is refused such a key, and
// one moved there; a drawn key and one the server draws are stored. A reader is refused whatever the key, and on the
// completed engagement every key is refused as the completion.
TEST_F(LedgerRightsOnServer, ALedgerRowAFileOrAFolderTakesOnlyAKeyThatItsGeneratorHandedOut)
{
    const struct
    {
        bool ledger; // of the engagement, which a reader or its completion keeps whatever the key
        const char* view;
        const char* table;
        const char* key;
        const char* generator;
        const char* columns;
        const char* values;
    } kRows[] = {
        {true, "VIEW_USER_AD_DOC_DIARY", "AD_DOC_DIARY", "DIARY_ID", "GEN_AD_DOC_DIARY_ID", "AUDIT_ID, DOC_NUMBER",
         ":A, 'J9'"},
        {true, "VIEW_USER_AD_RD_DDS_POKUPKI", "AD_RD_DDS_POKUPKI", "ROW_ID", "GEN_AD_RD_DDS_POKUPKI_ID",
         "AUDIT_ID, DOCUMENT_NUMBER", ":A, 'P9'"},
        {true, "VIEW_USER_AD_RD_DDS_PRODAGBI", "AD_RD_DDS_PRODAGBI", "ROW_ID", "GEN_AD_RD_DDS_PRODAGBI_ID",
         "AUDIT_ID, DOCUMENT_NUMBER", ":A, 'S9'"},
        {true, "VIEW_USER_AD_RD_VAT_DOCUMENTS", "AD_RD_VAT_DOCUMENTS", "ROW_ID", "GEN_AD_RD_VAT_DOCUMENTS_ID",
         "AUDIT_ID, DOCUMENT_NUMBER", ":A, 'V9'"},
        {false, "VIEW_AD_ATTACHMENT_FILES", "AD_ATTACHMENT_FILES", "FILE_ID", "GEN_AD_ATTACHMENT_FILES_ID",
         "FOLDER_ID, FILE_NAME", ":F, 'confirmation.pdf'"},
        {false, "VIEW_AD_ATTACHMENT_FOLDERS", "AD_ATTACHMENT_FOLDERS", "FOLDER_ID", "GEN_AD_ATTACHMENT_FOLDERS_ID",
         "OBJECT_TYPE", "'WorkingPaper'"},
    };
    const qint64 folder =
        db.scalar("select FOLDER_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}}).toInt64();
    const auto last = [&](const char* generator) {
        return db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toInt64();
    };
    Connection nair(db.options("NAIR"));
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.table);
        const QString add =
            QString("insert into %1 (%2, %3) values (:K, %4)").arg(row.view, row.key, row.columns, row.values);
        const auto params = [&](const Value& key) { return Params{{"K", key}, {"A", engagement}, {"F", folder}}; };
        for (const qint64 ahead : {last(row.generator) + 1, qint64(1000000000)})
            EXPECT_THAT(runAs("NAIR", add, params(ahead)), HasSubstr("ERRINCORRECTOPERATION")) << ahead;
        const qint64 drawnKey = nair.nextGeneratorValue(row.generator);
        EXPECT_EQ(runAs("NAIR", add, params(drawnKey)), "no error") << "a key drawn ahead";
        EXPECT_EQ(runAs("NAIR", add, params(Value())), "no error") << "a key from the server";
        EXPECT_EQ(
            db.scalar(QString("select count(*) from %1 where %2 > :D").arg(row.table, row.key), {{"D", drawnKey - 1}})
                .toInt(),
            2);
        // A file's view writes it under its stored key, whatever the update sends.
        const std::string moved = runAs("NAIR", QString("update %1 set %2 = :K where %2 = :D").arg(row.view, row.key),
                                        {{"K", last(row.generator) + 1}, {"D", drawnKey}});
        EXPECT_EQ(db.scalar(QString("select count(*) from %1 where %2 = :D").arg(row.table, row.key), {{"D", drawnKey}})
                      .toInt(),
                  1)
            << "a key moved ahead: " << moved;
        if (row.ledger) {
            EXPECT_THAT(moved, HasSubstr("ERRINCORRECTOPERATION"));
            EXPECT_THAT(runAs("READER", add, params(last(row.generator) + 1)), HasSubstr("ERRNOPERMISSIONS"));
        }
    }
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    for (const auto& row : kRows) {
        if (!row.ledger)
            continue;
        for (const Value& key : {Value(last(row.generator) + 1), Value(nair.nextGeneratorValue(row.generator))}) {
            EXPECT_THAT(
                runAs(
                    "NAIR",
                    QString("insert into %1 (%2, %3) values (:K, %4)").arg(row.view, row.key, row.columns, row.values),
                    {{"K", key}, {"A", engagement}}),
                HasSubstr("ERRAUDITISCOMPLETED"))
                << row.table;
        }
    }
}

// Holding her rights, a snapshot writes many rows of a ledger, as an import into the journal's window does, without a
// transaction of its own for each row to read the rights as they stand now: on a database that waits for the disk at
// every commit, that took milliseconds a row. Each transaction takes the next number, so the numbers count them.
TEST_F(LedgerRightsOnServer, ASnapshotWritesManyLedgerRowsWithoutATransactionForEach)
{
    constexpr int kRows = 200;
    Connection connection(db.options("NAIR"));
    Transaction work(connection, {.snapshot = true});
    const qint64 first = work.scalar(SqlText::dynamic("select current_transaction from RDB$DATABASE")).toInt64();
    for (int i = 0; i < kRows; ++i)
        work.execute(SqlText::dynamic("insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, :N)"),
                     {{"A", engagement}, {"N", QString("R%1").arg(i)}});
    work.commit();
    Transaction after(connection);
    const qint64 next = after.scalar(SqlText::dynamic("select current_transaction from RDB$DATABASE")).toInt64();
    after.commit();
    EXPECT_LT(next - first, 10) << "transactions begun while " << kRows << " rows were written";
    EXPECT_EQ(db.scalar("select count(*) from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", engagement}}).toInt(),
              kRows + 1);
}

TEST_F(LedgerRightsOnServer, TheServerDrawsTheKeysOfSamplesSoThatNoMemberTakesOneDueToAnother)
{
    // NAIR names the key that the generator hands out next, through the procedure and through the view of an offline
    // return; were it taken, HARLOW's next sample would fail.
    const Params next{{"A", engagement},
                      {"S", sample},
                      {"NEXT", db.scalar("select NEXT_KEY('GEN_AD_SAMPLES_ID', 0) + 1 from RDB$DATABASE")}};
    // Through the procedure the key names no sample of the engagement, as one deleted meanwhile would.
    EXPECT_THAT(runAs("NAIR",
                      "execute procedure UPDATE_AD_SAMPLES(:NEXT, :A, null, 'x', 'taken', 'd', 'AD_DOC_DIARY', 'k')",
                      next),
                HasSubstr("ERRROWGONE"));
    for (const char* sql :
         {"insert into VIEW_USER_AD_SAMPLES_S (SAMPLE_ID, AUDIT_ID, SAMPLE_NAME, BUILDIN_TABLE, SAMPLE_TYPE) "
          "values (:NEXT, :A, 'taken', 'AD_DOC_DIARY', 'k')",
          // A key that is there names that sample only on its own ledger.
          "execute procedure UPDATE_AD_SAMPLES(:S, :A, null, 'x', 'moved', 'd', 'AD_RD_VAT_DOCUMENTS', 'k')"})
        EXPECT_THAT(runAs("NAIR", sql, next), HasSubstr("ERRINCORRECTOPERATION")) << sql;

    for (const char* login : {"HARLOW", "NAIR"})
        EXPECT_EQ(runAs(login,
                        QString("execute procedure UPDATE_AD_SAMPLES(null, :A, null, null, '%1', null, "
                                "'AD_DOC_DIARY', 'Random')")
                            .arg(login),
                        next),
                  "no error")
            << login;
    // A key that the generator has handed out is the return's own, and an existing sample is stored under its key.
    for (const char* sql :
         {"insert into VIEW_USER_AD_SAMPLES_S (SAMPLE_ID, AUDIT_ID, SAMPLE_NAME, BUILDIN_TABLE, SAMPLE_TYPE) "
          "values (NEXT_KEY('GEN_AD_SAMPLES_ID', 1), :A, 'Returned', 'AD_DOC_DIARY', 'k')",
          "execute procedure UPDATE_AD_SAMPLES(:S, :A, null, null, 'Renamed', null, 'AD_DOC_DIARY', 'Random')"})
        EXPECT_EQ(runAs("NAIR", sql, next), "no error") << sql;
    EXPECT_EQ(db.rows("select SAMPLE_NAME, SAMPLE_ID - cast(:NEXT as bigint) from AD_SAMPLES where AUDIT_ID = :A "
                      "order by SAMPLE_ID",
                      next),
              QStringList({"Renamed|-1", "HARLOW|0", "NAIR|1", "Returned|2"}));
}

TEST_F(LedgerRightsOnServer, AMarkNamesARowOfThatLedgerOfTheEngagement)
{
    const qint64 vat =
        db.scalar("select ROW_ID from AD_RD_VAT_DOCUMENTS where AUDIT_ID = :A", {{"A", engagement}}).toInt64();
    db.execute("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J9')", {{"A", other}});
    const qint64 foreign = db.scalar("select DIARY_ID from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", other}}).toInt64();
    const QString mark = "execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :ROW, 1, 1, 0, 'x')";
    // The view of an offline return skips such a mark without an error, as it skips one of a missing sample.
    const QString returned = "insert into VIEW_USER_AD_SAMPLES_RECS_S (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID, "
                             "IN_SAMPLE, REVIEWED, ERROR_FOUND, ERROR_DESC) "
                             "values (:S, :A, 'AD_DOC_DIARY', :ROW, 1, 1, 0, 'returned')";
    // No row of the ledgers, a row of another ledger, and a journal row of another engagement: each answered alike, as
    // a row that is not there (deleted by a colleague, as the sample's window learns at its save).
    for (const qint64 missing : {qint64(999999), vat, foreign}) {
        const Params on{{"S", sample}, {"A", engagement}, {"ROW", missing}};
        EXPECT_THAT(runAs("NAIR", mark, on), HasSubstr("ERRREFERENCEGONE")) << missing;
        EXPECT_EQ(runAs("NAIR", returned, on), "no error") << missing;
    }
    EXPECT_EQ(stored(), QStringList({"J|J1|<null>", "V|V1|<null>"}));
    // So are a sample that is not there, one of another ledger and one of another engagement: the row's marks have
    // nothing to stand in.
    db.execute(
        "execute procedure UPDATE_AD_SAMPLES(null, :A, null, null, 'VAT', null, 'AD_RD_VAT_DOCUMENTS', 'Random')",
        {{"A", engagement}});
    db.execute("execute procedure UPDATE_AD_SAMPLES(null, :A, null, null, 'Theirs', null, 'AD_DOC_DIARY', 'Random')",
               {{"A", other}});
    QStringList missingSamples{"999999"};
    missingSamples << db.rows("select SAMPLE_ID from AD_SAMPLES where SAMPLE_NAME in ('VAT', 'Theirs')");
    for (const QString& missing : missingSamples) {
        const Params on{{"S", missing.toLongLong()}, {"A", engagement}, {"ROW", row}};
        EXPECT_THAT(runAs("NAIR", mark, on), HasSubstr("ERRREFERENCEGONE")) << missing.toStdString();
    }
    EXPECT_EQ(stored(), QStringList({"J|J1|<null>", "V|V1|<null>"}));
    EXPECT_EQ(runAs("NAIR", returned, {{"S", sample}, {"A", engagement}, {"ROW", row}}), "no error");
    EXPECT_EQ(stored(), QStringList({"J|J1|<null>", "S|" + QString::number(row) + "|returned", "V|V1|<null>"}));
    EXPECT_EQ(runAs("NAIR", mark, {{"S", sample}, {"A", engagement}, {"ROW", row}}), "no error");
    EXPECT_EQ(stored(), QStringList({"J|J1|<null>", "S|" + QString::number(row) + "|x", "V|V1|<null>"}));
}

// A mark that misses its row or its sample, added since the member's transaction began as a row or a sample missed
// while a colleague's save of it is taken back, is a change at the same moment, for her window to keep the mark and
// try again, not a row deleted, whose mark the window would drop.
TEST_F(LedgerRightsOnServer, AMarkOfARowOrASampleAddedMeanwhileIsAChangeNotARowGone)
{
    const QString mark = "execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :ROW, 1, 1, 0, 'x')";
    Connection nair(db.options("NAIR"));
    Transaction work(nair, {.snapshot = true});
    work.scalar(SqlText::dynamic("select count(*) from RDB$DATABASE"));
    const Value added = db.scalar(
        "insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J2') returning DIARY_ID", {{"A", engagement}});
    db.execute("execute procedure UPDATE_AD_SAMPLES(null, :A, null, null, 'Later', null, 'AD_DOC_DIARY', 'Random')",
               {{"A", engagement}});
    const Value newSample = db.scalar("select SAMPLE_ID from AD_SAMPLES where SAMPLE_NAME = 'Later' and AUDIT_ID = :A",
                                      {{"A", engagement}});
    for (const Params& on : {Params{{"S", sample}, {"A", engagement}, {"ROW", added}},
                             Params{{"S", newSample}, {"A", engagement}, {"ROW", row}}})
        EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(mark), on); }), HasSubstr("ERRCHANGEDBYANOTHERUSER"));
    work.rollback();
    EXPECT_TRUE(db.rows("select RECORD_ID from AD_SAMPLES_RECORDS where AUDIT_ID = :A", {{"A", engagement}}).isEmpty());
}

// Two members who mark a row of the sample for the first time at the same moment both add its marks. The later one,
// whose transaction does not wait, is told at once that another changed the same data, as for any other conflict,
// where he was shown that a value is not unique; the first one's marks stay.
TEST_F(LedgerRightsOnServer, TwoWhoMarkARowOfTheSampleAtOnceAreToldTheLaterOneConflicts)
{
    const QString mark = "execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :ROW, 1, 1, 1, :V)";
    const auto with = [&](const char* note) {
        return Params{{"S", sample}, {"A", engagement}, {"ROW", row}, {"V", note}};
    };
    Connection nair(db.options("NAIR"));
    Transaction first(nair);
    first.execute(SqlText::dynamic(mark), with("NAIR's"));
    Connection okafor(db.options("OKAFOR"));
    const std::string later = errorOf([&] {
        Transaction second(okafor);
        second.execute(SqlText::dynamic(mark), with("OKAFOR's"));
        second.commit();
    });
    first.commit();
    EXPECT_THAT(later, HasSubstr("ERRCHANGEDBYANOTHERUSER"));
    EXPECT_EQ(stored(), QStringList({"J|J1|<null>", "S|" + QString::number(row) + "|NAIR's", "V|V1|<null>"}));
}

// The server stamps a review with the one who marks it; unmarking, by anyone, keeps the last reviewer and time, and
// nobody writes the stamp himself.
TEST_F(LedgerRightsOnServer, AReviewIsStampedWithWhoMarkedItAndUnmarkingKeepsTheLastReviewer)
{
    const Params on{{"S", sample}, {"A", engagement}, {"R", row}};
    const auto mark = [&](const QString& login, int reviewed) {
        return runAs(
            login,
            QString("execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :R, 1, %1, 0, null)").arg(reviewed),
            on);
    };
    const auto stamp = [&] {
        return db
            .rows("select R.REVIEWED, E.EMPLOYEE_ACCOUNT, R.REVIEWED_ON from AD_SAMPLES_RECORDS R "
                  "left join EMPLOYEE_ACCOUNTS E on E.EMPLOYEE_ID = R.REVIEWED_BY where R.SAMPLE_ID = :S",
                  on)
            .value(0);
    };
    ASSERT_EQ(mark("NAIR", 1), "no error");
    const QString byNair = stamp();
    EXPECT_TRUE(byNair.startsWith("1|NAIR|")) << byNair.toStdString();
    ASSERT_EQ(mark("OKAFOR", 0), "no error");
    EXPECT_EQ(stamp(), "0|NAIR|" + byNair.section('|', 2));
    EXPECT_THAT(runAs("OKAFOR", "update VIEW_USER_AD_SAMPLES_RECORDS set REVIEWED_BY = :E where SAMPLE_ID = :S",
                      {{"S", sample}, {"E", partner}}),
                HasSubstr("no permission"));
    EXPECT_THAT(mark("READER", 1), HasSubstr("exception"));
    EXPECT_EQ(stamp(), "0|NAIR|" + byNair.section('|', 2));
    ASSERT_EQ(mark("OKAFOR", 1), "no error");
    EXPECT_TRUE(stamp().startsWith("1|OKAFOR|")) << stamp().toStdString();
}

} // namespace
} // namespace quenley::test
