/*
 * Stores tables in a compact binary form or as XML, and reads both back with checks that turn
 * damage into a DataError. TableFileWriter puts out the header when it is built, then rows, then
 * the end marker; TableFileReader takes them in the same order, so a change to one side needs its
 * match in the other. Large blobs and memos can bypass memory: small QIODevice adapters copy them
 * in pieces while writing, and hand them out again later from offsets noted while reading. Both
 * formats load through replaceRows(), which touches the target only after the whole input has been
 * read.
 */
#include "platform/data/table_file.h"

#include "platform/data/cell_coding.h"
#include "platform/data/data_set.h"
#include "platform/data/errors.h"
#include "platform/data/query.h"
#include "platform/data/text_pieces.h"
#include "platform/system/files.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// A binary table is the signature, the number of columns, each column (name, type name, size, scale), and then each row
// behind a marker, with an end marker last. A value is a presence flag followed by its cell or its bytes; a blob's
// bytes are pieces, each its length and its bytes, ended by a piece of length 0, so that neither writing nor reading
// has to hold a large one whole. A text's bytes are its UTF-8 behind their length (4 bytes, all set for none, which
// reads as empty), so that a long one can be read in pieces too, and written so where the file can go back to its
// length.

namespace quenley {
namespace {

constexpr quint32 kSignature = 0x51544231; // "QTB1"
constexpr quint8 kRowMarker = 'R';
constexpr quint8 kEndMarker = 'E';
constexpr int kMostDecimals = 18;
// Part of the format, 1 MiB: nextPiece() refuses a longer piece, so a lower limit would make files
// written with this one unreadable.
constexpr qint32 kBlobPiece = 1 << 20;
constexpr quint32 kNoBytes = 0xFFFFFFFF;
// Only the size of a buffer in memory, 64 KiB; the file does not depend on it.
constexpr qint64 kTextPiece = 1 << 16;

/// In the order of FieldType.
const QStringList kTypeNames{"unknown", "boolean", "integer", "bigint", "decimal",  "double",
                             "string",  "memo",    "date",    "time",   "datetime", "blob"};

[[noreturn]] void failReading()
{
    throw DataError(QCoreApplication::translate("TableFile", "The stored table is damaged or incomplete."));
}

// A QDataStream keeps its first error, so one check after a run of writes finds a failure in any
// of them.
void checkWritten(const QDataStream& stream)
{
    if (stream.status() != QDataStream::Ok) {
        // A file says why in the words of every write of a file, a full disk plainly.
        if (qobject_cast<const QFileDevice*>(stream.device()))
            throwWriteError(*stream.device());
        throw DataError(QCoreApplication::translate("TableFile", "The table could not be written: %1")
                            .arg(stream.device()->errorString()));
    }
}

// The names go into the files, and checkedColumn() turns them back into a type by their place in
// the list: "decimal" at index 4 is the FieldType of value 4. A renamed entry makes older files
// unreadable, a moved one gives their columns another type.
const QString& typeName(FieldType type)
{
    return kTypeNames[static_cast<int>(type)];
}

// Runs before a column is used, as the cast from the name's index is valid only for a name in the
// list; an unknown one would give -1.
ColumnInfo checkedColumn(const QString& name, const QString& type, int size, int scale)
{
    if (name.isEmpty() || !kTypeNames.contains(type) || size < 0 || scale < 0 || scale > kMostDecimals)
        failReading();
    return {name, static_cast<FieldType>(kTypeNames.indexOf(type)), size, scale};
}

// Blobs are not covered here: callers deal with them first, since they are stored in pieces. What
// is neither a blob nor covered here is a 64-bit cell.
bool isStoredAsBytes(FieldType type)
{
    return isText(type) || type == FieldType::Unknown;
}

/// A date or a time that no day has is damage, which would otherwise read as none or as another moment.
Value checkedCell(qint64 cell, const ColumnInfo& column)
{
    const bool moment = column.type == FieldType::Date || column.type == FieldType::DateTime;
    const bool timeOfDay = column.type == FieldType::Time || column.type == FieldType::DateTime;
    // The remainder has the sign of the cell, so -1 gives -1 and is refused. A time must also stay
    // below one day: 86,399,999 passes and 86,400,000 does not. A date and time may exceed a day,
    // as it carries its date too.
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
    // Stateless makes a character cut off at the end an error at once. A decoder with state would
    // keep the lone byte 0xC3 and wait for more, and the damage would go unnoticed.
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

    // Needed for an empty blob too. Without the closing 0 a reader would take the bytes of the
    // next cell for the length of another piece.
    void finish()
    {
        m_stream << qint32(0);
        checkWritten(m_stream);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // 2.5 MiB in one call become pieces of 1,048,576, 1,048,576 and 524,288 bytes. A call with
        // no bytes writes nothing, which matters because a length of 0 would end the blob early.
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
    // An empty blob is just the closing piece; what tells it from null is the presence flag that
    // the caller has written before.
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
    // A failed read leaves 0 in the length, which would pass for the end of the blob if the status
    // were not looked at. The upper limit keeps a damaged length from making readBlob() allocate
    // more than 1 MiB for a piece.
    if (length < 0 || length > kBlobPiece || stream.status() != QDataStream::Ok)
        failReading();
    return length;
}

QByteArray readBlob(QDataStream& stream)
{
    QByteArray bytes;
    while (const qint32 length = nextPiece(stream)) {
        // The file holds no total length, so the array grows with the pieces.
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

/// Goes back to where a reader of a cell left `file`, which the readers of a row's other cells share.
void resume(QIODevice& file, qint64 at)
{
    if (file.pos() != at && !file.seek(at))
        failReading();
}

/// Reads a blob's pieces back as one stream of bytes.
class BlobReader : public QIODevice
{
public:
    // The offset is that of the first piece's length, as TableFileReader::next() noted it.
    BlobReader(QIODevice& file, qint64 offset) : m_file(file), m_stream(&file), m_at(offset)
    {
        m_stream.setVersion(QDataStream::Qt_6_0);
        open(QIODevice::ReadOnly);
    }

    // The total size is unknown until the closing piece has been read, so the device cannot offer
    // a size or a seek.
    bool isSequential() const override { return true; }

protected:
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 readData(char* data, qint64 size) override
    {
        resume(m_file, m_at);
        qint64 done = 0;
        // A read may span pieces and a piece may span reads. With pieces of 5 and 3 bytes, a read
        // of 6 takes 5 and then 1, leaving 2 in m_left for the next one. The closing piece sets
        // m_ended, after which reads give 0 bytes and the stream does not run on into the next
        // cell.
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
        // The data stream has no buffer of its own, so the file's position is exactly where this
        // reader stopped. It is kept because another reader may move the file before the next
        // call.
        m_at = m_file.pos();
        return done;
    }

private:
    QIODevice& m_file;
    QDataStream m_stream;
    qint64 m_at = 0;
    qint32 m_left = 0;
    bool m_ended = false;
};

/// Passes over a text cell, checking it as checkedText checks it whole, without holding it.
void skipText(QDataStream& stream)
{
    quint32 length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok)
        failReading();
    if (length == kNoBytes)
        return;
    // Checks without keeping the text. A character split between two pieces is held back and
    // joined with the next one, so the size of the buffer does not affect the result.
    Utf8Pieces text(false);
    QByteArray piece(std::min<qint64>(length, kTextPiece), Qt::Uninitialized);
    // 150,000 bytes are read as 65,536, 65,536 and 18,928. The buffer is never larger than
    // kTextPiece, whatever a damaged length claims.
    for (qint64 left = length; left > 0;) {
        const int size = static_cast<int>(std::min<qint64>(left, piece.size()));
        if (stream.readRawData(piece.data(), size) != size || !text.add(QByteArrayView(piece.constData(), size)))
            failReading();
        left -= size;
    }
    // A character cut off by the end of the text shows only here, as add() merely holds its bytes
    // back.
    if (!text.finish())
        failReading();
}

/// Reads a text cell's bytes back as the reader would hold them, the byte-order mark that the decoder drops from its
/// start left out.
class TextReader : public QIODevice
{
public:
    TextReader(QIODevice& file, qint64 offset) : m_file(file)
    {
        QDataStream stream(&file);
        stream.setVersion(QDataStream::Qt_6_0);
        quint32 length = 0;
        resume(m_file, offset);
        stream >> length;
        if (stream.status() != QDataStream::Ok)
            failReading();
        m_left = length == kNoBytes ? 0 : length;
        // The length is checked first so that a shorter text is not compared together with bytes
        // of the cell behind it.
        if (m_left >= 3 && m_file.peek(3) == QByteArray("\xEF\xBB\xBF")) {
            m_file.skip(3);
            m_left -= 3;
        }
        // Taken after the mark, if there was one, so that resume() does not go back to it.
        m_at = m_file.pos();
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 chunk = std::min(size, m_left);
        if (chunk == 0)
            return 0;
        resume(m_file, m_at);
        // The stored length promised these bytes, so fewer of them mean a truncated file.
        if (m_file.read(data, chunk) != chunk)
            failReading();
        m_at += chunk;
        m_left -= chunk;
        return chunk;
    }

private:
    QIODevice& m_file;
    qint64 m_at = 0;
    qint64 m_left = 0;
};

/// Writes a text cell piece by piece: its length first as 0, set once the text is there.
class TextCell : public QIODevice
{
public:
    // The position is noted before the placeholder is written, as finish() comes back to it. The
    // device must therefore be able to seek.
    explicit TextCell(QDataStream& stream) : m_stream(stream), m_at(stream.device()->pos())
    {
        m_stream << quint32(0);
        open(QIODevice::WriteOnly);
    }

    void finish()
    {
        checkWritten(m_stream);
        // All set stands for none.
        if (m_length >= kNoBytes)
            throw DataError(
                QCoreApplication::translate("TableFile", "A text of %1 bytes is too long for a table.").arg(m_length));
        QIODevice& device = *m_stream.device();
        // A text of 3 bytes whose length is at position 100 lies at 104 to 106. The length is
        // written at 100, and then the device returns to 107, since the next cell would otherwise
        // overwrite the text. The result is the same as that of a QByteArray written whole, so a
        // reader needs no distinction.
        const qint64 end = device.pos();
        if (!device.seek(m_at))
            throw DataError(device.errorString());
        m_stream << static_cast<quint32>(m_length);
        if (!device.seek(end))
            throw DataError(device.errorString());
        checkWritten(m_stream);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_stream.writeRawData(data, static_cast<int>(size)) != size)
            return -1;
        m_length += size;
        return size;
    }

private:
    QDataStream& m_stream;
    qint64 m_at = 0;
    qint64 m_length = 0;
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
        // Changes a copy, so the caller's list keeps the type that the file names.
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
    // A carriage return counts as a control character here: "a\r\nb" goes out as base64, while
    // "a\nb" stays readable.
    return std::ranges::none_of(text,
                                [](QChar c) { return (c < ' ' && c != '\n' && c != '\t') || c.unicode() >= 0xFFFE; });
}

void writeXmlValue(QXmlStreamWriter& xml, const QString& name, const Value& value)
{
    const bool plain = value.type() != FieldType::Blob && isPlainXml(value.toString());
    xml.writeStartElement("Value");
    xml.writeAttribute("Column", name);
    // readXmlRow() looks only for the presence of this attribute. It has to be written before the
    // characters, which close the start tag.
    if (!plain)
        xml.writeAttribute("Encoding", "base64");
    xml.writeCharacters(plain ? value.toString() : QString::fromLatin1(value.toBytes().toBase64()));
    xml.writeEndElement();
}

Record readXmlRow(QXmlStreamReader& xml)
{
    Record row;
    while (xml.readNextStartElement()) {
        // Fetched before the text, because readElementText() moves on to the end of the element,
        // where the attributes are gone. The loop ends on the row's own end tag, from which the
        // caller can go on to the next row.
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString text = xml.readElementText();
        row.set(attributes.value("Column").toString(),
                attributes.hasAttribute("Encoding") ? Value(QByteArray::fromBase64(text.toLatin1())) : Value(text));
    }
    return row;
}

} // namespace

// The header is written at once, so the device must be open and at the place where the table is to
// begin.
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
        // Converted before the flag is written, so that the flag and the bytes behind it describe
        // the same value. A row with fewer values than columns makes at() throw.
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
        // Asked first, so that the large cells below can be copied without being fetched as a
        // Value.
        const bool present = !row.isNull(column);
        m_stream << present;
        if (!present)
            continue;
        if (m_columns[i].type == FieldType::Blob) {
            BlobPieces pieces(m_stream);
            // The copy of the blob tells only that it was not written; the file tells why.
            try {
                row.readBlob(column, pieces);
            } catch (const DataError&) {
                checkWritten(m_stream);
                throw;
            }
            pieces.finish();
            continue;
        }
        // A device that cannot seek gets the memo whole by way of the general case below, with the
        // same layout.
        if (m_columns[i].type == FieldType::Memo && !m_stream.device()->isSequential()) {
            TextCell cell(m_stream);
            try {
                row.readText(column, cell);
            } catch (const DataError&) {
                checkWritten(m_stream);
                throw;
            }
            cell.finish();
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

// `streamBlobs` affects only how next() treats blobs and memos; the file is the same either way.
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
    // Runs parallel to m_columns; -1 stands for a cell with nothing to stream.
    m_blobOffsets.assign(m_columns.size(), -1);
}

bool TableFileReader::next()
{
    // The preset value serves calls after the end, which give false again without reading. A
    // marker that cannot be read becomes 0 instead, so a file cut off between two rows is refused
    // and not taken for complete. At the end the record keeps the last row.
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
            // The offset points at the length in front of the data, which is where BlobReader and
            // TextReader begin.
            m_blobOffsets[i] = m_stream.device()->pos();
            skipBlob(m_stream);
        } else if (present && column.type == FieldType::Memo && m_streamBlobs) {
            m_blobOffsets[i] = m_stream.device()->pos();
            skipText(m_stream);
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
    // One check for the whole row: after a failed read the remaining cells come out as null, and
    // the status is still bad here. After a throw the record may hold parts of two rows and is not
    // to be used.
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

// The device keeps a reference to `file`, which must outlive it. Several of them may share one
// file, as they go back to their own place before reading. The offset is copied, so a device stays
// usable after next() has moved on.
std::unique_ptr<QIODevice> TableFileReader::streamed(QIODevice& file, const QString& column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(column, Qt::CaseInsensitive) != 0 || m_blobOffsets[i] < 0)
            continue;
        if (m_columns[i].type == FieldType::Memo)
            return std::make_unique<TextReader>(file, m_blobOffsets[i]);
        return std::make_unique<BlobReader>(file, m_blobOffsets[i]);
    }
    return nullptr;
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
    // One list gives both the header and the order of the values, which are stored without names.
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
    // Reads without streaming, so the records hold their blobs and memos in full when they are
    // loaded.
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
    // The columns have to come before the first row: fromTableXml() stops collecting them at the
    // first other element.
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
            // A null is simply left out, while an empty text gets an empty element, so the two
            // stay distinct.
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
    // Ends on the start tag of the first row, or on the end of the table when there is none. The
    // loop over the rows therefore begins with the element already reached; reading on first would
    // lose a row.
    for (; xml.readNextStartElement() && xml.name() == u"Column"; xml.skipCurrentElement()) {
        const QXmlStreamAttributes column = xml.attributes();
        columns.push_back(checkedColumn(column.value("Name").toString(), column.value("Type").toString(),
                                        column.value("Size").toInt(), column.value("Scale").toInt()));
    }
    replaceRows(dataSet, columns, [&](DataSet& stored) {
        for (; xml.isStartElement(); xml.readNextStartElement())
            stored.load(readXmlRow(xml));
        // A syntax error ends the loops just as the end of the table does, so only this tells them
        // apart. It is checked before the target's rows are cleared.
        if (xml.hasError())
            failReading();
    });
}

} // namespace quenley
