#pragma once

#include "platform/data/data_source.h"
#include "platform/data/field.h"
#include "platform/data/hook.h"

#include <QObject>

#include <exception>
#include <memory>
#include <string_view>

namespace quenley {

class Query;
class Transaction;

enum class Match {
    Exact,
    IgnoreCase,
    Prefix, ///< text starts with the value, in any case
};

/// Rows in memory with a cursor: the result of a select, fetched whole, or a table of its own.
///
/// A *position* counts the rows that pass the filter, in sort order, from 0; a RowId names a row
/// for as long as the data set is open. Reading never moves the cursor and always shows the row
/// being edited as it now is. Binary blobs are read from the database when first asked for, memos with their row.
class DataSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Closed, Browse, Edit, Insert };
    using Filter = std::function<bool(const Row&)>;

    DataSet();
    explicit DataSet(Transaction& transaction);
    DataSet(Transaction& read, Transaction& write);
    ~DataSet() override;

    // Definition

    /// Closes the data set and describes it anew. The fields come first, in this order; the
    /// other columns of the select follow when it opens.
    void define(DataSource source, std::vector<Field> fields = {});
    /// Makes it an empty table in memory, and opens it.
    void createTable(std::vector<Field> fields);
    /// Makes it a second view of the rows of `original`, with a cursor, filter and sort of its
    /// own. It opens and closes with the original, and a change in either shows in both.
    void cloneFrom(DataSet& original, Filter filter = {});
    const DataSource& source() const;
    /// Keeps the rows and the fields; a new select counts from the next open().
    void setSource(DataSource source);
    void setCached(bool cached);

    void setTransaction(Transaction& transaction) { setTransactions(transaction, transaction); }
    /// While `write` is active, reading goes through it too, so as to see what was written.
    void setTransactions(Transaction& read, Transaction& write);
    Transaction* readTransaction() const;
    Transaction* writeTransaction() const;

    void setParam(const QString& name, Value value);
    void setParams(const Params& params);
    const Params& params() const;

    /// Shows only the rows whose `detailFields` (by default named alike; "A;B" for several)
    /// equal the `masterFields` of the master's current row, and gives them to new rows. A select
    /// with parameters named like either is run for each master row; cached changes survive that.
    void setMaster(DataSet* master, const QString& masterFields = {}, const QString& detailFields = {});
    DataSet* master() const;

    // Fields

    int fieldCount() const;
    /// -1 for an unknown name.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    /// Throws DataError for an unknown field. A field keeps its address and index until define().
    Field& field(const FieldRef& field);
    const Field& field(const FieldRef& field) const;
    Field& fieldByName(const QString& name) { return field(name); }
    /// Also while open; the rows hold null in it. Gives its index.
    int addField(Field field);

    // Opening

    /// Does nothing when open. The cursor goes to the first row.
    void open();
    /// Sets the parameters and reads the rows, whether open or not.
    void open(const Params& params);
    /// From the next open() on, reads only the first `rows` rows of the select, and keeps the rest of its result for
    /// fetchMore(): a long list shows at once and fills while the user looks. 0 reads all at open, as by default.
    /// The rest must be read while the read transaction stays open; a transaction's end closes the result.
    void setFirstRows(int rows);
    /// Reads up to `rows` further rows of a select opened in part, all with 0; false once none are left.
    bool fetchMore(int rows = 0);
    bool isFetchedWhole() const;
    /// Drops the rows, the edit and the changes not applied.
    void close();
    /// Posts the edit and reads the rows again, returning to the row with the same key, or without a key the same
    /// values. Where that row is gone, the cursor goes to the nearest row of its neighbours that is still there, the
    /// next first, or else to the same position. Throws rather than drop cached changes.
    void refresh();
    /// Whether the cursor stands where the last refresh put it for want of the row that it stood on. A view that
    /// orders or filters the rows otherwise then puts it where it showed that row.
    bool lostItsRowAtRefresh() const;
    /// Reads the current row again, dropping its changes. False, and the row goes, when the
    /// database no longer has it.
    bool refreshRow();
    bool isOpen() const { return state() != State::Closed; }
    State state() const;
    /// Differs after every close or clear(): the RowIds of another generation mean nothing.
    int generation() const;
    /// Differs after every change of the rows, the filter or the sort.
    quint64 revision() const;

    // Any row

    int rowCount() const { return static_cast<int>(rowIds().size()); }
    bool isEmpty() const { return rowIds().empty(); }
    /// By position.
    const std::vector<RowId>& rowIds() const;
    RowId rowIdAt(int position) const;
    Row rowAt(int position) const { return {*this, rowIdAt(position)}; }
    Row row(RowId id) const { return {*this, id}; }
    /// -1 for a row that is filtered out or removed.
    int positionOf(RowId id) const;
    /// Above every RowId.
    int rowIdLimit() const;
    /// A snapshot, so a loop over it may edit and remove.
    std::vector<Row> rows() const;
    /// The same, whatever the filter and the master.
    std::vector<Row> allRows() const;

    Value value(RowId id, const FieldRef& field) const;
    Value oldValue(RowId id, const FieldRef& field) const;
    QString text(RowId id, const FieldRef& field) const;
    /// What names the row to its user in a message: the text of its first field named "..._NAME" that the user enters,
    /// else of a lookup to such a name, else of a code, else of any name; empty when none holds one.
    QString recordName(RowId id) const;
    /// Does not fetch a blob.
    bool isNull(RowId id, const FieldRef& field) const;
    /// For sorting, filtering and summing many rows, the cell of a field that is not calculated,
    /// as it is stored. Booleans, whole numbers, decimals (× 10^scale), dates (Julian day), times
    /// and date-times (milliseconds) are integers that order as the values do; null is 0.
    qint64 rawInteger(RowId id, int field) const;
    /// UTF-8 of a String or Memo, valid until the next change.
    std::string_view rawText(RowId id, int field) const;

    /// Over the rows that pass the filter, skipping nulls. Sum and Count are never null.
    Value aggregate(Aggregate function, const FieldRef& field) const;
    Decimal sum(const FieldRef& field) const;

    /// The first row, by position, with these values. Exact matches use an index made on demand.
    Row find(const Record& values, Match match = Match::Exact) const;
    Row find(const QString& field, const Value& value, Match match = Match::Exact) const;
    std::vector<Row> findAll(const Record& values) const;
    /// The same as find(), whatever the filter and the master.
    Row findAnywhere(const QString& field, const Value& value) const;

    void setFilter(Filter filter);
    /// "NAME", "YEAR desc;NAME", or empty for the order of arrival. Text sorts as the user's
    /// language does; a posted row moves to its place.
    void setSort(const QString& fields);

    /// Makes the rows a tree. A row whose parent is null, itself or not shown is a root.
    void setTree(const QString& keyField, const QString& parentField);
    const QString& treeKeyField() const;
    const QString& treeParentField() const;
    Row parentOf(RowId id) const;
    /// The roots for kNoRow.
    std::vector<Row> childrenOf(RowId id) const;
    /// Depth first, each parent before its children.
    std::vector<Row> descendantsOf(RowId id) const;

    // The cursor. Moving it posts the edit first, and so can throw; an untouched new row is cancelled instead.

    RowId currentId() const;
    Row current() const { return {*this, currentId()}; }
    /// -1 when there are no rows.
    int position() const { return positionOf(currentId()); }
    /// Each answers whether there was such a row, and stays where it is if not.
    bool moveTo(RowId id);
    bool setPosition(int position);
    bool first() { return setPosition(0); }
    bool last() { return setPosition(rowCount() - 1); }
    bool next() { return setPosition(position() + 1); }
    bool previous() { return setPosition(position() - 1); }
    bool locate(const Record& values, Match match = Match::Exact);
    bool locate(const QString& field, const Value& value, Match match = Match::Exact);

    /// Of the current row; null when there is none.
    Value operator[](const FieldRef& field) const { return value(currentId(), field); }
    Value oldValue(const FieldRef& field) const { return oldValue(currentId(), field); }
    QString text(const FieldRef& field) const { return text(currentId(), field); }

    // Editing

    /// Refuses every edit, also by code.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    /// What to offer the user: false when closed or read-only, and for a select that is not
    /// cached and has no way to write such a change. Code may still change those rows in memory.
    bool canInsert() const;
    bool canEdit() const;
    bool canRemove() const;

    bool isEditing() const { return state() == State::Edit || state() == State::Insert; }
    /// Whether a value was set since edit(), or since a new row got its initial values.
    bool isModified() const;
    /// A new row that nothing was set in since it got its initial values, and under which no detail holds a row:
    /// leaving it cancels it rather than posting it.
    bool isUntouchedNew() const;
    /// Does nothing while editing; appends when there are no rows.
    void edit();
    /// Starts a new row after the last, or before the current one.
    void append();
    void insert();
    /// Sets a value of the current row, calling edit() first.
    void set(const FieldRef& field, const Value& value);
    /// Entries that are no fields, or calculated ones, are skipped.
    void setValues(const Record& values);
    /// From what the user typed.
    void setText(const FieldRef& field, const QString& text);
    /// Ends the edit, if any: checks the required fields and, unless cached, writes the row.
    /// After a failure the row is still being edited.
    void post();
    void cancel();
    /// Removes the current row.
    void remove();

    /// append(), setValues() and post() in one; a row that fails is cancelled.
    RowId append(const Record& values);
    /// moveTo(), setValues() and post() in one; a row that fails is cancelled.
    void update(RowId id, const Record& values);
    void remove(RowId id);

    /// These change what is shown without it counting as a change: no hooks, checks or writes.
    void store(RowId id, const FieldRef& field, const Value& value);
    RowId load(const Record& values);
    /// Adds the rest of a result, or the rows that `other` shows, by column name. A data set
    /// without fields takes theirs. Opens it.
    void load(Query& query);
    /// Calculated fields of this data set are left to their calculation; each row takes `constants` besides. The rows
    /// come in the order that `other` shows them.
    void load(const DataSet& other, const Record& constants = {});
    /// Drops all rows and changes, and stays open.
    void clear();

    // Changes not yet written

    /// Also true while an edit has set a value.
    bool hasChanges() const;
    /// In the order they were made.
    std::vector<Change> changes() const;
    ChangeKind changeOf(RowId id) const;
    /// See the free function.
    void applyUpdates();
    /// Cancels the edit and returns every row to its old values.
    void cancelUpdates();
    /// Forgets the changes, keeping the rows as they are.
    void acceptUpdates();
    /// A removed row that the window has deleted itself, ahead of the rest of the save: the data set's own delete of
    /// it then finds nothing, and is not refused as a delete of a row that is gone.
    void deletedAhead(RowId id);

    // Hooks

    Hook<> beforeOpen, afterOpen, beforeClose, afterClose;
    Hook<> beforeInsert, beforeEdit, beforePost, afterPost, afterCancel, beforeRemove, afterRemove;
    /// Fills a new row, which has its key, master link and initial values by then.
    Hook<> newRow;
    /// The cursor is on another row, or on none.
    Hook<> afterScroll;
    /// set() gave a field of the current row another value.
    Hook<const Field&> afterSet;
    /// post() asks the editors to set what the user has typed but not yet confirmed.
    Hook<> collectEdits;
    /// A statement is about to write a change; its parameters can be replaced.
    Hook<const Change&, Query&> beforeWrite;
    /// Writing a change failed. The handler may throw a better error in place of this one.
    Hook<const Change&, const std::exception&> writeFailed;
    /// afterSet for one field.
    void onChange(const QString& field, std::function<void()> handler);

    /// While one exists, views hear a single reset instead of every change and move.
    class Batch
    {
    public:
        explicit Batch(DataSet& dataSet);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

    private:
        DataSet& m_dataSet;
    };

signals:
    // For views. Their slots must neither throw nor change the data set.

    /// Around any wholesale change: open, close, filter, sort, new fields, a Batch.
    void aboutToReset();
    void reset();
    void rowAboutToBeInserted(int position);
    void rowInserted(int position);
    void rowAboutToBeRemoved(int position);
    void rowRemoved(int position, quenley::RowId id);
    /// `field` is -1 for several. Calculated fields of the row may have changed with it.
    /// Also sent when an edit is posted or cancelled.
    void rowChanged(int position, int field);
    /// The cursor is on another row; also follows every reset.
    void currentChanged();
    /// What a bound editor shows may differ: follows currentChanged() with -1, and a change of
    /// the current row.
    void currentValueChanged(int field);
    void stateChanged();

private:
    friend class RowTable;
    friend void applyUpdates(const std::vector<DataSet*>& dataSets);

    /// What tells a row from the others across readings: the key, or without one every value read of it but texts
    /// of any length and binary data.
    QStringList identityFields() const;

    /// How many rows on either side of the current one a refresh looks for, when the current one is gone.
    static constexpr int kNeighboursAtRefresh = 50;

    struct Private;
    std::unique_ptr<Private> d;
};

/// Posts the edits of the open data sets and writes their changes, masters before their details and
/// otherwise in the order given: all of them, or, when one is refused, none. It commits only a
/// transaction that commits by itself; use a SaveScope for the others. Should that transaction be
/// rolled back later, the changes are pending again.
void applyUpdates(const std::vector<DataSet*>& dataSets);

} // namespace quenley
