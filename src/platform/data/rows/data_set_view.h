#pragma once

#include "platform/data/rows/row_table.h"

#include <map>
#include <optional>
#include <set>

namespace quenley {

/// A data set's own view of its table: the rows it shows, its cursor, its edit and its master.
struct DataSet::Private
{
    using Key = std::vector<Value>;

    struct SortKey
    {
        QString field;
        bool descending;
    };

    struct MasterLink
    {
        QPointer<DataSet> master;
        QStringList masterFields;
        QStringList detailFields;
        Key key;                  ///< of the master row being shown
        std::vector<int> columns; ///< the detail fields, unless the table lacks one
        bool selectsPerMaster = false;
        std::set<Key> selected;
    };

    explicit Private(DataSet& dataSet);
    ~Private();

    bool isClone() const { return table->owner != &q; }
    void attach(std::shared_ptr<RowTable> other);
    void requireOpen() const;
    /// Opens the table with the rows that `fill` adds, or leaves it closed should that fail.
    void openWith(const std::function<void()>& fill);
    void select();

    // The rows shown: data_set_view.cpp

    bool shows(RowId id) const;
    /// The rows that a detail shows of the master's current row, in the order of arrival, found through the index of
    /// the link's fields; nothing when only the whole table can tell, as with a filter or a row being edited.
    std::optional<std::vector<RowId>> rowsOfMasterRow() const;
    void rebuild();
    void forgetRows();
    /// Rebuilds after a change of the filter, the sort or the master.
    void rearrange(const std::function<void()>& change);
    void place(RowId id);
    void show(RowId id, int position);
    void hide(int position, bool movesCursor);
    int positionFor(RowId id) const;
    Key sortValues(RowId id) const;
    bool sortsBefore(const Key& a, const Key& b) const;
    bool isInOrder(int position) const;
    void renumberFrom(int position);

    void beginReset();
    void endBatch();
    /// False inside a batch, which announces a reset instead.
    bool announces();
    void announceChange(RowId id, int column);
    void announceCursor();
    void setState(State state);
    /// Runs what follows a move of the cursor, and may throw, once the views know of the move.
    void settle();

    // Editing: data_set_editing.cpp

    bool isEditing(RowId id) const { return editState != State::Browse && id == current; }
    void requireWritable() const;
    bool offers(ChangeKind kind) const;
    void beginInsert(bool atEnd, const Record& values);
    void initialize(RowId id, const Record& values);
    void completeEdit(const Record& values);
    /// Ends the edit, here and in the details, before the cursor moves.
    void leaveRow();
    void checkRequired() const;
    void checkLengths() const;
    void commitChange(RowId id, ChangeKind kind, const RowImage& before);

    // Master and details: data_set_master.cpp

    Key masterKey(RowId masterRow) const;
    Key keyOf(RowId id) const;
    void resolveLink();
    void followMaster();
    void selectForMaster();
    std::vector<Private*> openDetails() const;
    void dropChangesOfDetails(RowId id);
    std::vector<RowId> deletesOfRemovedMasters() const;

    DataSet& q;
    std::shared_ptr<RowTable> table;
    bool opening = false;
    bool readOnly = false;

    std::vector<RowId> ids;
    std::vector<int> positions; ///< by RowId
    Filter filter;
    std::vector<SortKey> sortKeys;
    QString treeKey;
    QString treeParent;
    quint64 revision = 0;
    quint64 aggregatesRevision = 0;
    std::map<std::pair<Aggregate, int>, Value> aggregates;

    RowId current = kNoRow;
    std::pair<int, RowId> settled{0, kNoRow};           ///< generation and row
    std::pair<int, RowId> rowLostAtRefresh{-1, kNoRow}; ///< generation, and the row that the cursor went to
    int batchDepth = 0;
    bool resetting = false;
    bool movedInBatch = false;

    State editState = State::Browse;
    RowImage beforeEdit; ///< empty for a new row
    RowId beforeInsert = kNoRow;
    bool modified = false;
    bool posting = false;

    MasterLink link;
    std::vector<QPointer<DataSet>> details;
    /// While a select is read in parts: the rows to read at open, and the result still being read.
    int firstRows = 0;
    std::optional<Query> unread;
};

} // namespace quenley
