/*
 * Exercises an in-memory table from single edits up to clones, master and detail, change signals
 * and its two file formats. Most tests start from the same three rows with the cursor on the
 * first. Setting a value opens an edit on the current row; posting it, or moving the cursor, runs
 * the checks and only then gives the row its place in the sort and the filter. A refused post
 * leaves the edit open, so several tests look at the state after the exception as well as at the
 * exception itself. The file tests at the end also build damaged input byte by byte.
 */
#include "platform/data/data_set.h"
#include "platform/data/errors.h"
#include "platform/data/table_file.h"
#include "support/database/test_database.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace quenley {
namespace {

// Joins the NAME of the rows in the order given, so one comparison checks both which rows are
// there and their order.
QString names(const std::vector<Row>& rows)
{
    QStringList list;
    for (const Row& row : rows)
        list << row["NAME"].toString();
    return list.join(' ');
}

// Holds three rows that differ on purpose: pear (1) has no parent, Apple (2) hangs under 3, and
// éclair (3) hangs under 1 and has no amount. The null parent, the null amount, the mixed case and
// the accent are what the sort, search, tree and sum tests rely on, so a change here shifts their
// expected values.
class MemoryTable : public testing::Test
{
protected:
    MemoryTable()
    {
        table.createTable({Field{"ID", FieldType::BigInt}, Field{"NAME", "Name", FieldType::String, 6},
                           Field{"PARENT", FieldType::BigInt}, Field{"AMOUNT", "Amount", FieldType::Decimal, 2}});
        table.append({{"ID", 1}, {"NAME", "pear"}, {"AMOUNT", 10}});
        table.append({{"ID", 2}, {"NAME", "Apple"}, {"PARENT", 3}, {"AMOUNT", Decimal("0.25")}});
        table.append({{"ID", 3}, {"NAME", "éclair"}, {"PARENT", 1}});
        // Appending moves the cursor, and the tests count on starting at pear.
        table.first();
    }

    DataSet table;
};

TEST_F(MemoryTable, AnEditShowsAtOnceAndCancelRestores)
{
    // Field names match in any case. The text has eight characters for a field of six: an edit
    // holds it whole, and the length counts only when the row is posted.
    table.set("name", "абвгдежз");
    table.set("AMOUNT", Decimal("1.005"));
    EXPECT_EQ(table["NAME"], "абвгдежз") << "never cut";
    // The field has two decimals, and a tie goes away from zero: 1.005 becomes 1.01.
    EXPECT_EQ(table["AMOUNT"], Decimal("1.01"));
    EXPECT_EQ(table.oldValue("NAME"), "pear");
    table.cancel();
    EXPECT_EQ(table["NAME"], "pear");

    table.append();
    table.cancel();
    // Cancelling an appended row returns the cursor to where it stood before.
    EXPECT_EQ(table.position(), 0);
    table.next();
    // The new row goes in before the current one, Apple. Moving to the last row then posts it,
    // whereas the empty row appended next is dropped when the cursor leaves it, so only fig is
    // added.
    table.insert();
    table.set("NAME", "fig");
    table.last();
    table.append();
    table.first();
    EXPECT_EQ(names(table.rows()), "pear fig Apple éclair");
}

TEST_F(MemoryTable, PostListsEveryEmptyRequiredFieldAndKeepsTheEdit)
{
    // A label with a mnemonic is named as it reads.
    table.field("NAME").required().label("&Name");
    table.field("AMOUNT").required().label("Amount && total");
    table.append();
    // A text of blanks counts as empty, so NAME is listed beside AMOUNT, which was never set.
    table.set("NAME", " ");
    EXPECT_THAT([&] { table.first(); }, testing::ThrowsMessage<ValidationError>(testing::StrEq(
                                            "Not all required fields are filled in.\nFill in the fields:\n• Name\n• "
                                            "Amount & total")));
    EXPECT_EQ(table.state(), DataSet::State::Insert);
    // The refused row is still the current one, at index 3 behind the three posted rows.
    EXPECT_EQ(table.position(), 3);
}

TEST_F(MemoryTable, PostRefusesATextLongerThanItsFieldAndKeepsItWhole)
{
    table.set("NAME", "абвгдеж");
    // Moving on posts the edit first, so the move itself throws and the cursor stays.
    EXPECT_THAT([&] { table.next(); }, testing::ThrowsMessage<ValidationError>(testing::StrEq(
                                           "Name: the text has 7 characters, and at most 6 fit. Shorten it.")));
    EXPECT_EQ(table.state(), DataSet::State::Edit);
    EXPECT_EQ(table["NAME"], "абвгдеж");
    EXPECT_EQ(table.oldValue("NAME"), "pear");

    // Length is counted in whole characters and not in QChar units, or these six would be refused
    // as twelve.
    table.set("NAME", "🍐🍎🍋🍒🍑🍇"); // six characters, twelve UTF-16 units
    table.post();
    // A one-call append that is refused leaves no row behind, unlike an edit made step by step.
    EXPECT_THROW(table.append({{"ID", 4}, {"NAME", "avocado"}}), ValidationError);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.rowAt(0)["NAME"], "🍐🍎🍋🍒🍑🍇");
}

TEST_F(MemoryTable, HooksFillAndRefuseRows)
{
    QStringList log;
    table.field("AMOUNT").range(0, 100).initially(5);
    table.newRow.add([&] { table.set("ID", 9); });
    table.onChange("NAME", [&] { log << "name"; });
    table.afterPost.add([&] { log << "posted"; });
    table.beforePost.add([&] {
        if (table["NAME"] == "bad")
            throw Error("no");
    });
    {
        // The hook is tied to this object's lifetime. The object is destroyed at the end of the
        // block, so "stale" must never reach the log.
        const QObject gone;
        table.afterPost.add(&gone, [&] { log << "stale"; });
    }

    EXPECT_THROW(table.append({{"NAME", "bad"}}), Error);
    const Row added = table.row(table.append({{"NAME", "good"}}));
    // The first "name" comes from the row that beforePost refused: its change was reported, but
    // the exception kept afterPost from running. The good row adds the other two entries.
    EXPECT_EQ(log, QStringList({"name", "name", "posted"}));
    EXPECT_EQ(added["ID"], 9);
    EXPECT_EQ(added["AMOUNT"], 5);
    // A range is checked as soon as the value is set, not at the post as the text length is.
    EXPECT_THROW(table.set("AMOUNT", 101), ValidationError);
    EXPECT_THROW(table.setText("AMOUNT", "1x"), ValidationError);
    table.setReadOnly(true);
    EXPECT_THROW(table.remove(), DataError);
    // Three rows and the good one: the bad row was withdrawn, and the read-only table refused the
    // removal.
    EXPECT_EQ(table.rowCount(), 4);
}

TEST_F(MemoryTable, PostedRowsTakeTheirPlaceInTheSortAndTheFilter)
{
    table.setSort("NAME");
    // The order is that of a reader, not of character codes, which would put é behind p.
    EXPECT_EQ(names(table.rows()), "Apple éclair pear");
    table.update(table.find("ID", 2).id(), {{"NAME", "Zest"}});
    // The order is now éclair, pear, Zest, so the cursor is on the updated row at its new place.
    EXPECT_EQ(table.position(), 2);
    table.setSort("AMOUNT desc;NAME");
    table.setFilter([](const Row& row) { return !row["AMOUNT"].isNull(); });
    EXPECT_EQ(names(table.rows()), "pear Zest");
    table.set("AMOUNT", {});
    // The row no longer passes the filter, but it stays in view while it is being edited. The post
    // takes it out, the cursor falls back to pear, and allRows still counts it.
    EXPECT_EQ(table.rowCount(), 2);
    table.post();
    EXPECT_EQ(table["NAME"], "pear");
    EXPECT_EQ(table.allRows().size(), 3u);
}

TEST_F(MemoryTable, SearchesFollowChanges)
{
    // The text "2" finds the number 2, as the key is converted to the field's type.
    EXPECT_TRUE(table.locate("ID", "2"));
    table.update(table.currentId(), {{"ID", 7}});
    // A search after a change must not answer from the old key.
    EXPECT_FALSE(table.find("ID", 2));
    EXPECT_EQ(table.find({{"ID", 7}, {"AMOUNT", 0.25}})["NAME"], "Apple");
    // An empty value searches for null, and pear is the first row without a parent.
    EXPECT_EQ(table.find("PARENT", {})["NAME"], "pear");
    EXPECT_FALSE(table.find("NAME", "apple"));
    EXPECT_TRUE(table.find("NAME", "apple", Match::IgnoreCase));
    // A prefix search ignores case, for accented letters too.
    EXPECT_TRUE(table.find("NAME", "ÉC", Match::Prefix));
    table.remove();
    EXPECT_FALSE(table.findAnywhere("ID", 7));
}

TEST_F(MemoryTable, FormsATreeEvenWithACycle)
{
    table.setTree("ID", "PARENT");
    table.load({{"ID", 4}, {"NAME", "lost"}, {"PARENT", 99}});
    // Each row is followed by its own children: éclair under pear, Apple under éclair. The parent
    // 99 does not exist, so "lost" is shown as a root rather than left out.
    EXPECT_EQ(names(table.descendantsOf(kNoRow)), "pear éclair Apple lost");
    // Gives pear the parent 2 and closes the ring 1, 2, 3. The walk must end, and must not list
    // the starting row among its own descendants.
    table.store(table.currentId(), "PARENT", 2);
    EXPECT_EQ(names(table.descendantsOf(table.currentId())), "éclair Apple");
}

TEST_F(MemoryTable, FieldsAddedLaterCalculateLookUpAndSum)
{
    table.addField(
        Field{"TWICE", FieldType::Decimal}.calculated([](const Row& row) { return row["AMOUNT"].toDecimal() * 2; }));
    // The table looks names up in itself, so the parent's name comes from another row of the same
    // data.
    table.addField(Field{"PARENT_NAME"}.lookedUp("PARENT", table, "ID", "NAME"));
    table.addField(Field{"TOTAL"}.aggregate(Aggregate::Sum, "AMOUNT").money());
    table.addField(Field{"KIND", FieldType::Integer}.choicesFrom({"Fresh", "Dried"}));
    table.field("PARENT").lookup(table, "ID", "NAME");

    // Typed text is matched to a choice in any case and stored as its index: Fresh is 0, Dried is
    // 1. The lookup below likewise turns a typed name into the key of its row.
    table.setText("KIND", "dried");
    table.setText("PARENT", "apple");
    table.setText("AMOUNT", "1000");
    EXPECT_EQ(table["KIND"], 1);
    EXPECT_EQ(table["PARENT"], 2);
    EXPECT_EQ(table.text("PARENT"), "Apple");
    EXPECT_EQ(table["PARENT_NAME"], "Apple");
    EXPECT_EQ(table["TWICE"], 2000);
    // The sum takes in the edit before it is posted: 1000 and Apple's 0.25. Cancelling brings back
    // 10 + 0.25.
    EXPECT_EQ(table.text("TOTAL"), "1,000.25");
    table.cancel();
    EXPECT_EQ(table["TOTAL"], Decimal("10.25"));
    // Null amounts are not counted: 10.25 is divided by two rows, not three.
    EXPECT_EQ(table.aggregate(Aggregate::Average, "AMOUNT"), Decimal("5.125"));
    table.clear();
    EXPECT_EQ(table["TOTAL"], 0);
}

// A message names a record by what its user calls it: his own name for it before a name looked up (a product's, for
// a link to it), that before a code, and a name shown beside (a department's) only when nothing else has one.
TEST(RecordName, IsTheUsersOwnNameThenALookedUpOneThenACode)
{
    DataSet products;
    products.createTable({Field{"PRODUCT_ID", FieldType::BigInt}, Field{"PRODUCT_NAME", FieldType::String, 20}});
    products.append({{"PRODUCT_ID", 7}, {"PRODUCT_NAME", "Statutory audit"}});
    DataSet rows;
    rows.createTable({Field{"ID", FieldType::BigInt}, Field{"DEPARTMENT_NAME", FieldType::String, 20}.readOnly(),
                      Field{"PRODUCT_ID", FieldType::BigInt}, Field{"TYPE_CODE", FieldType::String, 5},
                      Field{"TYPE_NAME", FieldType::String, 20}, Field{"NOTE_BLOB_NAME", FieldType::Blob}});
    rows.field("PRODUCT_ID").lookup(products, "PRODUCT_ID", "PRODUCT_NAME");
    // Each case takes away the name that won in the case before, so the next in rank must show.
    // Names are trimmed, and one of blanks only is passed over, which is why the third case falls
    // to the code. An ID alone is no name.
    const struct
    {
        Record values;
        const char* name;
    } cases[] = {
        {{{"DEPARTMENT_NAME", "Tax"}, {"PRODUCT_ID", 7}, {"TYPE_CODE", "F"}, {"TYPE_NAME", " Fraud "}}, "Fraud"},
        {{{"DEPARTMENT_NAME", "Tax"}, {"PRODUCT_ID", 7}, {"TYPE_CODE", "F"}}, "Statutory audit"},
        {{{"DEPARTMENT_NAME", "Tax"}, {"TYPE_CODE", "F"}, {"TYPE_NAME", "  "}}, "F"},
        {{{"DEPARTMENT_NAME", "Tax"}}, "Tax"},
        {{{"ID", 1}}, ""},
    };
    for (const auto& [values, name] : cases)
        EXPECT_EQ(rows.recordName(rows.append(values)), name) << name;
    EXPECT_EQ(rows.recordName(kNoRow), "");
}

TEST_F(MemoryTable, ACloneSharesTheRowsAndOutlivesThem)
{
    DataSet children;
    {
        DataSet original;
        original.load(table);
        // The clone has its own filter over the same rows, so it shows only Apple and éclair.
        children.cloneFrom(original, [](const Row& row) { return !row["PARENT"].isNull(); });
        children.update(children.currentId(), {{"NAME", "quince"}});
        original.append({{"NAME", "plum"}, {"PARENT", 1}});
        original.remove(original.find("ID", 3).id());
        // Changes pass both ways: the rename made through the clone shows here, and the row
        // appended and the one removed here show in the clone.
        EXPECT_EQ(names(original.rows()), "pear quince plum");
        EXPECT_EQ(names(children.rows()), "quince plum");
    }
    // The rows went with the original, so the clone must close itself rather than keep pointing to
    // them.
    EXPECT_FALSE(children.isOpen());
    EXPECT_TRUE(children.isEmpty());
}

TEST_F(MemoryTable, ADetailShowsAndMakesRowsOfItsMaster)
{
    DataSet children;
    children.cloneFrom(table);
    children.setMaster(&table, "ID", "PARENT");
    // The new row takes PARENT 1 from the master's current row; nothing here sets it.
    children.append();
    children.set("NAME", "plum");
    // Moving the master posts the open row of the detail, which then shows the children of éclair
    // (3). Back on pear, plum is there beside éclair.
    table.last();
    EXPECT_EQ(names(children.rows()), "Apple");
    table.first();
    EXPECT_EQ(names(children.rows()), "éclair plum");
}

TEST_F(MemoryTable, ItsSignalsAloneKeepAViewInStep)
{
    // Stands in for a view: it is filled once and from then on changed by the signals alone, so a
    // missing, surplus or misplaced signal makes it differ from the table.
    std::vector<RowId> mirror = table.rowIds();
    RowId cursor = table.currentId();
    QObject::connect(&table, &DataSet::reset, [&] { mirror = table.rowIds(); });
    QObject::connect(&table, &DataSet::currentChanged, [&] { cursor = table.currentId(); });
    // The handler asks for the row at the index, so the row must be in place before the signal is
    // sent.
    QObject::connect(&table, &DataSet::rowInserted,
                     [&](int at) { mirror.insert(mirror.begin() + at, table.rowIdAt(at)); });
    QObject::connect(&table, &DataSet::rowRemoved, [&](int at) { mirror.erase(mirror.begin() + at); });
    table.setCached(true);
    table.setFilter([](const Row& row) { return row["AMOUNT"] != 0; });

    // A fixed seed repeats the same steps in every run, so the step number in a failure message
    // can be reached again.
    QRandomGenerator random(7);
    const std::function<void()> steps[] = {[&] { table.append(); },
                                           [&] { table.insert(); },
                                           [&] { table.set("AMOUNT", random.bounded(9)); },
                                           [&] { table.set("AMOUNT", random.bounded(9)); },
                                           [&] { table.post(); },
                                           [&] { table.cancel(); },
                                           [&] { table.remove(); },
                                           [&] {
                                               table.load({{"AMOUNT", random.bounded(9)}});
                                           },
                                           [&] { table.setPosition(random.bounded(table.rowCount() + 1)); },
                                           [&] { table.setSort(random.bounded(2) ? "AMOUNT" : ""); },
                                           [&] { random.bounded(9) ? table.acceptUpdates() : table.cancelUpdates(); }};
    for (int i = 0; i < 3000; ++i) {
        steps[random.bounded(int(std::size(steps)))]();
        ASSERT_EQ(mirror, table.rowIds()) << i;
        ASSERT_EQ(cursor, table.currentId()) << i;
        ASSERT_EQ(table.position() < 0, table.isEmpty()) << i;
    }

    QSignalSpy resets(&table, &DataSet::reset);
    QSignalSpy inserts(&table, &DataSet::rowInserted);
    {
        // While the batch lives, the inserts are held back; together they come out as one reset.
        const DataSet::Batch batch(table);
        table.append({{"AMOUNT", 1}});
        table.append({{"AMOUNT", 2}});
    }
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(inserts.size(), 0);
}

TEST_F(MemoryTable, SurvivesBothFileFormatsAndRefusesTheirFragments)
{
    table.addField(Field{"NOTE", FieldType::Memo});
    table.addField(Field{"DATA", FieldType::Blob});
    table.addField(Field{"AT", FieldType::DateTime});
    // Values that a format easily loses: an empty text that is not null, outer blanks, a line
    // break, markup, a control character, a zero byte and milliseconds. The explicit length of 2
    // keeps the zero byte from ending the data.
    table.update(table.currentId(), {{"NAME", ""},
                                     {"NOTE", " a\r\n<b>\x01 "},
                                     {"DATA", QByteArray("\0\xFF", 2)},
                                     {"AT", QDateTime({2024, 1, 2}, {3, 4, 5, 6})}});
    QBuffer binary;
    binary.open(QIODevice::WriteOnly);
    writeTableFile(table, binary);
    const auto readBinary = [](DataSet& target, QByteArray bytes) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        readTableFile(target, buffer);
    };
    const std::pair<QByteArray, std::function<void(DataSet&, const QByteArray&)>> formats[] = {
        {binary.data(), readBinary}, {toTableXml(table).trimmed(), fromTableXml}};

    for (const auto& [bytes, read] : formats) {
        DataSet copy;
        read(copy, bytes);
        // Each shorter beginning must be refused, the empty one included. The copy was filled
        // before the loop and is compared after it, so a failed read must also leave the rows
        // already there untouched.
        for (int length = 0; length < bytes.size(); ++length)
            ASSERT_THROW(read(copy, bytes.left(length)), DataError) << length;
        ASSERT_EQ(copy.rowCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(copy.rowAt(i).record(), table.rowAt(i).record());
    }
}

TEST_F(MemoryTable, ReadsHandWrittenXmlByColumnName)
{
    fromTableXml(table, R"(<Table><Column Name="amount" Type="decimal" Scale="1"/><Column Name="OTHER" Type="date"/>
        <Row><Value Column="amount">2.5</Value><Value Column="OTHER">2024-02-29</Value></Row><Row/></Table>)");
    // Reading replaces the three rows of the fixture but keeps the table's own fields: "amount"
    // finds AMOUNT in any case, and OTHER is passed over. The empty Row element still makes a row.
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.sum("AMOUNT"), Decimal("2.5"));
    EXPECT_FALSE(table.hasField("OTHER"));
}

/// A hand-written binary table of one column CELL of the type given and one row that holds `cell`, as the format lays
/// it out.
template <typename Cell>
QByteArray OneCellTable(const char* type, const Cell& cell)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Fixes the encoding, so the bytes do not depend on the Qt release the test is built with.
    stream.setVersion(QDataStream::Qt_6_0);
    stream << quint32(0x51544231) << qint32(1) << QByteArray("CELL") << QByteArray(type) << 0 << 0;
    // The cell's C++ type decides how many bytes are written, so dates and times must be passed as
    // qint64: a plain int would be four bytes short.
    stream << quint8('R') << true << cell << quint8('E');
    return bytes;
}

/// The one cell of such a table, read from the file as any table file is.
Value ReadOneCell(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    DataSet table;
    readTableFile(table, buffer);
    return table.rowAt(0)["CELL"];
}

// A date or a time that no day has, as a damaged file brings it, is refused with the file rather than read as none or
// as another moment.
TEST(TableFile, RefusesACellThatNoDateOrTimeHas)
{
    // Milliseconds in a day. A time is stored as milliseconds since midnight, a date as its Julian
    // day number, and a datetime as day number times this plus the milliseconds, so newYear * day
    // + 1 is one millisecond past midnight.
    constexpr qint64 day = 86'400'000;
    const qint64 newYear = QDate(2026, 1, 1).toJulianDay();
    EXPECT_EQ(ReadOneCell(OneCellTable("date", newYear)), Value(QDate(2026, 1, 1)));
    EXPECT_EQ(ReadOneCell(OneCellTable("time", day - 1)), Value(QTime(23, 59, 59, 999)));
    EXPECT_EQ(ReadOneCell(OneCellTable("datetime", newYear * day + 1)), Value(QDate(2026, 1, 1), QTime(0, 0, 0, 1)));

    const struct
    {
        const char* type;
        qint64 cell;
    } damaged[] = {
        {"time", -1},
        {"time", day},
        {"date", qint64(1) << 40},
        {"date", std::numeric_limits<qint64>::min()},
        {"datetime", -1},
        {"datetime", std::numeric_limits<qint64>::min()},
    };
    for (const auto& [type, cell] : damaged)
        EXPECT_THROW(ReadOneCell(OneCellTable(type, cell)), DataError) << type << " " << cell;
}

// A text is written as UTF-8, so bytes that are no UTF-8 are damage: refused rather than stored with the broken
// characters replaced. Text of any script, and an empty one, is read as written.
TEST(TableFile, RefusesATextThatIsNoUtf8)
{
    const QString scripts = QString::fromUtf8("Счёт 監査 \xF0\x9F\x93\x8E");
    for (const char* type : {"string", "memo"}) {
        EXPECT_EQ(ReadOneCell(OneCellTable(type, scripts.toUtf8())), Value(scripts)) << type;
        EXPECT_EQ(ReadOneCell(OneCellTable(type, QByteArray())).toString(), QString()) << type;
        // Needed beside the line above, since an empty QString and a null one compare equal.
        EXPECT_FALSE(ReadOneCell(OneCellTable(type, QByteArray())).isNull()) << type;
        // In turn: a lead byte alone, a byte that UTF-8 never uses, a lead byte without its
        // continuation, a character cut short, and an encoded surrogate.
        for (const QByteArray& damaged : {QByteArray("\xD0"), QByteArray("a\xFF"), QByteArray("\xC3\x28"),
                                          QByteArray("\xF0\x9F\x93"), QByteArray("\xED\xA0\x80")})
            EXPECT_THROW(ReadOneCell(OneCellTable(type, damaged)), DataError)
                << type << " " << damaged.toHex().toStdString();
    }
}

} // namespace
} // namespace quenley
