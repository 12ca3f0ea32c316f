#pragma once

#include "platform/data/value.h"

#include <QDataStream>

class QIODevice;

namespace quenley {

class DataSet;
class Query;

/// Writes columns and rows to a binary file, one row at a time.
class TableFileWriter
{
public:
    TableFileWriter(QIODevice& device, std::vector<ColumnInfo> columns);

    /// One value for each column.
    void write(const std::vector<Value>& row);
    /// Without it the file reads as truncated.
    void finish();

private:
    QDataStream m_stream;
    std::vector<ColumnInfo> m_columns;
};

/// Reads such a file one row at a time. Throws DataError for a damaged or truncated one.
class TableFileReader
{
public:
    explicit TableFileReader(QIODevice& device);

    const std::vector<ColumnInfo>& columns() const { return m_columns; }
    bool next();
    /// The current row, by column name; it can serve as a statement's parameters.
    const Record& record() const { return m_record; }

private:
    QDataStream m_stream;
    std::vector<ColumnInfo> m_columns;
    Record m_record;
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
