/*
 * Translates between the client library's message buffer and the cells and bytes that statements
 * bind and read. The constructor takes the metadata the server offers, asks for simpler types
 * where needed, and records a place and a column description for each field. The accessors then
 * work on the one buffer at the recorded offsets, choosing the conversion by the field's SQL type.
 * Places, columns and buffer must come from the same metadata that metadata() hands back with the
 * data, or values would be read at the wrong offsets.
 */
#include "platform/data/firebird/message.h"

#include "platform/data/cell_coding.h"
#include "platform/data/errors.h"

#include <QCoreApplication>

#include <ibase.h>

#include <bit>

namespace quenley::firebird {
namespace {

constexpr unsigned kOctets = 1;
constexpr unsigned kUtf8 = 4;
// The same number as kUtf8 but another meaning: that one is the ID of a character set, this one
// counts bytes per character.
constexpr unsigned kUtf8MaxBytes = 4;
// ISC_DATE counts days from 17 November 1858, whose Julian day number this is.
constexpr qint64 kJulianDayOfFirstDate = 2'400'001;
// ISC_TIME counts ten-thousandths of a second.
constexpr qint64 kTicksPerMillisecond = 10;

unsigned typeAt(Firebird::IMessageMetadata& metadata, unsigned index)
{
    Status status;
    // The lowest bit of a type code only says that the field may be null. Without it the code can
    // be compared with the SQL_ constants.
    return metadata.getType(&status, index) & ~1u;
}

/// The schema has no Boolean columns, and says by a column's name what an integer means.
FieldType integerType(unsigned type, const QString& name)
{
    // Tested before the names, so a BIGINT stays one even when it is called IS_SOMETHING. An
    // INTEGER called ROW_COUNT also becomes BigInt, while a SMALLINT of that name stays Integer.
    if (type == SQL_INT64)
        return FieldType::BigInt;
    if (name.startsWith("IS_") || (type == SQL_SHORT && name.startsWith("AFFECT_")))
        return FieldType::Boolean;
    return type == SQL_LONG && name.endsWith("_COUNT") ? FieldType::BigInt : FieldType::Integer;
}

ColumnInfo describe(Firebird::IMessageMetadata& metadata, unsigned index, Message::Direction direction)
{
    Status status;
    // A parameter gets no name, so the naming rules of integerType() never apply to it: an
    // unscaled SMALLINT parameter is an Integer.
    const QString name =
        direction == Message::Output ? QString::fromUtf8(metadata.getAlias(&status, index)) : QString();
    switch (const unsigned type = typeAt(metadata, index)) {
    case SQL_TEXT:
    case SQL_VARYING: {
        // The low byte is the character set; the collation stands above it.
        const unsigned charset = metadata.getCharSet(&status, index) & 0xFF;
        // The server gives the length in bytes, the column wants characters: a VARCHAR(20) in
        // UTF-8 has 80 bytes, and 80 / 4 is 20.
        const int size = metadata.getLength(&status, index) / (charset == kUtf8 ? kUtf8MaxBytes : 1);
        return {name, charset == kOctets ? FieldType::Blob : FieldType::String, size};
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // The server's scale is a power of ten, so NUMERIC(9,2) reports -2 and becomes 2 here.
        // With a scale the name no longer matters.
        const int scale = -metadata.getScale(&status, index);
        return {name, scale > 0 ? FieldType::Decimal : integerType(type, name), 0, scale};
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return {name, FieldType::Double};
    case SQL_BOOLEAN:
        return {name, FieldType::Boolean};
    case SQL_TYPE_DATE:
        return {name, FieldType::Date};
    case SQL_TYPE_TIME:
        return {name, FieldType::Time};
    case SQL_TIMESTAMP:
        return {name, FieldType::DateTime};
    case SQL_BLOB:
        return {name, metadata.getSubType(&status, index) == isc_blob_text ? FieldType::Memo : FieldType::Blob};
    default:
        return {name};
    }
}

/// The type to ask the server for in place of the one it offers.
unsigned preferredType(unsigned type, Message::Direction direction)
{
    // Later servers have these; they convert them on request.
    constexpr unsigned int128 = 32752, timestampWithZone = 32754, timeWithZone = 32756, decimal16 = 32760,
                       decimal34 = 32762;
    switch (type) {
    case SQL_TEXT: // Padding would spoil a pattern.
        return direction == Message::Input ? SQL_VARYING : type;
    case int128:
        return SQL_INT64;
    case timestampWithZone:
        return SQL_TIMESTAMP;
    case timeWithZone:
        return SQL_TYPE_TIME;
    case decimal16:
    case decimal34:
        return SQL_DOUBLE;
    default:
        return type;
    }
}

Ref<Firebird::IMessageMetadata> withPreferredTypes(Firebird::IMessageMetadata& offered, Message::Direction direction)
{
    Status status;
    const Ref<Firebird::IMetadataBuilder> builder(offered.getBuilder(&status));
    for (unsigned i = 0; i < offered.getCount(&status); ++i) {
        const unsigned type = preferredType(typeAt(offered, i), direction);
        // Fields that keep their type also keep the length they were offered with.
        if (type == typeAt(offered, i))
            continue;
        // The added bit lets the field be null. A VARCHAR made from a CHAR keeps its length; the
        // other replacements have sizes of their own, 4 bytes for a time and 8 for the rest.
        builder->setType(&status, i, type | 1);
        if (type != SQL_VARYING)
            builder->setLength(&status, i, type == SQL_TYPE_TIME ? 4 : 8);
    }
    return Ref<Firebird::IMessageMetadata>(builder->getMetadata(&status));
}

} // namespace

Message::Message(Firebird::IMessageMetadata* metadata, Direction direction)
{
    // Takes over the caller's reference, so the result of a metadata call can be passed straight
    // in.
    const Ref<Firebird::IMessageMetadata> offered(metadata);
    Status status;
    const unsigned count = offered ? offered->getCount(&status) : 0;
    // Without fields the metadata stays null and the buffer empty.
    if (count == 0)
        return;

    m_metadata = withPreferredTypes(*offered, direction);
    m_buffer.resize(m_metadata->getMessageLength(&status));
    for (unsigned i = 0; i < count; ++i) {
        // Layout is read from the changed metadata, since a replaced type moves the fields after
        // it. Only the offered type still tells that a parameter was a CHAR, as by now it is a
        // VARCHAR.
        m_places.push_back({typeAt(*m_metadata, i), m_metadata->getLength(&status, i),
                            m_metadata->getOffset(&status, i), m_metadata->getNullOffset(&status, i),
                            typeAt(*offered, i) == SQL_TEXT});
        m_columns.push_back(describe(*m_metadata, i, direction));
    }
}

qint64 Message::cell(int index) const
{
    const unsigned offset = m_places[index].offset;
    switch (m_places[index].type) {
    case SQL_BOOLEAN:
        return read<FB_BOOLEAN>(offset);
    case SQL_SHORT:
        return read<qint16>(offset);
    case SQL_LONG:
        return read<qint32>(offset);
    case SQL_FLOAT: // By way of its digits, so that 0.1 does not become 0.10000000149.
        return std::bit_cast<qint64>(QByteArray::number(read<float>(offset), 'g', 7).toDouble());
    case SQL_TYPE_DATE:
        return read<ISC_DATE>(offset) + kJulianDayOfFirstDate;
    case SQL_TYPE_TIME:
        // Milliseconds since midnight: 01:00 is 36,000,000 ticks and gives 3,600,000. Anything
        // finer is dropped.
        return read<ISC_TIME>(offset) / kTicksPerMillisecond;
    case SQL_TIMESTAMP: {
        const auto stamp = read<ISC_TIMESTAMP>(offset);
        return (stamp.timestamp_date + kJulianDayOfFirstDate) * kMillisecondsPerDay +
               stamp.timestamp_time / kTicksPerMillisecond;
    }
    default:
        // Eight bytes taken as they are: a BIGINT, the bit pattern of a double or a blob's ID.
        return read<qint64>(offset);
    }
}

// The view points into the buffer, so it holds only until the next row is fetched or the field is
// written.
std::string_view Message::bytes(int index) const
{
    const Place& place = m_places[index];
    const char* start = m_buffer.data() + place.offset;
    if (place.type == SQL_VARYING)
        return {start + sizeof(quint16), read<quint16>(place.offset)};
    const std::string_view padded(start, place.length);
    // For text of blanks only, the search gives npos, and npos + 1 wraps to 0, which leaves an
    // empty view. Bytes keep their trailing 0x20, which may be data.
    return m_columns[index].type == FieldType::Blob ? padded : padded.substr(0, padded.find_last_not_of(' ') + 1);
}

bool Message::isBlobId(int index) const
{
    return m_places[index].type == SQL_BLOB;
}

template <typename T>
void Message::writeChecked(int index, qint64 cell)
{
    // A plain cast would wrap around silently: 40000 in a SMALLINT would be stored as -25536.
    if (!std::in_range<T>(cell)) {
        const QString number = Decimal::fromUnits(cell, m_columns[index].scale).toString();
        throw ValidationError(QCoreApplication::translate("Value", "The number %1 is too large.").arg(number), {});
    }
    write(m_places[index].offset, static_cast<T>(cell));
}

void Message::setCell(int index, qint64 cell)
{
    const unsigned offset = m_places[index].offset;
    switch (m_places[index].type) {
    case SQL_BOOLEAN:
        return write<FB_BOOLEAN>(offset, cell != 0);
    case SQL_SHORT:
        return writeChecked<qint16>(index, cell);
    case SQL_LONG:
        return writeChecked<qint32>(index, cell);
    case SQL_FLOAT:
        return write(offset, static_cast<float>(std::bit_cast<double>(cell)));
    case SQL_TYPE_DATE:
        return write<ISC_DATE>(offset, cell - kJulianDayOfFirstDate);
    case SQL_TYPE_TIME:
        return write<ISC_TIME>(offset, cell * kTicksPerMillisecond);
    case SQL_TIMESTAMP:
        write<ISC_DATE>(offset, cell / kMillisecondsPerDay - kJulianDayOfFirstDate);
        // The timestamp is a date followed by a time, hence the offset. The remainder of the day
        // is taken first and then turned into ticks.
        return write<ISC_TIME>(offset + sizeof(ISC_DATE), cell % kMillisecondsPerDay * kTicksPerMillisecond);
    default:
        return write(offset, cell);
    }
}

bool Message::setBytes(int index, const QByteArray& bytes)
{
    const Place& place = m_places[index];
    const ColumnInfo& column = m_columns[index];
    qsizetype length = column.type == FieldType::Blob ? bytes.size() : utf8Prefix(bytes, column.size);
    // The first limit counts by the column's size, this one by the bytes reserved in the buffer,
    // which the copy below must not exceed.
    length = std::min<qsizetype>(length, place.length);
    // The length prefix presumes a VARCHAR, which withPreferredTypes() ensures for CHAR
    // parameters. The null flag is not touched here.
    write<quint16>(place.offset, length);
    std::memcpy(m_buffer.data() + place.offset + sizeof(quint16), bytes.constData(), length);
    return length == bytes.size();
}

} // namespace quenley::firebird
