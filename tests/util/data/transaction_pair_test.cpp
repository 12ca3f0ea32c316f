/*
 * Checks when rows written through a transaction pair reach the database, by counting them between
 * steps. Levels nest: normally the outermost pop commits, while a retaining pop, a rollback or a
 * save scope changes that. Query lists and standalone queries run on such transactions and are
 * judged by the same count.
 */
#include "platform/data/errors.h"
#include "support/database/test_database.h"
#include "util/data/connection_extensions.h"
#include "util/data/query_list.h"

namespace quenley::test {
namespace {

class TransactionPairTest : public testing::Test
{
protected:
    TransactionPairTest() { database.execute("create table T (N int)"); }

    int Stored() { return database.scalar("select count(*) from T").toInt(); }

    const SqlText insert = SqlText::dynamic("insert into T values (1)");
    // Destroyed in reverse order, so the pair goes before its connection and the connection before
    // the database.
    TestDatabase database{TestDatabase::Blank};
    Connection connection{database.options()};
    TTransactionPair pair{connection};
};

TEST_F(TransactionPairTest, TheOutermostPopCommitsAndARetainingPopDoesAtAnyDepth)
{
    // Takes a level without starting the transaction, so the pops in the loop are not the
    // outermost.
    pair.PushWT(false);
    EXPECT_FALSE(pair.wt().isActive());
    for (const bool retaining : {false, true}) {
        pair.PushWT();
        pair.CreateWQ(insert).execute();
        pair.PopWT(true, retaining);
        EXPECT_EQ(Stored(), retaining ? 2 : 0);
    }
    EXPECT_TRUE(pair.wt().isActive());
    pair.PopWT();
    EXPECT_FALSE(pair.wt().isActive());
    EXPECT_THROW(pair.CreateRQ(insert).execute(), DatabaseError);
}

TEST_F(TransactionPairTest, RollbackResetsTheDepth)
{
    pair.PushWT();
    pair.PushWT();
    pair.wt().execute(insert);
    pair.Rollback();
    pair.wt().execute(insert);
    pair.PopWT();
    EXPECT_EQ(Stored(), 1);
}

TEST_F(TransactionPairTest, ASingleTransactionHasOneDepthAndNeverRetains)
{
    Transaction transaction(connection);
    TTransactionPair single(transaction);
    single.PushRT();
    single.PushWT();
    single.CreateWQ(insert).execute();
    // Both pushes raised one depth to 2; this pop leaves 1 and, though retaining, commits nothing.
    single.PopWT(true, true);
    EXPECT_EQ(Stored(), 0);
    single.PopRT();
    EXPECT_EQ(Stored(), 1);
}

TEST_F(TransactionPairTest, AFailedSaveStoresNothingWhateverItsInnerLevelsCommit)
{
    TTransactionPair sharing(pair);
    const auto save = [&](bool fails) {
        TSaveScope scope(pair);
        sharing.PushWT();
        sharing.wt().execute(insert);
        // Inside the scope even a retaining pop does not commit; the scope's end does, if it is
        // the outermost and no exception leaves it.
        sharing.PopWT(true, true);
        if (fails)
            throw Error("refused");
    };
    EXPECT_THROW(save(true), Error);
    EXPECT_EQ(Stored(), 0);
    save(false);
    EXPECT_EQ(Stored(), 1);

    pair.PushWT();
    save(false);
    EXPECT_EQ(Stored(), 1);
    pair.PopWT();
    EXPECT_EQ(Stored(), 2);
}

TEST_F(TransactionPairTest, AQueryListKeepsQueriesByNameAndEndsOnlyItsOwnPair)
{
    {
        TQueryList borrowing(pair);
        TQueryList owning(connection);
        Query& reading = borrowing.Item("Rows", true);
        EXPECT_EQ(&borrowing.Item("Rows", false), &reading);
        EXPECT_EQ(&reading.transaction(), &pair.rt());
        for (TQueryList* list : {&borrowing, &owning}) {
            // Names are case-sensitive: this makes a writing query, while "Rows" stays on the read
            // transaction.
            list->Item("rows", false).setSql(insert);
            list->Item("rows", false).execute();
        }
    }
    pair.Commit();
    EXPECT_EQ(Stored(), 1);
}

TEST_F(TransactionPairTest, AStandaloneQueryCommitsOnlyWhenAsked)
{
    // The query dies with this statement, and its uncommitted row with it.
    NewWriteQuery(connection, insert)->execute();
    EXPECT_EQ(Stored(), 0);
    NewWriteQuery(connection, insert, true)->execute();
    NewQuery(connection, nullptr, insert).execute();
    EXPECT_EQ(Stored(), 2);
    EXPECT_THROW(NewReadQuery(connection, insert)->execute(), DatabaseError);
}

} // namespace
} // namespace quenley::test
