#include "platform/data/data_set.h"
#include "support/benchmark.h"
#include "util/grid/data_packet_loader.h"

namespace quenley::bench {
namespace {

constexpr int kColumns = 20'000;
constexpr int kRows = 20;
constexpr int kRuns = 3;

/// A packet of many columns, each row with a value in some of them.
QByteArray WidePacket()
{
    QByteArray packet = R"(<DATAPACKET Version="2.0"><METADATA><FIELDS>)";
    for (int column = 0; column < kColumns; ++column)
        packet += R"(<FIELD attrname="C)" + QByteArray::number(column) + R"(" fieldtype="i4"/>)";
    packet += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (int row = 0; row < kRows; ++row) {
        packet += "<ROW";
        for (int column = row; column < kColumns; column += kRows)
            packet += " C" + QByteArray::number(column) + "=\"" + QByteArray::number(row) + '"';
        packet += "/>";
    }
    return packet + "</ROWDATA></DATAPACKET>";
}

/// Loading the packet into a table, against the yardstick of reading its XML alone: the columns and the values cost
/// in proportion to their number.
Measurement measureWide()
{
    const QByteArray packet = WidePacket();
    {
        DataSet table;
        LoadMemTableFromXMLDataPacket(table, packet);
        expectCount("columns of the loaded table", table.fieldCount(), kColumns);
        expectCount("rows of the loaded table", table.rowCount(), kRows);
        qint64 values = 0;
        for (const RowId row : table.rowIds())
            for (int field = 0; field < table.fieldCount(); ++field)
                values += table.value(row, field).isNull() ? 0 : 1;
        expectCount("values of the loaded table", values, kColumns);
    }
    return compare({.work =
                        [&] {
                            DataSet table;
                            LoadMemTableFromXMLDataPacket(table, packet);
                        }},
                   {.work = [&] { xml::Document::fromBytes(packet); }}, kRuns);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    return {{"data-packet-wide", 40, measureWide}};
}

} // namespace quenley::bench
