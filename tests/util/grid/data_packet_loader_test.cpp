/*
 * Feeds XML data packets to LoadMemTableFromXMLDataPacket and checks the table that results, or
 * the refusal. The rule behind the tests is that a load either replaces the table's columns and
 * rows completely or throws an Error with a message and changes nothing. To show the second half,
 * a table is first filled from kOptions, whose two columns and three rows must still be there
 * after a failure. One packet is built through the packet classes, so writing is checked along
 * with reading; the others are put together as text.
 */
#include "platform/data/data_set.h"
#include "util/grid/data_packet_loader.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Options of the messaging settings, as the program's packet carries them.
const QByteArray kOptions = "\xEF\xBB\xBF"
                            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="ID" fieldtype="string.uni" required="true" WIDTH="20"/>
<FIELD attrname="VALUE" fieldtype="string.uni" required="true" WIDTH="120"/>
</FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW ID="General" VALUE="General options"/><ROW ID="Events" VALUE="Application event occurrences"/>
<ROW ID="WorkingPaperComplete" VALUE="Engagement working papers: Completed"/>
</ROWDATA></DATAPACKET>)";

QByteArray Packet(const QString& fields, const QString& rows)
{
    // Both texts go into a single arg call, so a percent sign followed by a digit in the fields is
    // not taken for a place to put the rows.
    return QString("<DATAPACKET><METADATA><FIELDS>%1</FIELDS></METADATA><ROWDATA>%2</ROWDATA></DATAPACKET>")
        .arg(fields, rows)
        .toUtf8();
}

TEST(DataPacketLoader, ReadsBackEveryTypeAsWrittenWithNullsAndEmptyTextsApart)
{
    struct Case
    {
        const char* Code;
        int Width;
        QString Text;
        Value Expected;
    };
    // Whole numbers are tried at the limits of their type. "ui8" ends at the largest signed 64-bit
    // number, as that is the widest integer used for a value here, and "ui4" needs 64 bits because
    // 4294967295 does not fit an int. The first text is 17 characters, or 18 UTF-16 units as the
    // clef takes two, so it fits the width of 20 by either count. Its tab and line break survive
    // only if written as character references, since XML turns bare ones in an attribute into
    // spaces.
    const Case cases[] = {{"string.uni", 20, u"Бета 𝄞 中文 <&>\"'\t\n"_qs, u"Бета 𝄞 中文 <&>\"'\t\n"_qs},
                          {"string", 3, "", ""},
                          {"i1", 0, "-128", -128},
                          {"i2", 0, "32767", 32767},
                          {"i4", 0, "-2147483648", std::numeric_limits<int>::min()},
                          {"i8", 0, "9223372036854775807", std::numeric_limits<qint64>::max()},
                          {"i8", 0, "-9223372036854775808", std::numeric_limits<qint64>::min()},
                          {"ui1", 0, "255", 255},
                          {"ui2", 0, "65535", 65535},
                          {"ui4", 0, "4294967295", qint64(4294967295)},
                          {"ui8", 0, "9223372036854775807", std::numeric_limits<qint64>::max()},
                          {"r8", 0, "1.7976931348623157e308", std::numeric_limits<double>::max()},
                          {"r4", 0, "-0.1", -0.1},
                          {"date", 0, "9999-12-31", QDate(9999, 12, 31)},
                          {"dateTime", 0, "2025-03-01T13:45:10.123", Value(QDate(2025, 3, 1), QTime(13, 45, 10, 123))},
                          {"time", 0, "23:59:59", QTime(23, 59, 59)},
                          {"boolean", 0, "TRUE", true},
                          {"bin.hex", 4, "0AFF", "0AFF"}};

    const auto packet = GetDatapacket({});
    const TXMLDatapacketRow values = packet.RowData().Add();
    const TXMLDatapacketRow nulls = packet.RowData().Add();
    // The columns are named C0 to C17 by position, and the loop that reads them back counts the
    // same way, so both must go through the cases in the same order.
    for (int number = 0; const Case& c : cases) {
        const QString name = QString("C%1").arg(number++);
        const TXMLDatapacketField field = packet.Fields().Add();
        field.SetAttrName(name);
        field.SetFieldType(c.Code);
        field.SetWidth(c.Width);
        values.SetValue(name, c.Text);
        // A value is set first so that the null QString has something to take away. The text "" of
        // the second case is empty but not null in Qt, and has to come back as an empty text.
        nulls.SetValue(name, "was here");
        nulls.SetValue(name, QString());
    }
    DataSet table;
    LoadMemTableFromXMLDataPacket(table, packet.Element.document().toBytes());

    ASSERT_EQ(table.rowCount(), 2);
    for (int number = 0; const Case& c : cases) {
        const QString name = QString("C%1").arg(number++);
        const Value read = table.rowAt(0)[name];
        // The type is compared along with the value: 255 must arrive as an int, and 4294967295 as
        // a 64-bit integer.
        EXPECT_TRUE(read.type() == c.Expected.type() && read == c.Expected)
            << c.Code << " " << qPrintable(c.Text) << " read as " << qPrintable(read.toString());
        EXPECT_TRUE(table.rowAt(1)[name].isNull()) << c.Code;
    }
}

TEST(DataPacketLoader, RefusesAValueItsColumnCannotHoldWholeAndLeavesTheTableAsItWas)
{
    // One column named V; the second argument adds further attributes, such as a width.
    const auto field = [](const char* code, const char* more = "") {
        return QString(R"(<FIELD attrname="V" fieldtype="%1" %2/>)").arg(code, more);
    };
    // The tried value stands in the second row, after a row has already been read. For "i1" the 1
    // is accepted and 128 refused, so the message must say row 2, counting from 1.
    const auto row = [](const char* value) {
        return QString(R"(<ROW V="1"/><ROW V="%1"/>)").arg(QString(value).toHtmlEscaped());
    };
    // Several values lie one step past a limit, such as 128 for "i1", 65536 for "ui2" or four
    // characters in a width of 3. "nan" and "-inf" are listed because Qt's own conversion to
    // double accepts them. The DOCTYPE matters to its case: when a packet names an external DTD,
    // XML allows a parser to skip an undeclared entity, and "a&x;b" would quietly become "ab". In
    // the required column a single space counts as no value.
    const std::pair<QByteArray, const char*> refused[] = {
        {Packet(field("i1"), row("128")),
         R"(Row 2 of the data packet: V: "128" is not a whole number from -128 to 127)"},
        {Packet(field("i4"), row("1.5")), "\"1.5\" is not a whole number"},
        {Packet(field("i4"), row("2147483648")), "from -2147483648 to 2147483647"},
        {Packet(field("ui1"), row("-1")), "from 0 to 255"},
        {Packet(field("ui2"), row("65536")), "from 0 to 65535"},
        {Packet(field("ui8"), row("18446744073709551615")), "from 0 to 9223372036854775807"},
        {Packet(field("boolean"), row("maybe")), "\"maybe\" is neither true nor false"},
        {Packet(field("string", R"(WIDTH="3")"), row("abcd")), "at most 3 fit"},
        {Packet(field("date"), row("2025-02-30")), "is not a date"},
        {Packet(field("r8"), row("1,5")), "is not a number"},
        {Packet(field("r8"), row("nan")), "V: \"nan\" is not a number"},
        {Packet(field("r4"), row("-inf")), "V: \"-inf\" is not a number"},
        {Packet(field("string", R"(WIDTH="-5")"), row("x")), "has a width of -5"},
        {Packet(field("string", R"(WIDTH="99999999999")"), row("x")), "WIDTH is not an integer"},
        {Packet(R"(<FIELD fieldtype="i4"/>)", "<ROW/>"), "a column without a name"},
        {"<!DOCTYPE DATAPACKET SYSTEM \"packet.dtd\">" + Packet(field("string"), R"(<ROW V="a&x;b"/>)"),
         "Entity 'x' not defined"},
        {Packet(field("string", R"(required="TRUE")"), R"(<ROW V="1"/><ROW V=" "/>)"), "V has no value"},
        {"<Other/>", "\"Other\" instead of \"DATAPACKET\""}};

    DataSet table;
    // Loaded once before the loop, so the same table has to outlast the whole series of refusals.
    LoadMemTableFromXMLDataPacket(table, kOptions);
    for (const auto& [packet, message] : refused) {
        EXPECT_THAT([&] { LoadMemTableFromXMLDataPacket(table, packet); },
                    testing::ThrowsMessage<Error>(HasSubstr(message)))
            << packet.constData();
        // The text of the third row is checked besides the counts, as a table emptied and refilled
        // with other rows could have the same size.
        EXPECT_EQ(std::tuple(table.fieldCount(), table.rowCount(), table.rowAt(2)["ID"].toString()),
                  std::tuple(2, 3, QString("WorkingPaperComplete")))
            << packet.constData();
    }
}

// As a table's columns are named without regard to case, a later column of a name takes the earlier one's values, at
// the end.
TEST(DataPacketLoader, ALaterColumnOfTheSameNameInAnyCaseReplacesTheEarlierOne)
{
    DataSet table;
    LoadMemTableFromXMLDataPacket(
        table, Packet(R"(<FIELD attrname="A" fieldtype="i4"/><FIELD attrname="B" fieldtype="i4"/>)"
                      R"(<FIELD attrname="a" fieldtype="string" WIDTH="3"/><FIELD attrname="C" fieldtype="i4"/>)",
                      R"(<ROW A="1" B="2" a="xyz" C="3"/>)"));
    QStringList columns;
    for (int column = 0; column < table.fieldCount(); ++column)
        columns << table.field(column).name();
    // The first A is dropped and "a" keeps its own place between B and C. XML names are
    // case-sensitive, so the row may carry both attributes; the column ends up with "xyz" and not
    // with the 1.
    EXPECT_EQ(columns, QStringList({"B", "a", "C"}));
    EXPECT_EQ(table.rowAt(0).record(), (Record{{"B", 2}, {"a", "xyz"}, {"C", 3}}));
}

// Every cut of the packet, every byte dropped and every byte replaced by one that breaks it: each is read, or refused
// with a message and the table left as it was.
TEST(DataPacketLoader, ADamagedPacketIsReadOrRefusedWithTheTableAsItWas)
{
    DataSet table;
    int read = 0;
    int refused = 0;
    for (qsizetype at = 0; at < kOptions.size(); ++at) {
        // Four kinds of damage at each position. The byte 0xFF occurs nowhere in UTF-8, so it
        // breaks the encoding, while "2" is a valid character that may break the markup or merely
        // alter a text. At position 0 the cut leaves an empty packet.
        for (const QByteArray& damaged :
             {kOptions.left(at), QByteArray(kOptions).remove(at, 1), QByteArray(kOptions).replace(at, 1, "\xFF"),
              QByteArray(kOptions).replace(at, 1, "2")}) {
            // Loaded afresh for each packet, because a damaged one that could be read has replaced
            // the contents.
            LoadMemTableFromXMLDataPacket(table, kOptions);
            try {
                LoadMemTableFromXMLDataPacket(table, damaged);
                ++read;
            } catch (const Error& error) {
                ++refused;
                ASSERT_FALSE(error.message().isEmpty());
                ASSERT_EQ(std::tuple(table.fieldCount(), table.rowCount()), std::tuple(2, 3))
                    << damaged.constData() << "\n"
                    << qPrintable(error.message());
            }
        }
    }
    // Both outcomes must occur often; otherwise a loader that refused or accepted everything would
    // pass the loop unnoticed.
    EXPECT_GT(read, 100);
    EXPECT_GT(refused, 1000);
}

} // namespace
} // namespace quenley::test
