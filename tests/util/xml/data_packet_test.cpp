/*
 * Reads, builds and edits a data packet, an XML document with column descriptions and rows. The
 * packet, its lists and their items work on one shared XML tree: a change made through an item
 * shows in the packet's element, even though the packet itself is const.
 */
#include "util/xml/data_packet.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(DataPacket, ReadsColumnsAndRows)
{
    // The byte order mark stands in an ordinary literal because a raw one would not interpret its
    // escapes.
    const auto packet = GetDatapacket(xml::Document::fromBytes("\xEF\xBB\xBF"
                                                               R"(<?xml version="1.0" standalone="yes"?>
        <DATAPACKET Version="2.0"><METADATA><FIELDS>
          <FIELD attrname="ID" fieldtype="string.uni" required="TRUE" WIDTH="20"/><FIELD attrname="RATE" WIDTH="1x"/>
        </FIELDS><PARAMS/></METADATA><ROWDATA><ROW ID="General"/><NOTE/><ROW ID="Events"/></ROWDATA></DATAPACKET>)"));

    const TXMLDatapacketField id = packet.Fields()[0];
    EXPECT_EQ(std::tuple(id.AttrName(), id.Required(), id.Width(), id.Decimals()), std::tuple("ID", true, 20, 0));
    // The malformed width "1x" does not prevent loading; it throws when it is asked for.
    EXPECT_THROW(packet.Fields()[1].Width(), Error);
    // NOTE is not counted as a row, so index 1 is Events and index 2 is already past the end.
    EXPECT_EQ(packet.RowData()[1].Value("ID"), "Events");
    EXPECT_THROW(packet.RowData()[2], Error);
    EXPECT_THROW(GetDatapacket(xml::Document::fromText("<Other/>")), Error);
}

TEST(DataPacket, IsBuiltFromNothing)
{
    const auto packet = GetDatapacket({});
    packet.Fields().Add().SetAttrName("B");
    // Index 0 puts A ahead of the B added earlier.
    packet.Fields().Insert(0).SetAttrName("A");
    packet.RowData().Add().SetValue("A", "1");
    EXPECT_EQ(packet.Element.toXml(),
              R"(<DATAPACKET><METADATA><FIELDS><FIELD attrname="A"/><FIELD attrname="B"/></FIELDS>)"
              R"(</METADATA><ROWDATA><ROW A="1"/></ROWDATA></DATAPACKET>)");
}

// An index counts the items alone, whatever else stands among them, and one past their end is refused.
TEST(DataPacket, InsertsBeforeTheItemAtTheIndex)
{
    const auto packet = GetDatapacket(xml::Document::fromText(
        R"(<DATAPACKET><ROWDATA><NOTE/><ROW N="0"/><NOTE/><ROW N="1"/></ROWDATA></DATAPACKET>)"));
    packet.RowData().Insert(1).SetValue("N", "new");
    // After the first insertion there are three rows, so index 3 equals the count and appends.
    packet.RowData().Insert(3).SetValue("N", "last");
    QStringList order;
    for (const TXMLDatapacketRow& row : packet.RowData().Items())
        order << row.Value("N");
    EXPECT_EQ(order, QStringList({"0", "new", "1", "last"}));
    // With four rows, 4 would still append; 5 is the first index too high.
    for (const int index : {-1, 5})
        EXPECT_THROW(packet.RowData().Insert(index), Error) << index;
    EXPECT_EQ(packet.RowData().Count(), 4);
}

} // namespace
} // namespace quenley::test
