#include "platform/data/data_set.h"
#include "platform/data/prefetched_rows.h"
#include "shop_database.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Three orders, the third without lines; the lines of order 1 come in the order of their amounts, largest first.
class Prefetched : public ShopTest
{
protected:
    Prefetched()
    {
        database.execute("insert into ORDERS (ORDER_ID, NAME) values (3, 'third')");
        database.execute("insert into LINES values (12, 1, 99)");
        database.execute("insert into LINES values (13, 1, 5)");
    }

    const SqlText single = sql("select LINE_ID, AMOUNT from LINES where ORDER_ID = :ORDER_ID and AMOUNT < :MOST "
                               "order by AMOUNT desc");
    const SqlText all = sql("select ORDER_ID, LINE_ID, AMOUNT from LINES where AMOUNT < :MOST order by AMOUNT desc");

    /// "LINE_ID:AMOUNT" of each row.
    static QString lines(const std::vector<Record>& rows)
    {
        QStringList shown;
        for (const Record& row : rows)
            shown << row["LINE_ID"].toString() + ':' + row["AMOUNT"].toDecimal().toString();
        return shown.join(' ');
    }
    static QString lines(const DataSet& data)
    {
        QStringList shown;
        for (const Row& row : data.rows())
            shown << row["LINE_ID"].toString() + ':' + row["AMOUNT"].toDecimal().toString();
        return shown.join(' ');
    }
};

// Every value of the key gets what its own statement would give, in its order and with its columns, a value without
// rows and a null value none; all of it from one reading, so that a change made afterwards is not seen.
TEST_F(Prefetched, EachValueGetsTheRowsOfItsOwnStatementFromOneReading)
{
    const Params most{{"MOST", 50}};
    QStringList alone;
    for (const int order : {1, 2, 3})
        alone << lines(readRecords(transaction, single, Params(most).set("ORDER_ID", order)));
    transaction.commit();

    PrefetchedRows prefetched(connection, single, all, "ORDER_ID", most);
    EXPECT_FALSE(prefetched.isRead()) << "read on first use";
    QStringList together;
    for (const int order : {1, 2, 3})
        together << lines(readRecords(transaction, single, Params(most).set("ORDER_ID", order)));
    EXPECT_EQ(together, alone);
    EXPECT_EQ(together, QStringList({"11:10.50 13:5.00", "21:20.00", ""}));
    database.execute("insert into LINES values (14, 3, 1)");
    EXPECT_EQ(lines(readRecords(transaction, single, Params(most).set("ORDER_ID", 3))), "");
    EXPECT_EQ(lines(readRecords(transaction, single, Params(most).set("ORDER_ID", Value()))), "");
    EXPECT_EQ(prefetched.answered(), 5);

    // A data set of that select takes the same rows, with the select's columns only, and follows its master.
    DataSet orders(transaction), details(transaction);
    orders.define({.select = sql("select ORDER_ID, NAME from ORDERS order by ORDER_ID")});
    details.define({.select = single});
    details.setParam("MOST", 50);
    details.setMaster(&orders, "ORDER_ID");
    details.open();
    EXPECT_EQ(lines(details), "11:10.50 13:5.00");
    EXPECT_FALSE(details.hasField("ORDER_ID"));
    orders.next();
    EXPECT_EQ(lines(details), "21:20.00");
    orders.next();
    EXPECT_EQ(lines(details), "") << "the line added afterwards is not seen";
    EXPECT_EQ(prefetched.answered(), 8);
}

// Only the same statement with the same other values is answered; any other reading goes to the database, also once
// the prefetch has ended.
TEST_F(Prefetched, OtherStatementsAndOtherValuesAreReadFromTheDatabase)
{
    std::optional<PrefetchedRows> prefetched(std::in_place, connection, single, all, "ORDER_ID", Params{{"MOST", 50}});
    EXPECT_EQ(lines(readRecords(transaction, single, {{"ORDER_ID", 1}, {"MOST", 100}})), "12:99.00 11:10.50 13:5.00");
    EXPECT_EQ(lines(readRecords(transaction, sql("select LINE_ID, AMOUNT from LINES where ORDER_ID = :ORDER_ID"),
                                {{"ORDER_ID", 2}, {"MOST", 50}})),
              "21:20.00");
    EXPECT_FALSE(prefetched->isRead());
    EXPECT_EQ(lines(readRecords(transaction, single, {{"ORDER_ID", 1}, {"MOST", 50}})), "11:10.50 13:5.00");
    prefetched.reset();
    database.execute("insert into LINES values (14, 1, 7)");
    EXPECT_EQ(lines(readRecords(transaction, single, {{"ORDER_ID", 1}, {"MOST", 50}})), "11:10.50 14:7.00 13:5.00");
}

// Without a key the statement itself is read once; without a statement for all values, only a null key is answered;
// and a statement with a parameter that the prefetch does not give is refused rather than answered wrongly.
TEST_F(Prefetched, AnUnkeyedStatementIsReadOnceAndANullKeyNeedsNoStatement)
{
    const SqlText names = sql("select NAME from ORDERS where ORDER_ID < :LIMIT order by ORDER_ID");
    PrefetchedRows once(connection, names, {}, {}, {{"LIMIT", 3}});
    PrefetchedRows nulls(connection, single, {}, "ORDER_ID", {{"MOST", 50}});
    const auto read = [&] { return readRecords(transaction, names, {{"LIMIT", 3}}); };
    EXPECT_EQ(read().size(), 2);
    database.execute("delete from LINES");
    database.execute("delete from ORDERS");
    EXPECT_EQ(read().size(), 2) << "kept from the first reading";
    EXPECT_EQ(once.answered(), 2);

    EXPECT_TRUE(readRecords(transaction, single, {{"ORDER_ID", Value()}, {"MOST", 50}}).empty());
    EXPECT_TRUE(readRecords(transaction, single, {{"ORDER_ID", Value()}, {"MOST", Value()}}).empty())
        << "a detail of no master row, whose other values are null too";
    EXPECT_EQ(nulls.answered(), 2);
    EXPECT_TRUE(readRecords(transaction, single, {{"ORDER_ID", 1}, {"MOST", 50}}).empty()) << "read from the database";
    EXPECT_EQ(nulls.answered(), 2);

    PrefetchedRows unsaid(connection, single, all, "ORDER_ID", {});
    EXPECT_THAT(errorOf([&] {
                    readRecords(transaction, single, {{"ORDER_ID", 1}, {"MOST", 50}});
                }),
                HasSubstr("\"MOST\""));
}

} // namespace
} // namespace quenley::test
