/*
 * Exercises transactions against the shop database: automatic commits, isolation, savepoints,
 * nested save scopes and reconnecting. Changes go through a transaction, and the committed names
 * are then read separately, so a test can tell pending work from stored work.
 */
#include "shop_database.h"

namespace quenley::test {
namespace {

class TransactionTest : public ShopTest
{
protected:
    // Without another transaction the insert goes to the fixture's own.
    void add(const QString& name, Transaction* other = nullptr)
    {
        (other ? *other : transaction)
            .execute(sql("insert into ORDERS (ORDER_ID, NAME) values (next value for GEN_SHOP, :NAME)"),
                     {{"NAME", name}});
    }

    // Skips the two seeded orders. New ids come from a sequence starting at 100, so added rows
    // sort after them in order of insertion.
    QStringList added() { return storedNames().mid(2); }

    // The throw comes after work has finished, so the scope is left by unwinding with its changes
    // already made.
    void failSaving(const std::function<void()>& work)
    {
        EXPECT_THROW(
            {
                SaveScope save(transaction);
                work();
                throw Error("refused");
            },
            Error);
    }
};

TEST_F(TransactionTest, TheDefaultTransactionCommitsEachStatementUnlessStarted)
{
    Transaction& automatic = connection.defaultTransaction();
    // Inserts run on the same transaction while its query is still being read, and each is visible
    // at once. The ID limit keeps the new rows out of the loop.
    for (const Query& row : automatic.query(sql("select NAME from ORDERS where ORDER_ID < 3"))) {
        add(row[0].toString(), &automatic);
        EXPECT_EQ(added().last(), row[0].toString());
    }
    EXPECT_FALSE(automatic.isActive());

    automatic.start();
    add("undone", &automatic);
    automatic.rollback();
    EXPECT_EQ(added().size(), 2);
}

TEST_F(TransactionTest, ReadOnlyRefusesWritesAndASnapshotMissesLaterCommits)
{
    Transaction reader(connection, {.readOnly = true, .snapshot = true});
    // The refused insert is the reader's first use, before "later" is committed; the count below
    // still finds just the two seeded orders.
    EXPECT_THROW(add("no", &reader), DatabaseError);
    add("later");
    transaction.commit();
    EXPECT_EQ(reader.scalar(sql("select count(*) from ORDERS")), 2);
}

TEST_F(TransactionTest, SavepointsUndoOnlyWhatFollowedThem)
{
    add("a");
    Savepoint kept(transaction);
    add("b");
    Savepoint dropped(transaction);
    // Releasing the earlier savepoint must leave the later one usable: rolling back to dropped
    // then undoes c but keeps a and b.
    kept.release();
    add("c");
    Savepoint inner(transaction);
    dropped.rollback();
    // inner was set after dropped, so rolling back to dropped ends it too.
    EXPECT_FALSE(inner.isHeld());
    transaction.commit();
    EXPECT_EQ(added(), QStringList({"a", "b"}));
}

TEST_F(TransactionTest, OnlyTheOutermostScopeCommits)
{
    {
        SaveScope outer(transaction);
        {
            SaveScope inner(transaction);
            add("a");
        }
        // Inside a scope this commit is held back: nothing is stored until outer ends. The failed
        // scope after it undoes b alone, so a is what gets stored.
        transaction.commit();
        failSaving([&] { add("b"); });
        EXPECT_EQ(added(), QStringList());
    }
    EXPECT_EQ(added(), QStringList({"a"}));
    EXPECT_FALSE(transaction.isActive());
}

TEST_F(TransactionTest, AFailedSaveKeepsWhatWasPostedBeforeIt)
{
    QStringList undone;
    add("posted");
    // Registered before the failing scope, so it must not run when that scope undoes its own part;
    // "half" is registered inside and does run.
    transaction.onRollback(&transaction, [&] { undone << "posted"; });
    failSaving([&] {
        add("half");
        transaction.onRollback(&transaction, [&] { undone << "half"; });
        transaction.commitRetaining();
    });
    EXPECT_EQ(added(), QStringList());
    // The temporary ends at the semicolon and commits what was posted. With parentheses instead of
    // braces this would declare a variable named transaction.
    SaveScope{transaction};
    EXPECT_EQ(added(), QStringList({"posted"}));
    EXPECT_EQ(undone, QStringList({"half"}));
}

TEST_F(TransactionTest, AScopeUnderASavepointLeavesTheCommitToTheOwner)
{
    // The savepoint is the outer owner here, so the scope's end does not commit and a can still be
    // undone.
    Savepoint window(transaction);
    {
        SaveScope save(transaction);
        add("a");
    }
    window.rollback();
    transaction.commit();
    EXPECT_EQ(added(), QStringList());
}

TEST_F(TransactionTest, ACommitThatFailsIsReportedAndRolledBack)
{
    database.execute("create trigger NO_COMMIT on transaction commit as"
                     " begin if (exists(select 1 from ORDERS where NAME = 'bad')) then exception ERR_NEGATIVE; end");
    database.admin().close();
    connection.open(database.options());
    // The insert itself passes; the trigger raises during the commit at the scope's end, so the
    // error has to come out of the scope's destructor.
    EXPECT_THROW(
        {
            SaveScope save(transaction);
            add("bad");
        },
        DatabaseError);
    EXPECT_FALSE(transaction.isActive());
}

TEST_F(TransactionTest, ClosingRollsBackAndReopeningRevivesEverything)
{
    Query count(transaction, sql("select count(*) from ORDERS"));
    add("a");
    count.execute().next();
    connection.close();
    EXPECT_THROW(count.execute(), DataError);
    connection.open(database.options());
    // The same query object works again after reopening. It counts 2 because closing rolled back
    // the uncommitted a.
    ASSERT_TRUE(count.execute().next());
    EXPECT_EQ(count[0], 2);
}

} // namespace
} // namespace quenley::test
