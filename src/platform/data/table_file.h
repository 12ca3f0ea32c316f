#pragma once

#include "platform/data/value.h"

#include <QDataStream>

#include <memory>

class QIODevice;

namespace quenley {

class DataSet;
class Query;

/// Writes columns and rows to a binary file, one row at a time. A blob goes into the file piece by piece, and so does a
/// query's long text (a memo) where the file can go back to write its length before it, so that a query's row of a
/// large file or text is never held whole.
class TableFileWriter
{
public:
    TableFileWriter(QIODevice& device, std::vector<ColumnInfo> columns);

    /// One value for each column.
    void write(const std::vector<Value>& row);
    /// The current row of a query with these columns, its blobs and long texts copied as the server delivers them.
    void write(const Query& row);
    /// Without it the file reads as truncated.
    void finish();

private:
    QDataStream m_stream;
    std::vector<ColumnInfo> m_columns;
};

/// Reads such a file one row at a time. Throws DataError for a damaged or truncated one.
///
/// With `streamBlobs`, a row's blobs and long texts (memos) stay in the file: record() holds them as null, and blobAt()
/// tells where each one starts, for streamed() to read it piece by piece from a second handle of the same file. A long
/// text is checked as it is passed over, so that next() refuses one that is no UTF-8 as it refuses it read whole. The
/// device must then be able to skip, as a file can.
class TableFileReader
{
public:
    explicit TableFileReader(QIODevice& device, bool streamBlobs = false);

    const std::vector<ColumnInfo>& columns() const { return m_columns; }
    bool next();
    /// The current row, by column name; it can serve as a statement's parameters.
    const Record& record() const { return m_record; }
    /// Where the current row's blob or long text of that column starts; -1 for a null one, or when they are read into
    /// the row.
    qint64 blobAt(const QString& column) const;
    /// The current row's blob or long text of that column, read from `file`, which the reader does not share, as the
    /// row would hold it; null where blobAt() is -1.
    std::unique_ptr<QIODevice> streamed(QIODevice& file, const QString& column) const;

private:
    QDataStream m_stream;
    std::vector<ColumnInfo> m_columns;
    Record m_record;
    std::vector<qint64> m_blobOffsets;
    bool m_streamBlobs = false;
    bool m_atEnd = false;
};

/// Writes the rest of an executed query, and gives the number of rows.
qint64 writeTableFile(Query& query, QIODevice& device);
/// Writes the rows that the data set shows, without its calculated fields.
void writeTableFile(const DataSet& dataSet, QIODevice& device);
/// Replaces the rows by the file's, by column name. A data set without fields takes the file's.
void readTableFile(DataSet& dataSet, QIODevice& device);

/// The same as an XML document.
QByteArray toTableXml(const DataSet& dataSet);
void fromTableXml(DataSet& dataSet, const QByteArray& xml);

} // namespace quenley
