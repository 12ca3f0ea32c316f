#include "util/grid/data_packet_loader.h"

#include "platform/data/data_set.h"
#include "util/procs/invariant_values.h"

#include <QCoreApplication>
#include <QHash>

#include <cmath>
#include <limits>

namespace quenley {
namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DataPacket", text);
}

/// A column of the packet: the table's field, and the range that its type code gives a whole number.
struct TPacketColumn
{
    Field Definition;
    qint64 Lowest = std::numeric_limits<qint64>::min();
    qint64 Highest = std::numeric_limits<qint64>::max();
};

TPacketColumn ColumnFor(const TXMLDatapacketField& column)
{
    using enum FieldType;
    struct TType
    {
        FieldType Type;
        qint64 Lowest = std::numeric_limits<qint64>::min();
        qint64 Highest = std::numeric_limits<qint64>::max();
    };
    static const QHash<QString, TType> kTypes = {
        {"date", {Date}},
        {"dateTime", {DateTime}},
        {"time", {Time}},
        {"r4", {Double}},
        {"r8", {Double}},
        {"r10", {Double}},
        {"i1", {Integer, std::numeric_limits<qint8>::min(), std::numeric_limits<qint8>::max()}},
        {"i2", {Integer, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()}},
        {"i4", {Integer, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}},
        {"i8", {BigInt}},
        {"ui1", {Integer, 0, std::numeric_limits<quint8>::max()}},
        {"ui2", {Integer, 0, std::numeric_limits<quint16>::max()}},
        {"ui4", {BigInt, 0, std::numeric_limits<quint32>::max()}},
        // Held as a signed 64-bit number, as the table holds it.
        {"ui8", {BigInt, 0}},
        {"boolean", {Boolean}}};

    const QString name = column.AttrName();
    if (name.isEmpty())
        throw Error(tr("The data packet has a column without a name."));
    const TType type = kTypes.value(column.FieldType(), {String});
    const int width = type.Type == String ? column.Width() : 0;
    if (width < 0)
        throw Error(tr("The column %1 of the data packet has a width of %2.").arg(name).arg(width));
    return {Field{name, type.Type, width}.required(column.Required()), type.Lowest, type.Highest};
}

/// A row's text as the column's value. A whole number must be one, within its type's range, where a conversion would
/// round it or let it overflow the type, and a floating-point number a finite one.
Value ValueOf(const TPacketColumn& column, const QString& text)
{
    const Field& field = column.Definition;
    const FieldType type = field.type();
    if (text.isNull())
        return {};
    if (type == FieldType::String) {
        if (field.isTooLong(text))
            throw field.tooLong(Field::characterCount(text));
        return text;
    }
    if (text.trimmed().isEmpty())
        return {};
    if (type == FieldType::Integer || type == FieldType::BigInt) {
        bool isNumber = false;
        const qint64 number = text.trimmed().toLongLong(&isNumber);
        if (!isNumber || number < column.Lowest || number > column.Highest)
            throw Error(tr("%1: \"%2\" is not a whole number from %3 to %4.")
                            .arg(field.name(), text)
                            .arg(column.Lowest)
                            .arg(column.Highest));
        return type == FieldType::Integer ? Value(int(number)) : Value(number);
    }
    if (type == FieldType::Boolean) {
        const std::optional<bool> flag = TextToBool(text.trimmed());
        if (!flag)
            throw Error(tr("%1: \"%2\" is neither true nor false.").arg(field.name(), text));
        return *flag;
    }
    const Value value = field.coerce(text);
    // The text's reading of "nan" or "inf" is no figure that a packet can mean.
    if (type == FieldType::Double && !std::isfinite(value.toDouble()))
        throw Error(tr("%1: \"%2\" is not a number.").arg(field.name(), text));
    return value;
}

} // namespace

void LoadMemTableFromXMLDataPacket(DataSet& table, const TXMLDatapacketDocument& packet)
{
    // A later column of the same name, in any case, takes the place of the earlier one at the end.
    std::vector<std::optional<TPacketColumn>> placed;
    QHash<QString, size_t> placeOf;
    for (const TXMLDatapacketField& column : packet.Fields().Items()) {
        TPacketColumn read = ColumnFor(column);
        size_t& place = placeOf[read.Definition.name().toCaseFolded()];
        if (place > 0)
            placed[place - 1].reset();
        placed.push_back(std::move(read));
        place = placed.size();
    }
    std::vector<TPacketColumn> columns;
    for (std::optional<TPacketColumn>& column : placed) {
        if (column)
            columns.push_back(std::move(*column));
    }

    // Every row is read before the table changes, so that a packet with one bad value leaves the table as it was.
    std::vector<Record> rows;
    int number = 0;
    for (const TXMLDatapacketRow& row : packet.RowData().Items()) {
        ++number;
        QHash<QString, QString> texts;
        for (const xml::Attribute& attribute : row.Element.attributes())
            texts.insert(attribute.name, attribute.value);
        Record values;
        try {
            for (const TPacketColumn& column : columns) {
                const Field& field = column.Definition;
                const auto text = texts.constFind(field.name());
                const Value value = ValueOf(column, text == texts.cend() ? QString() : *text);
                // As the table would refuse the row, with those before it appended.
                const bool isMissing = isText(field.type()) ? value.toString().trimmed().isEmpty() : value.isNull();
                if (field.isRequired() && isMissing)
                    throw Error(tr("%1 has no value, and the column requires one.").arg(field.name()));
                if (!value.isNull())
                    values.set(field.name(), value);
            }
        } catch (const Error& error) {
            throw Error(tr("Row %1 of the data packet: %2").arg(number).arg(error.message()));
        }
        rows.push_back(std::move(values));
    }

    std::vector<Field> fields;
    for (TPacketColumn& column : columns)
        fields.push_back(std::move(column.Definition));
    const DataSet::Batch batch(table);
    table.createTable(std::move(fields));
    for (const Record& values : rows)
        table.append(values);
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
