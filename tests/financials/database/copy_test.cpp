/*
 * Stores one account, Cash, in three versions of the trial balance with two posted entries, then
 * copies or completes the engagement and reads what the new one holds. The stored procedures
 * return the new engagement's key, which goes straight into the queries that read it back. A copy
 * takes the data that its option string names, while completing turns one closing balance into the
 * next engagement's previous version. The closing debits of the three versions differ, so the
 * amount read back shows where it came from.
 */
#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CopiedTrialBalance : public TrialBalanceFixture
{
protected:
    CopiedTrialBalance()
    {
        // The last two of the six amounts are the closing debit and credit, the only ones that
        // versions() reads.
        store("START", cash, root, {5, 0, 0, 0, 100, 0});
        db.execute("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, null, 'Counted')", {{"ACC", cash}, {"A", audit}});
        store("FINISH", cash, root, {0, 0, 0, 0, 90, 0});
        store("PREVIOUS", cash, root, {0, 0, 0, 0, 80, 0});
        // Both entries credit Cash, so its final closing debit is 100 - 30 - 20 = 50, which
        // differs from the stored 100, 90 and 80.
        addEntry(0, true, {{cash, {0, 0, 0, 0, 0, 30}}});
        addEntry(1, true, {{cash, {0, 0, 0, 0, 0, 20}}});
    }

    QStringList versions(qint64 engagement)
    {
        // The leading letter names the version and fixes the order F, P, S. Notes are read from
        // START alone; '-' stands in for a null note and fills the column of the other two.
        return db.rows("select 'S', KS_DT, KS_KT, coalesce(NOTES, '-') from AD_TB_START where AUDIT_ID = :A union all "
                       "select 'F', KS_DT, KS_KT, '-' from AD_TB_FINISH where AUDIT_ID = :A union all "
                       "select 'P', KS_DT, KS_KT, '-' from AD_TB_PREVIOUS where AUDIT_ID = :A order by 1",
                       {{"A", engagement}});
    }

    qint64 complete(const QString& options)
    {
        return db
            .scalar("execute procedure COMPLETE_AUDIT(:A, 0, 0, 1, 0, 1, 1, null, :OPTIONS)",
                    {{"A", audit}, {"OPTIONS", options}})
            .toInt64();
    }

    // Initialised before the constructor body runs, which needs this key for its rows and entries.
    qint64 cash = addAccount("501", "Cash");
};

TEST_F(CopiedTrialBalance, ACopyTakesEveryVersionOnlyWithTheChartOfAccounts)
{
    const auto copy = [&](const QString& options) {
        return db.scalar("execute procedure COPY_AUDIT(:A, null, null, :OPTIONS)", {{"A", audit}, {"OPTIONS", options}})
            .toInt64();
    };
    EXPECT_THAT(versions(copy("RDTB;ACCCHART;")),
                ElementsAre("F|90.00|0.00|-", "P|80.00|0.00|-", "S|100.00|0.00|Counted"));
    EXPECT_THAT(versions(copy("RDTB;")), IsEmpty());
}

TEST_F(CopiedTrialBalance, TheFollowingEngagementTakesTheFinalTrialBalanceAsItsPreviousOne)
{
    EXPECT_THAT(versions(complete("RDTB;ACCCHART;")), ElementsAre("P|50.00|0.00|-"));
}

TEST_F(CopiedTrialBalance, OrTheControlVersionWhenTheEngagementKeptOne)
{
    // The flag has to be set before completing. The 90 is then FINISH as stored: the entries are
    // not taken off it, which would give 40.
    db.execute("update AUDIT_AUDITS set AUDIT_ACC_USE_CONTROLTB = 1 where AUDIT_ID = :A", {{"A", audit}});
    EXPECT_THAT(versions(complete("RDTB;ACCCHART;")), ElementsAre("P|90.00|0.00|-"));
}

// The client's ledgers go with a copy under their options, under new keys, and never to the following engagement.
TEST_F(CopiedTrialBalance, ACopyTakesTheLedgersThatItsOptionsName)
{
    db.execute("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER, DOC_DESC, KONT_SUM) values (:A, '17', 'Фактура', 12.5)",
               {{"A", audit}});
    for (const char* table : {"AD_RD_DDS_POKUPKI", "AD_RD_DDS_PRODAGBI", "AD_RD_VAT_DOCUMENTS"})
        db.execute(QString("insert into %1 (AUDIT_ID, PERIOD, SEQUENTAL_NUMBER, CONTRACTOR_NAME) "
                           "values (:A, '202412', 4, 'Доставчик ООД')")
                       .arg(table),
                   {{"A", audit}});
    // An amount and a text are joined into 100.00X by the query below. A null on either side makes
    // the whole expression null, so a copy that lost one of the columns would not match.
    db.execute("update AD_RD_DDS_POKUPKI set FIELD_03_30 = 100, FIELD_03_45 = 'X' where AUDIT_ID = :A", {{"A", audit}});
    const auto ledgers = [&](qint64 engagement) {
        return db.rows("select 'J', DOC_NUMBER, DOC_DESC, KONT_SUM, DIARY_ID from AD_DOC_DIARY where AUDIT_ID = :A "
                       "union all select 'P', PERIOD, CONTRACTOR_NAME, FIELD_03_30 || FIELD_03_45, ROW_ID "
                       "from AD_RD_DDS_POKUPKI where AUDIT_ID = :A "
                       "union all select 'S', PERIOD, CONTRACTOR_NAME, SEQUENTAL_NUMBER, ROW_ID "
                       "from AD_RD_DDS_PRODAGBI where AUDIT_ID = :A "
                       "union all select 'D', PERIOD, CONTRACTOR_NAME, SEQUENTAL_NUMBER, ROW_ID "
                       "from AD_RD_VAT_DOCUMENTS where AUDIT_ID = :A order by 1",
                       {{"A", engagement}});
    };
    const auto copy = [&](const QString& options) {
        return db.scalar("execute procedure COPY_AUDIT(:A, null, null, :OPTIONS)", {{"A", audit}, {"OPTIONS", options}})
            .toInt64();
    };
    // Keeps parts 0 to 3 and drops the fifth, the row's key. The list is taken by value, so the
    // caller's rows still have their keys.
    const auto withoutKeys = [](QStringList rows) {
        for (QString& row : rows)
            row = row.section('|', 0, 3);
        return rows;
    };
    EXPECT_THAT(withoutKeys(ledgers(copy("OPLOGS;"))), ElementsAre("J|17|Фактура|12.50"));
    EXPECT_THAT(withoutKeys(ledgers(copy("VATLOGS;"))),
                ElementsAre("D|202412|Доставчик ООД|4", "P|202412|Доставчик ООД|100.00X", "S|202412|Доставчик ООД|4"));
    EXPECT_THAT(ledgers(copy("RDTB;")), IsEmpty());
    const QStringList original = ledgers(audit), both = ledgers(copy("OPLOGS;VATLOGS;"));
    // Ends the test on a different count, because the loop below indexes both lists with the same
    // row.
    ASSERT_EQ(both.size(), original.size());
    EXPECT_EQ(withoutKeys(both), withoutKeys(original));
    // Each letter has one row and the query sorts by letter, so equal positions hold a ledger row
    // and its copy.
    for (qsizetype row = 0; row < both.size(); ++row)
        EXPECT_NE(both[row].section('|', 4), original[row].section('|', 4)) << row;
    EXPECT_THAT(ledgers(complete("OPLOGS;VATLOGS;")), IsEmpty());
}

} // namespace
} // namespace quenley::test
