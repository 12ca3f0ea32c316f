#include "platform/data/table_file.h"

#include "platform/data/cell_coding.h"
#include "platform/data/data_set.h"
#include "platform/data/errors.h"
#include "platform/data/query.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// A binary table is the signature, the number of columns, each column (name, type name, size, scale), and then each row
// behind a marker, with an end marker last. A value is a presence flag followed by its cell or its bytes; a blob's
// bytes are pieces, each its length and its bytes, ended by a piece of length 0, so that neither writing nor reading
// has to hold a large one whole.

namespace quenley {
namespace {

constexpr quint32 kSignature = 0x51544231; // "QTB1"
constexpr quint8 kRowMarker = 'R';
constexpr quint8 kEndMarker = 'E';
constexpr int kMostDecimals = 18;
constexpr qint32 kBlobPiece = 1 << 20;

/// In the order of FieldType.
const QStringList kTypeNames{"unknown", "boolean", "integer", "bigint", "decimal",  "double",
                             "string",  "memo",    "date",    "time",   "datetime", "blob"};

[[noreturn]] void failReading()
{
    throw DataError(QCoreApplication::translate("TableFile", "The stored table is damaged or incomplete."));
}

void checkWritten(const QDataStream& stream)
{
    if (stream.status() != QDataStream::Ok) {
        throw DataError(QCoreApplication::translate("TableFile", "The table could not be written: %1")
                            .arg(stream.device()->errorString()));
    }
}

const QString& typeName(FieldType type)
{
    return kTypeNames[static_cast<int>(type)];
}

ColumnInfo checkedColumn(const QString& name, const QString& type, int size, int scale)
{
    if (name.isEmpty() || !kTypeNames.contains(type) || size < 0 || scale < 0 || scale > kMostDecimals)
        failReading();
    return {name, static_cast<FieldType>(kTypeNames.indexOf(type)), size, scale};
}

bool isStoredAsBytes(FieldType type)
{
    return isText(type) || type == FieldType::Unknown;
}

/// A date or a time that no day has is damage, which would otherwise read as none or as another moment.
Value checkedCell(qint64 cell, const ColumnInfo& column)
{
    const bool moment = column.type == FieldType::Date || column.type == FieldType::DateTime;
    const bool timeOfDay = column.type == FieldType::Time || column.type == FieldType::DateTime;
    if (timeOfDay &&
        (cell % kMillisecondsPerDay < 0 || (column.type == FieldType::Time && cell >= kMillisecondsPerDay)))
        failReading();
    Value value = decodeCell(cell, column.type, column.scale);
    if ((moment || timeOfDay) && value.isNull())
        failReading();
    return value;
}

/// A text cell is written as UTF-8: bytes that are none are damage, which would otherwise be stored with the broken
/// characters replaced.
Value checkedText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        failReading();
    return Value(std::move(text));
}

/// Writes what it is given as pieces of a blob; finish() ends the blob.
class BlobPieces : public QIODevice
{
public:
    explicit BlobPieces(QDataStream& stream) : m_stream(stream) { open(QIODevice::WriteOnly); }

    void finish()
    {
        m_stream << qint32(0);
        checkWritten(m_stream);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        for (qint64 done = 0; done < size;) {
            const qint32 piece = static_cast<qint32>(std::min<qint64>(size - done, kBlobPiece));
            m_stream << piece;
            if (m_stream.writeRawData(data + done, piece) != piece)
                return -1;
            done += piece;
        }
        return m_stream.status() == QDataStream::Ok ? size : -1;
    }

private:
    QDataStream& m_stream;
};

void writeBlob(QDataStream& stream, const QByteArray& bytes)
{
    BlobPieces pieces(stream);
    if (!bytes.isEmpty() && pieces.write(bytes) != bytes.size())
        checkWritten(stream);
    pieces.finish();
}

/// The length of the next piece of a blob, 0 at its end.
qint32 nextPiece(QDataStream& stream)
{
    qint32 length = 0;
    stream >> length;
    if (length < 0 || length > kBlobPiece || stream.status() != QDataStream::Ok)
        failReading();
    return length;
}

QByteArray readBlob(QDataStream& stream)
{
    QByteArray bytes;
    while (const qint32 length = nextPiece(stream)) {
        const qsizetype at = bytes.size();
        bytes.resize(at + length);
        if (stream.readRawData(bytes.data() + at, length) != length)
            failReading();
    }
    return bytes;
}

void skipBlob(QDataStream& stream)
{
    while (const qint32 length = nextPiece(stream))
        if (stream.skipRawData(length) != length)
            failReading();
}

/// Reads a blob's pieces back as one stream of bytes.
class BlobReader : public QIODevice
{
public:
    BlobReader(QIODevice& file, qint64 offset) : m_file(file), m_stream(&file)
    {
        m_stream.setVersion(QDataStream::Qt_6_0);
        if (!m_file.seek(offset))
            failReading();
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 readData(char* data, qint64 size) override
    {
        qint64 done = 0;
        while (done < size && !m_ended) {
            if (m_left == 0) {
                m_left = nextPiece(m_stream);
                m_ended = m_left == 0;
                continue;
            }
            const qint64 chunk = std::min<qint64>(size - done, m_left);
            if (m_stream.readRawData(data + done, static_cast<int>(chunk)) != chunk)
                failReading();
            done += chunk;
            m_left -= static_cast<qint32>(chunk);
        }
        return done;
    }

private:
    QIODevice& m_file;
    QDataStream m_stream;
    qint32 m_left = 0;
    bool m_ended = false;
};

std::vector<ColumnInfo> storedColumns(const DataSet& dataSet)
{
    std::vector<ColumnInfo> columns;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        if (!dataSet.field(i).isCalculated())
            columns.push_back(dataSet.field(i).column());
    }
    return columns;
}

/// Reads into a table of its own first, so that a damaged file leaves `dataSet` as it was.
void replaceRows(DataSet& dataSet, const std::vector<ColumnInfo>& columns, const std::function<void(DataSet&)>& read)
{
    std::vector<Field> fields;
    for (ColumnInfo column : columns) {
        column.type = column.type == FieldType::Unknown ? FieldType::String : column.type;
        fields.emplace_back(column);
    }
    DataSet stored;
    stored.createTable(std::move(fields));
    read(stored);

    const DataSet::Batch batch(dataSet);
    dataSet.clear();
    dataSet.load(stored);
}

/// XML cannot hold control characters, and its readers change line ends.
bool isPlainXml(const QString& text)
{
    return std::ranges::none_of(text,
                                [](QChar c) { return (c < ' ' && c != '\n' && c != '\t') || c.unicode() >= 0xFFFE; });
}

void writeXmlValue(QXmlStreamWriter& xml, const QString& name, const Value& value)
{
    const bool plain = value.type() != FieldType::Blob && isPlainXml(value.toString());
    xml.writeStartElement("Value");
    xml.writeAttribute("Column", name);
    if (!plain)
        xml.writeAttribute("Encoding", "base64");
    xml.writeCharacters(plain ? value.toString() : QString::fromLatin1(value.toBytes().toBase64()));
    xml.writeEndElement();
}

Record readXmlRow(QXmlStreamReader& xml)
{
    Record row;
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString text = xml.readElementText();
        row.set(attributes.value("Column").toString(),
                attributes.hasAttribute("Encoding") ? Value(QByteArray::fromBase64(text.toLatin1())) : Value(text));
    }
    return row;
}

} // namespace

TableFileWriter::TableFileWriter(QIODevice& device, std::vector<ColumnInfo> columns)
    : m_stream(&device), m_columns(std::move(columns))
{
    m_stream.setVersion(QDataStream::Qt_6_0);
    m_stream << kSignature << static_cast<qint32>(m_columns.size());
    for (const ColumnInfo& column : m_columns)
        m_stream << column.name.toUtf8() << typeName(column.type).toUtf8() << column.size << column.scale;
    checkWritten(m_stream);
}

void TableFileWriter::write(const std::vector<Value>& row)
{
    m_stream << kRowMarker;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Value value = row.at(i).convertedTo(m_columns[i].type);
        m_stream << !value.isNull();
        if (value.isNull())
            continue;
        if (m_columns[i].type == FieldType::Blob)
            writeBlob(m_stream, value.toBytes());
        else if (isStoredAsBytes(m_columns[i].type))
            m_stream << value.toBytes();
        else
            m_stream << encodeCell(value, m_columns[i].type, m_columns[i].scale);
    }
    checkWritten(m_stream);
}

void TableFileWriter::write(const Query& row)
{
    m_stream << kRowMarker;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const int column = static_cast<int>(i);
        const bool present = !row.isNull(column);
        m_stream << present;
        if (!present)
            continue;
        if (m_columns[i].type == FieldType::Blob) {
            BlobPieces pieces(m_stream);
            row.readBlob(column, pieces);
            pieces.finish();
            continue;
        }
        const Value value = row[column].convertedTo(m_columns[i].type);
        if (isStoredAsBytes(m_columns[i].type))
            m_stream << value.toBytes();
        else
            m_stream << encodeCell(value, m_columns[i].type, m_columns[i].scale);
    }
    checkWritten(m_stream);
}

void TableFileWriter::finish()
{
    m_stream << kEndMarker;
    checkWritten(m_stream);
}

TableFileReader::TableFileReader(QIODevice& device, bool streamBlobs) : m_stream(&device), m_streamBlobs(streamBlobs)
{
    m_stream.setVersion(QDataStream::Qt_6_0);
    quint32 signature = 0;
    qint32 count = 0;
    m_stream >> signature >> count;
    if (signature != kSignature)
        failReading();
    for (; count > 0; --count) {
        QByteArray name, type;
        int size = 0, scale = 0;
        m_stream >> name >> type >> size >> scale;
        m_columns.push_back(checkedColumn(QString::fromUtf8(name), QString::fromUtf8(type), size, scale));
        if (m_stream.status() != QDataStream::Ok)
            failReading();
    }
    m_blobOffsets.assign(m_columns.size(), -1);
}

bool TableFileReader::next()
{
    quint8 marker = kEndMarker;
    if (!m_atEnd)
        m_stream >> marker;
    m_atEnd = marker == kEndMarker;
    if (m_atEnd)
        return false;

    for (size_t i = 0; i < m_columns.size(); ++i) {
        const ColumnInfo& column = m_columns[i];
        bool present = false;
        m_stream >> present;
        Value value;
        m_blobOffsets[i] = -1;
        if (present && column.type == FieldType::Blob && m_streamBlobs) {
            m_blobOffsets[i] = m_stream.device()->pos();
            skipBlob(m_stream);
        } else if (present && column.type == FieldType::Blob) {
            value = Value(readBlob(m_stream));
        } else if (present && isText(column.type)) {
            QByteArray bytes;
            m_stream >> bytes;
            value = checkedText(bytes);
        } else if (present && isStoredAsBytes(column.type)) {
            QByteArray bytes;
            m_stream >> bytes;
            value = Value(bytes).convertedTo(column.type);
        } else if (present) {
            qint64 cell = 0;
            m_stream >> cell;
            value = checkedCell(cell, column);
        }
        m_record.set(column.name, std::move(value));
    }
    if (marker != kRowMarker || m_stream.status() != QDataStream::Ok)
        failReading();
    return true;
}

qint64 TableFileReader::blobAt(const QString& column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return m_blobOffsets[i];
    return -1;
}

std::unique_ptr<QIODevice> TableFileReader::blob(QIODevice& file, qint64 offset)
{
    return std::make_unique<BlobReader>(file, offset);
}

qint64 writeTableFile(Query& query, QIODevice& device)
{
    TableFileWriter writer(device, query.columns());
    qint64 count = 0;
    for (; query.next(); ++count)
        writer.write(query);
    writer.finish();
    return count;
}

void writeTableFile(const DataSet& dataSet, QIODevice& device)
{
    const std::vector<ColumnInfo> columns = storedColumns(dataSet);
    TableFileWriter writer(device, columns);
    for (const Row& row : dataSet.rows()) {
        std::vector<Value> values;
        for (const ColumnInfo& column : columns)
            values.push_back(row[column.name]);
        writer.write(values);
    }
    writer.finish();
}

void readTableFile(DataSet& dataSet, QIODevice& device)
{
    TableFileReader reader(device);
    replaceRows(dataSet, reader.columns(), [&](DataSet& stored) {
        while (reader.next())
            stored.load(reader.record());
    });
}

QByteArray toTableXml(const DataSet& dataSet)
{
    const std::vector<ColumnInfo> columns = storedColumns(dataSet);
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("Table");
    for (const ColumnInfo& column : columns) {
        xml.writeEmptyElement("Column");
        xml.writeAttribute("Name", column.name);
        xml.writeAttribute("Type", typeName(column.type));
        xml.writeAttribute("Size", QString::number(column.size));
        xml.writeAttribute("Scale", QString::number(column.scale));
    }
    for (const Row& row : dataSet.rows()) {
        xml.writeStartElement("Row");
        for (const ColumnInfo& column : columns) {
            if (const Value value = row[column.name]; !value.isNull())
                writeXmlValue(xml, column.name, value);
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return document;
}

void fromTableXml(DataSet& dataSet, const QByteArray& document)
{
    QXmlStreamReader xml(document);
    if (!xml.readNextStartElement() || xml.name() != u"Table")
        failReading();
    std::vector<ColumnInfo> columns;
    for (; xml.readNextStartElement() && xml.name() == u"Column"; xml.skipCurrentElement()) {
        const QXmlStreamAttributes column = xml.attributes();
        columns.push_back(checkedColumn(column.value("Name").toString(), column.value("Type").toString(),
                                        column.value("Size").toInt(), column.value("Scale").toInt()));
    }
    replaceRows(dataSet, columns, [&](DataSet& stored) {
        for (; xml.isStartElement(); xml.readNextStartElement())
            stored.load(readXmlRow(xml));
        if (xml.hasError())
            failReading();
    });
}

} // namespace quenley
