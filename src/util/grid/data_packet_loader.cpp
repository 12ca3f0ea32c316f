#include "util/grid/data_packet_loader.h"

#include "platform/data/data_set.h"

#include <QHash>

namespace quenley {
namespace {

Field FieldFor(const TXMLDatapacketField& column)
{
    using enum FieldType;
    static const QHash<QString, FieldType> kTypes = {
        {"date", Date},   {"dateTime", DateTime}, {"time", Time},  {"r4", Double},  {"r8", Double},
        {"r10", Double},  {"i1", Integer},        {"i2", Integer}, {"i4", Integer}, {"i8", BigInt},
        {"ui1", Integer}, {"ui2", Integer},       {"ui4", BigInt}, {"ui8", BigInt}, {"boolean", Boolean}};
    const FieldType type = kTypes.value(column.FieldType(), String);
    return Field{column.AttrName(), type, type == String ? column.Width() : 0}.required(column.Required());
}

} // namespace

void LoadMemTableFromXMLDataPacket(DataSet& table, const TXMLDatapacketDocument& packet)
{
    std::vector<Field> fields;
    for (const TXMLDatapacketField& column : packet.Fields().Items()) {
        std::erase_if(fields, [&](const Field& field) {
            return field.name().compare(column.AttrName(), Qt::CaseInsensitive) == 0;
        });
        fields.push_back(FieldFor(column));
    }
    const DataSet::Batch batch(table);
    table.createTable(fields);
    for (const TXMLDatapacketRow& row : packet.RowData().Items()) {
        Record values;
        for (const Field& field : fields) {
            if (const QString text = row.Value(field.name()); !text.isNull())
                values.set(field.name(), text);
        }
        table.append(values);
    }
}

void LoadMemTableFromXMLDataPacket(DataSet& table, const xml::Document& document)
{
    LoadMemTableFromXMLDataPacket(table, GetDatapacket(document));
}

void LoadMemTableFromXMLDataPacket(DataSet& table, const QByteArray& xml)
{
    LoadMemTableFromXMLDataPacket(table, xml::Document::fromBytes(xml));
}

} // namespace quenley
