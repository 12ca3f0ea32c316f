/*
 * Fills the rows of a data set from query results, and reads single rows and blobs again. A
 * RowCopier works out once per query how each column reaches its field, then applies those steps
 * to whichever row the query stands on. Loading goes through appendRows, or through appendRecords
 * for values already in memory. readAgain and readBlob share selectRow, which looks a row up with
 * the refresh statement or, without one, by its key.
 */
#include "platform/data/errors.h"
#include "platform/data/firebird/statement.h"
#include "platform/data/firebird/transaction_handle.h"
#include "platform/data/rows/row_table.h"
#include "platform/data/rows/row_writer.h"

namespace quenley {

/// Copies the rows of a result into the store, straight from the server's buffer wherever the types agree.
class RowTable::RowCopier
{
public:
    // The copier keeps references to the query and its output buffer, so the query must outlive
    // it.
    RowCopier(RowTable& table, const Query& query, bool blobsCanWait)
        : m_table(table), m_query(query), m_row(query.statement().output())
    {
        for (int from = 0; from < std::ssize(query.columns()); ++from) {
            const ColumnInfo& column = query.columns()[from];
            const int to = table.fieldIndex(column.name);
            // The last test drops a column whose name leads to another position in the query, so
            // that two columns of one name do not both fill the field.
            if (to >= 0 && !table.fields[to].isCalculated() && query.columnIndex(column.name) == from)
                m_steps.push_back({from, to, wayFor(column, table.fields[to], blobsCanWait && m_row.isBlobId(from))});
        }
    }

    // Empties only the fields that the query delivers. On a row already filled it must run before
    // copy(), which skips nulls: an old value would otherwise survive where the server now has
    // null.
    void clear(RowId id) const
    {
        for (const Step& step : m_steps)
            m_table.store.setCell(id, step.to, {});
    }

    /// Into a row that is all null.
    void copy(RowId id) const
    {
        RowStore& store = m_table.store;
        for (const auto& [from, to, way] : m_steps) {
            if (m_row.isNull(from))
                continue;
            if (way == Way::Text)
                store.setText(id, to, m_row.bytes(from));
            else if (way == Way::Flag)
                store.setBits(id, to, m_row.cell(from) != 0);
            else if (way == Way::Bits || (way == Way::BlobId && !isTemporaryBlob(from)))
                store.setBits(id, to, m_row.cell(from));
            else
                store.setValue(id, to, m_table.fields[to].coerce(m_query[from]));
        }
    }

private:
    enum class Way { Bits, Flag, Text, BlobId, Converted };

    struct Step
    {
        int from;
        int to;
        Way way;
    };

    static Way wayFor(const ColumnInfo& column, const Field& field, bool blobCanWait)
    {
        const bool isWhole =
            column.type == FieldType::Boolean || column.type == FieldType::Integer || column.type == FieldType::BigInt;
        // Any whole number other than 0 counts as true, so a 5 in the column is stored as 1. This
        // test and the next must precede the comparison of types, which would send these pairs to
        // the conversion.
        if (field.type() == FieldType::Boolean && isWhole)
            return Way::Flag;
        if (field.type() == FieldType::Integer && column.type == FieldType::Boolean)
            return Way::Bits;
        // Raw bits mean the same on both sides only if type and scale agree: 1.50 held as 150 at
        // scale 2 would read as 150 in a field of scale 0.
        if (field.type() != column.type || field.scale() != column.scale || column.type == FieldType::Memo)
            return Way::Converted;
        if (column.type == FieldType::Blob)
            return blobCanWait ? Way::BlobId : Way::Converted;
        return column.type == FieldType::String ? Way::Text : Way::Bits;
    }

    bool isTemporaryBlob(int from) const { return firebird::TransactionHandle::isTemporaryBlob(m_row.cell(from)); }

    RowTable& m_table;
    const Query& m_query;
    const firebird::Message& m_row;
    std::vector<Step> m_steps;
};

Transaction& RowTable::writing() const
{
    if (!writeTransaction)
        throw DataError(QString("The data set has no transaction: %1").arg(source.select.text()));
    return *writeTransaction;
}

// While the write transaction is active, reads go through it and so see its uncommitted changes.
// Without a read transaction they go there too, and writing() throws if there is none.
Transaction& RowTable::reading() const
{
    return readTransaction && !(writeTransaction && writeTransaction->isActive()) ? *readTransaction : writing();
}

Params RowTable::selectParams() const
{
    return Params(params).merge(masterParams);
}

// Returns false once the query has run out, true if the limit stopped it; a limit of 0 or less
// reads everything. True does not promise more: with a limit of 100 and exactly 100 rows it
// returns true, and the next call adds nothing and returns false. The limit is tested before
// next(), so no row is fetched and then lost.
bool RowTable::appendRows(Query& query, bool blobsCanWait, int limit)
{
    const RowCopier copier(*this, query, blobsCanWait);
    for (int read = 0; limit <= 0 || read < limit; ++read) {
        if (!query.next())
            return false;
        copier.copy(addRow());
    }
    return true;
}

void RowTable::appendRecords(const std::vector<Record>& records)
{
    for (const Record& record : records) {
        const RowId id = addRow();
        for (const auto& [name, value] : record) {
            const int to = fieldIndex(name);
            if (to >= 0 && !fields[to].isCalculated() && !value.isNull())
                store.setValue(id, to, fields[to].coerce(value));
        }
    }
}

Transaction& RowTable::readingRow() const
{
    // Rows written beside a snapshot that they are read in, each committed at once, are not seen by the snapshot once
    // written: read again, a row is read in the transaction that wrote it, as it now stands.
    if (readTransaction && readTransaction->options().snapshot && writeTransaction &&
        writeTransaction != readTransaction && writeTransaction->options().autoCommit)
        return *writeTransaction;
    return reading();
}

// Gives back the executed query standing on the row, or nothing if no row was found. With
// `byOldKey` the key is taken from before any pending change, which is how the server still knows
// an unwritten row.
std::optional<Query> RowTable::selectRow(RowId id, bool byOldKey)
{
    Query query(readingRow(), source.refresh);
    if (source.refresh.isEmpty()) {
        if (keyFields().isEmpty())
            throw DataError(QString("A row cannot be read again without a key: %1").arg(source.select.text()));
        QStringList conditions;
        Params params = selectParams();
        for (const int column : indexesOf(keyFields())) {
            const QString parameter = QString("ROW$KEY%1").arg(column);
            conditions << QString("R.%1 = :%2").arg(sqlIdentifier(fields[column].name()), parameter);
            params.set(parameter, byOldKey ? oldValue(id, column) : value(id, column));
        }
        // The select becomes a derived table, so a row that it no longer returns is not found
        // either. Keys in fields 0 and 2 are compared with :ROW$KEY0 and :ROW$KEY2. The line break
        // before the closing parenthesis keeps a `--` comment at the end of the select from
        // swallowing it.
        query.setSql(SqlText::dynamic(
            QString("select * from (\n%1\n) R where %2").arg(source.select.text(), conditions.join(" and "))));
        query.set(params);
    } else {
        RowParameters(*this, query).bind(id, query, byOldKey);
    }
    if (!query.execute().next())
        return std::nullopt;
    return query;
}

// If the row is not found, it stays as it was and the result is false.
bool RowTable::readAgain(RowId id, bool byOldKey)
{
    std::optional<Query> query = selectRow(id, byOldKey);
    if (!query)
        return false;
    const RowCopier copier(*this, *query, true);
    copier.clear(id);
    copier.copy(id);
    query->close();
    changed(id, -1);
    return true;
}

QByteArray RowTable::readBlob(RowId id, int column, qint64 blobId)
{
    // The ID is of one version of the row, which the server frees once the row is changed. The key is safer.
    if (keyFields().isEmpty())
        return reading().readBlob(blobId);
    const std::optional<Query> query = selectRow(id, true);
    if (!query)
        throw RowWriter::rowIsGone();
    // A refresh statement may leave the column out; the blob is then read by the ID after all.
    const int from = query->columnIndex(fields[column].name());
    return from >= 0 ? (*query)[from].toBytes() : reading().readBlob(blobId);
}

} // namespace quenley
