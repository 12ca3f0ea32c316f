#pragma once

#include "platform/data/cell_coding.h"
#include "platform/data/data_set.h"
#include "platform/data/rows/change_log.h"
#include "platform/data/rows/row_indexes.h"
#include "platform/data/transaction.h"

#include <QCoreApplication>
#include <QSet>

#include <deque>

namespace quenley {

/// What a data set shares with its clones: the fields, the rows, their changes and where they are stored.
/// It tells each view, a data set's private part, of every change.
class RowTable : public std::enable_shared_from_this<RowTable>
{
    Q_DECLARE_TR_FUNCTIONS(DataSet)

public:
    using View = DataSet::Private;

    explicit RowTable(DataSet& dataSet) : owner(&dataSet) {}
    /// The private part of a data set, for the parts of the data layer that work on its table.
    static View& viewOf(DataSet& dataSet);

    int fieldIndex(const QString& name) const;
    /// These throw for an unknown field.
    int indexOf(const FieldRef& field) const;
    std::vector<int> indexesOf(const QStringList& names) const;
    void setFields(std::vector<Field> list);
    int addField(Field field);
    /// Gives the fields the types of the columns of their names; with `addOthers` the other columns become fields.
    void adopt(const std::vector<ColumnInfo>& columns, bool addOthers);
    /// The data sets that the fields look values up in.
    std::vector<DataSet*> lookupSources() const;

    bool isLive(RowId id) const { return id >= 0 && id < std::ssize(m_live) && m_live[id]; }
    /// Reads a blob that is not yet in memory.
    Value value(RowId id, int column);
    /// The value as the store holds it, for a column whose cells hold it whole: not for a calculated field, a memo or
    /// a blob.
    std::optional<StoredValue> storedValue(RowId id, int column) const;
    /// Sets a parameter, by position, to a value as stored: the statement takes it as it is where its parameter has the
    /// same type and scale, and converts it like any other value otherwise.
    static void setStored(Query& query, int parameter, StoredValue value);
    /// From the row's image before its pending change, or else from `edited`, if given.
    Value oldValue(RowId id, int column, const RowImage* edited = nullptr);
    /// Placed before the row `before`, or last.
    RowId addRow(RowId before = kNoRow);
    void setValue(RowId id, int column, const Value& value);
    /// Makes a value the row's old one as well, so that it is no change.
    void storeValue(RowId id, int column, const Value& value);
    void restore(RowId id, const RowImage& image);
    void setLive(RowId id, bool live);
    /// Undoes the row's pending change.
    void revert(RowId id);
    void clearRows();

    /// Has every view show the row as it now is, in its place, or no longer.
    void publish(RowId id);
    /// Makes a wholesale change, after which the views start afresh.
    void rebuildAround(const std::function<void()>& change);

    /// These throw when the data set has no transaction.
    Transaction& reading() const;
    /// Where a row is read again by its key.
    Transaction& readingRow() const;
    Transaction& writing() const;
    Params selectParams() const;
    /// Rows given by column name, as a select would have given them.
    void appendRecords(const std::vector<Record>& records);
    /// Adds the rest of the query's rows. Blobs can wait only when the query is the table's own select.
    /// At most `limit` rows when it is positive; answers whether the result has more.
    bool appendRows(Query& query, bool blobsCanWait, int limit = 0);
    /// Reads the row again, found by its old key or by its present one. False when the database does not have it.
    bool readAgain(RowId id, bool byOldKey);

    QStringList keyFields() const { return source.key.fields.split(';', Qt::SkipEmptyParts); }
    QString scopeParameter() const
    {
        return source.scope.parameter.isEmpty() ? source.scope.column : source.scope.parameter;
    }
    const SqlText& ownStatement(ChangeKind kind) const;
    bool canWrite(ChangeKind kind) const;
    bool canWriteAnything() const;
    bool tracksChanges() const { return source.cached || canWriteAnything(); }

    DataSet* owner; ///< the data set that was defined, while it exists
    std::vector<View*> views;
    DataSource source;
    Params params;
    Params masterParams;
    QPointer<Transaction> readTransaction;
    QPointer<Transaction> writeTransaction;
    std::optional<QSet<QString>> targetColumns; ///< of source.writeTo, once known

    std::deque<Field> fields;
    RowStore store;
    RowIndexes indexes;
    ChangeLog changes;
    /// Rows removed with another that the database deletes them along with (removeAlong): their own delete may find
    /// nothing.
    QSet<RowId> takenAlong;
    std::vector<RowId> order; ///< of arrival, with the removed rows, which cancelling can bring back
    bool isOpen = false;
    int generation = 0;
    quint64 revision = 0;

private:
    class RowCopier;

    void resolveType(Field& field) const;
    void addMissingColumns();
    void changed(RowId id, int column);
    std::optional<Query> selectRow(RowId id, bool byOldKey);
    QByteArray readBlob(RowId id, int column, qint64 blobId);

    QHash<QString, int> m_fieldIndexes;
    std::vector<bool> m_live;
};

} // namespace quenley
