/*
 * Runs statements against throwaway databases and checks what the query layer gives back: values
 * stored and read again, parameters fitted to their columns, rows counted, and failures sorted
 * into kinds. The round trips create a blank database of their own, embedded or on a test server,
 * write through one connection and read through the admin's. The other tests start from the shop's
 * two orders and their lines, and mostly share the fixture's `transaction`, so that an uncommitted
 * change of one step is still there for the next.
 */
#include "shop_database.h"
#include "support/database/test_server.h"

#include <QBuffer>
#include <QRandomGenerator>

namespace quenley::test {
namespace {

using Kind = DatabaseError::Kind;
using QueryTest = ShopTest;

void expectRoundTrip(TestDatabase& database)
{
    database.execute("create table T (N numeric(18, 2), S varchar(20), C char(5), D date, H time, M timestamp,"
                     " F float, X double precision, B boolean, MEMO blob sub_type text, DATA blob)");
    // 100 MiB, a multiple of four, so that filling it as 32-bit numbers leaves no byte unset. The
    // fixed seed gives the same bytes in each run.
    QByteArray document(100 << 20, Qt::Uninitialized);
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(document.data()), document.size() / 4);
    // Values at which a careless conversion shows: the 18 digits of N are more than a double holds
    // exactly, "Ж" must come back without the padding of char(5), and MEMO takes 140,000 bytes in
    // UTF-8, more than one blob segment can hold.
    const Record values{{"N", Decimal("1234567890123456.78")},
                        {"S", "Одиторски доклад"},
                        {"C", "Ж"},
                        {"D", QDate(1812, 9, 7)},
                        {"H", QTime(23, 59, 59, 999)},
                        {"M", QDateTime({2024, 2, 29}, {1, 2, 3, 4})},
                        {"F", 0.1},
                        {"X", 1e-200},
                        {"B", true},
                        {"MEMO", QString("я").repeated(70'000)}};
    // DATA is named here because `values` lacks it: its content comes from a stream.
    Record nulls{{"DATA", {}}};
    for (const auto& [name, value] : values)
        nulls.set(name, {});

    Connection connection(database.options());
    Transaction transaction(connection);
    Query insert(transaction, sql("insert into T values (:n, :s, :c, :d, :h, :m, :f, :x, :b, :memo, :data)"));
    QBuffer source(&document);
    source.open(QIODevice::ReadOnly);
    // The same query runs twice. The second run gives DATA as null, which must take the place of
    // the stream set for the first.
    insert.setStream("DATA", source).execute(values);
    insert.execute(nulls);
    transaction.commit();

    // Committed above, the rows are visible to this other connection. The null row sorts last, so
    // the filled one is checked first.
    Query rows = database.admin().defaultTransaction().query(sql("select * from T order by N nulls last"));
    ASSERT_TRUE(rows.next());
    for (const auto& [name, value] : values)
        EXPECT_EQ(rows[name], value) << qPrintable(name);
    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    rows.readBlob("data", copy);
    // Compared inside EXPECT_TRUE, so that a failure does not print both documents.
    EXPECT_TRUE(copy.data() == document);
    ASSERT_TRUE(rows.next());
    for (const auto& [name, value] : rows.record())
        EXPECT_TRUE(value.isNull()) << qPrintable(name);
    EXPECT_FALSE(rows.next());
}

TEST(RoundTrip, KeepsEveryValueEmbedded)
{
    TestDatabase database(TestDatabase::Blank);
    expectRoundTrip(database);
}

TEST(RoundTrip, KeepsEveryValueOnTheServer)
{
    // The server is declared first and so destroyed last, after the database that lives on it.
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    expectRoundTrip(database);
}

// A text copied piece by piece is the UTF-8 of the text read whole: a character split between the server's pieces
// reads as one, and the mark that begins a text is dropped alike. (The server refuses bytes that are no UTF-8.)
TEST(RoundTrip, ATextCopiedPieceByPieceIsTheTextReadWhole)
{
    TestDatabase database(TestDatabase::Blank);
    database.execute("create table T (N integer, MEMO blob sub_type text)");
    // The third text has its three-byte character at bytes 64,999 to 65,001, across the 65,000
    // mark; the fourth has a four-byte one starting right at that mark. With two marks at its
    // beginning, the last shows whether both ways of reading drop equally many.
    const QByteArray texts[] = {"", "Одиторски доклад", QByteArray(64999, 'a') + "\xE2\x82\xAC" + "z",
                                QByteArray(65000, 'c') + "\xF0\x9F\x98\x80",
                                "\xEF\xBB\xBF\xEF\xBB\xBF"
                                "marked twice"};
    for (int i = 0; i < int(std::size(texts)); ++i)
        database.execute("insert into T values (:N, :M)", {{"N", i}, {"M", texts[i]}});
    Query rows = database.admin().defaultTransaction().query(sql("select N, MEMO from T order by N"));
    int read = 0;
    for (; rows.next(); ++read) {
        QBuffer copy;
        copy.open(QIODevice::WriteOnly);
        rows.readText("MEMO", copy);
        EXPECT_TRUE(copy.data() == rows["MEMO"].toString().toUtf8()) << read;
    }
    // Without this count, a result that ended early would pass with its remaining texts unchecked.
    EXPECT_EQ(read, int(std::size(texts)));
}

// A stream that a statement takes in two places reaches both.
TEST_F(QueryTest, AStreamTakenInTwoPlacesReachesBoth)
{
    // One place is a blob and the other a varchar. A stream read to its end for the first would
    // have nothing left for the second, and the result would be "twice|".
    Query both(transaction, sql("execute block (A blob sub_type text = :T, B varchar(20) = :T) returns (X varchar(50)) "
                                "as begin X = A || '|' || B; suspend; end"));
    QBuffer source;
    source.setData("twice");
    source.open(QIODevice::ReadOnly);
    both.setStream("T", source).execute();
    ASSERT_TRUE(both.next());
    EXPECT_EQ(both["X"].toString(), "twice|twice");
}

TEST_F(QueryTest, TypesIntegerColumnsByTheirNames)
{
    Query query(transaction, sql("select cast(1 as smallint) IS_A, 1 IS_B, cast(1 as smallint) AFFECT_C, 1 AFFECT_D,"
                                 " 1 E_COUNT, 1 THIS_F from RDB$DATABASE"));
    query.prepare();
    std::vector<FieldType> types;
    for (const ColumnInfo& column : query.columns())
        types.push_back(column.type);
    using enum FieldType;
    // IS_ makes a Boolean of a smallint and of an integer, AFFECT_ of the smallint only. THIS_F
    // stays an Integer, as IS_ counts only where the name begins with it.
    EXPECT_THAT(types, testing::ElementsAre(Boolean, Boolean, Boolean, Integer, BigInt, Integer));
}

TEST_F(QueryTest, FitsParametersToTheirColumns)
{
    // Ten letters, but twenty bytes in UTF-8: the limit counts characters.
    EXPECT_EQ(transaction.scalar(sql("update ORDERS set NAME = :NAME where ORDER_ID = 1 returning NAME"),
                                 {{"name", "абвгдежзий"}}),
              "абвгдежзий");
    // A text too long is refused whole, by what writes and by what searches alike.
    database.execute("create procedure NAME_ORDER (ID bigint, NAME varchar(4)) as"
                     " begin update ORDERS set NAME = :NAME where ORDER_ID = :ID; end");
    for (const char* writing :
         {"update ORDERS set NAME = :NAME where ORDER_ID = 1 returning NAME",
          "insert into ORDERS (ORDER_ID, NAME) values (3, :NAME)", "execute procedure NAME_ORDER(1, :NAME)"}) {
        // For the procedure, its own parameter of 4 characters sets the limit, not the column of
        // 10 that it writes to.
        const int limit = QString(writing).contains("NAME_ORDER") ? 4 : 10;
        EXPECT_THAT(
            [&] {
                transaction.execute(sql(writing), {{"NAME", "абвгдежзийк"}});
            },
            testing::Throws<TextTooLongError>(testing::AllOf(testing::Property(&TextTooLongError::parameter, "NAME"),
                                                             testing::Property(&TextTooLongError::limit, limit))))
            << writing;
    }
    for (const char* searching :
         {"select count(*) from ORDERS where NAME containing :NAME", "select ORDER_ID from ORDERS where NAME = :NAME"})
        EXPECT_THROW(transaction.scalar(sql(searching), {{"NAME", "second-hand car"}}), TextTooLongError) << searching;
    // Read outside `transaction`, whose ten-letter name for order 1 is not committed, so both
    // stored names are still the old ones.
    EXPECT_EQ(database.rows("select NAME from ORDERS order by 1"), QStringList({"first", "second"}));
    // A third decimal is rounded, 1.005 to 1.01, and the text "11" serves as a number.
    EXPECT_EQ(transaction.scalar(sql("update LINES set AMOUNT = :A where LINE_ID = :ID returning AMOUNT"),
                                 {{"A", Decimal("1.005")}, {"ID", "11"}}),
              Decimal("1.01"));
    // A parameter given as null matches both orders, but one not given at all is an error.
    const SqlText optional = sql("select count(*) from ORDERS where :ID is null or ORDER_ID = :ID");
    EXPECT_EQ(transaction.scalar(optional, {{"ID", {}}}), 2);
    EXPECT_EQ(transaction.scalar(optional, {{"ID", 2}}), 1);
    EXPECT_THROW(transaction.scalar(optional), DataError);
    // Cut to 16 bits, 65,537 would become 1 and pass for an ordinary flag.
    EXPECT_THROW(transaction.execute(sql("update ORDERS set IS_OPEN = :N"), {{"N", 65'537}}), DataError);
    // Cut to the three characters of 'all', "allotment" would match it.
    EXPECT_THROW(transaction.scalar(sql("select 1 from ORDERS where :N = 'all'"), {{"N", "allotment"}}), DataError);
}

TEST_F(QueryTest, RunsBlocksAndCountsChangedRows)
{
    const SqlText block = sql("execute block (N int = :N) returns (I int) as"
                              " begin I = 0; while (:I < :N) do begin I = I + 1; suspend; end end");
    EXPECT_THAT(transaction.column(block, {{"N", 3}}), testing::ElementsAre(1, 2, 3));
    EXPECT_EQ(transaction.execute(sql("update ORDERS set IS_OPEN = 0")), 2);
}

TEST_F(QueryTest, TheSameTextCanRunInsideItsOwnLoop)
{
    // The inner reading must not disturb the outer cursor, although both have the same text: two
    // outer rows times two inner ones make 4.
    const SqlText names = sql("select NAME from ORDERS");
    int pairs = 0;
    for (Query outer = transaction.query(names); outer.next();)
        pairs += std::ssize(transaction.column(names));
    EXPECT_EQ(pairs, 4);
}

TEST_F(QueryTest, AResultCutShortByItsTransactionIsAnError)
{
    Query rows = transaction.query(sql("select NAME from ORDERS"));
    rows.next();
    transaction.commit();
    // Returning false here would pass for the regular end after one of two rows. Executing again
    // starts a new result.
    EXPECT_THROW(rows.next(), DataError);
    EXPECT_TRUE(rows.execute().next());
}

TEST_F(QueryTest, ErrorsSayWhatTheServerRefused)
{
    const auto failure = [&](const char* text) { return failureOf([&] { transaction.execute(sql(text)); }); };

    const DatabaseError refusal = failure("update LINES set AMOUNT = -1");
    EXPECT_EQ(refusal.kind(), Kind::NamedException);
    EXPECT_EQ(refusal.exceptionName(), "ERR_NEGATIVE");
    EXPECT_EQ(refusal.exceptionKey(), "NegativeAmount");
    EXPECT_EQ(refusal.statement(), "update LINES set AMOUNT = -1");
    EXPECT_EQ(refusal.code(), 335544517);
    EXPECT_EQ(refusal.sqlCode(), -836);

    // The second order would take the key of the first.
    EXPECT_EQ(failure("update ORDERS set ORDER_ID = 1").kind(), Kind::UniqueViolation);
    EXPECT_EQ(failure("delete from ORDERS").kind(), Kind::ForeignKeyViolation);
    EXPECT_EQ(failure("update ORDERS set NAME = null").kind(), Kind::NullViolation);
    EXPECT_TRUE(failure("select WRONG from ORDERS").message().contains("WRONG"));

    Transaction other(connection);
    other.execute(sql("update ORDERS set NAME = 'mine'"));
    EXPECT_EQ(failure("update ORDERS set NAME = 'ours'").kind(), Kind::LockConflict);
    // Frees the rows before the next check, which expects the same kind of error and would
    // otherwise get it from this lock.
    other.rollback();

    // A row lost under a statement by another's change of the same moment, which no test can time, fails with the
    // same code as a cursor's update before its first fetch.
    EXPECT_EQ(failure("execute block as declare c cursor for (select ORDER_ID from ORDERS); begin open c;"
                      " update ORDERS set NAME = 'ours' where current of c; close c; end")
                  .kind(),
              Kind::LockConflict);
}

TEST_F(QueryTest, GeneratorsCountIn64Bits)
{
    connection.nextGeneratorValue("GEN_SHOP", INT_MAX);
    // The sum, 2,147,483,748, is past the range of int; 101LL makes the test itself add in 64
    // bits. The name is found in lower case too.
    EXPECT_EQ(connection.nextGeneratorValue("gen_shop"), 101LL + INT_MAX);
    // A name that carries on as an expression must fail, not run as part of the statement.
    EXPECT_THROW(connection.nextGeneratorValue("GEN_SHOP, 1) + (1"), DatabaseError);
}

TEST_F(QueryTest, KeptStatementsDoNotBlockDefinitions)
{
    // Leaves `connection` without the admin's beside it when the table is dropped.
    database.admin().close();
    Transaction& automatic = connection.defaultTransaction();
    automatic.scalar(sql("select count(*) from LINES"));
    automatic.executeVerbatim("drop table LINES");
    // The text that ran before must now fail, not be answered through a statement kept from before
    // the drop.
    EXPECT_THROW(automatic.scalar(sql("select count(*) from LINES")), DatabaseError);
}

} // namespace
} // namespace quenley::test
