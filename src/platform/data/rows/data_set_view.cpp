/*
 * Decides which rows a data set shows, in what order and where its cursor stands, and tells
 * listeners about it. rebuild works out the whole list, while place takes one row in, out or to
 * another position. Inside a Batch the single signals are held back and become one reset at its
 * end. A new filter or sort goes through rearrange, which leaves the row, rebuilds within a batch
 * and calls settle, so that details follow the row that is then current. ids and positions mirror
 * each other and must change together.
 */
#include "platform/data/rows/data_set_view.h"

#include "platform/system/collation.h"

namespace quenley {

bool DataSet::Private::shows(RowId id) const
{
    if (!table->isLive(id))
        return false;
    // The row in edit stays in view even if its new values fail the filter or belong to another
    // master row.
    if (isEditing(id))
        return true;
    // A null in the first link field matches no rows. Otherwise detail rows without a master would
    // show under a master row without a key.
    const bool isOfMaster = link.columns.empty() || (keyOf(id) == link.key && !link.key.front().isNull());
    return isOfMaster && (!filter || filter(q.row(id)));
}

std::optional<std::vector<RowId>> DataSet::Private::rowsOfMasterRow() const
{
    // The index can stand in for shows() only if the link alone decides. A filter, a calculated
    // link column or a row in edit rules that out, and the caller then tests the rows one by one.
    if (link.columns.empty() || link.key.empty() || link.key.front().isNull() || filter || editState != State::Browse)
        return std::nullopt;
    for (const int column : link.columns)
        if (table->fields[column].isCalculated())
            return std::nullopt;
    // The index gives them by RowId, which is the order of arrival until a row is inserted before another.
    if (!std::ranges::is_sorted(table->order))
        return std::nullopt;
    std::vector<RowId> found = table->indexes.find(table->store, link.columns, link.key);
    std::erase_if(found, [this](RowId id) { return !table->isLive(id); });
    return found;
}

void DataSet::Private::rebuild()
{
    const int formerPosition = q.position();
    ids.clear();
    positions.assign(table->store.rowCount(), -1);
    resolveLink();

    // A detail shows a few rows of many for each master row: found through the index, not by reading every row.
    std::vector<RowId> shown;
    if (std::optional<std::vector<RowId>> ofMaster = rowsOfMasterRow())
        shown = std::move(*ofMaster);
    else
        std::ranges::copy_if(table->order, std::back_inserter(shown), [this](RowId id) { return shows(id); });
    if (!sortKeys.empty()) {
        // Sort values are worked out once for each shown row, as the comparison needs them
        // repeatedly. The sort is stable, so rows with equal values keep the table's order.
        std::vector<Key> values(positions.size());
        for (const RowId id : shown)
            values[id] = sortValues(id);
        std::ranges::stable_sort(shown, [&](RowId a, RowId b) { return sortsBefore(values[a], values[b]); });
    }
    ids = std::move(shown);
    renumberFrom(0);
    // If the current row has gone, the cursor takes the same position in the new list or the last
    // one: from position 7 with 4 rows left it goes to 3. An empty list gives kNoRow.
    if (q.position() < 0)
        current = q.rowIdAt(std::clamp(formerPosition, 0, std::max(q.rowCount() - 1, 0)));
}

void DataSet::Private::forgetRows()
{
    ids = std::vector<RowId>();
    positions = std::vector<int>();
    current = kNoRow;
    link.selected.clear();
    beforeEdit.clear();
    setState(State::Browse);
}

void DataSet::Private::rearrange(const std::function<void()>& change)
{
    leaveRow();
    {
        const Batch batch(q);
        announces();
        change();
        rebuild();
    }
    settle();
}

void DataSet::Private::place(RowId id)
{
    if (isEditing(id) && !table->isLive(id))
        setState(State::Browse);
    const int position = q.positionOf(id);
    const bool wanted = shows(id);
    // A row in edit keeps its position even if a sort value has changed; it can move only once the
    // edit is over.
    if (position >= 0 && wanted && (isEditing(id) || isInOrder(position)))
        return announceChange(id, -1);

    const RowId former = current;
    // A row that just changes position is hidden and shown again with the cursor left on it. The
    // cursor moves on only if the row goes for good.
    if (position >= 0)
        hide(position, !wanted);
    if (wanted)
        show(id, positionFor(id));
    if (current == kNoRow)
        current = q.rowIdAt(0);
    if (current != former || id == former)
        announceCursor();
}

void DataSet::Private::show(RowId id, int position)
{
    const bool announced = announces();
    if (announced)
        emit q.rowAboutToBeInserted(position);
    ids.insert(ids.begin() + position, id);
    positions.resize(table->store.rowCount(), -1);
    renumberFrom(position);
    if (announced)
        emit q.rowInserted(position);
}

void DataSet::Private::hide(int position, bool movesCursor)
{
    const RowId id = ids[position];
    const bool announced = announces();
    if (announced)
        emit q.rowAboutToBeRemoved(position);
    ids.erase(ids.begin() + position);
    positions[id] = -1;
    renumberFrom(position);
    // The cursor goes to the row that follows or, at the end, to the one before: taking out
    // position 4 of 5 rows gives min(4, 3) = 3. With no rows left, the index is -1 and the result
    // kNoRow.
    if (id == current && movesCursor)
        current = q.rowIdAt(std::min(position, q.rowCount() - 1));
    if (announced)
        emit q.rowRemoved(position, id);
}

int DataSet::Private::positionFor(RowId id) const
{
    if (!sortKeys.empty()) {
        const Key values = sortValues(id);
        const auto notAfter = [&](RowId other) { return !sortsBefore(values, sortValues(other)); };
        // This finds the first row that must follow, so the new one goes behind its equals: 20 put
        // into 10, 20, 30 gets position 2.
        return static_cast<int>(std::ranges::partition_point(ids, notAfter) - ids.begin());
    }
    int position = q.rowCount();
    // Without a sort, the shown rows that come after this one in the table's order are counted off
    // from the end. The row must be in that order, or the loop would not stop.
    for (auto later = table->order.rbegin(); *later != id; ++later)
        position -= q.positionOf(*later) >= 0;
    return position;
}

DataSet::Private::Key DataSet::Private::sortValues(RowId id) const
{
    Key values;
    for (const SortKey& key : sortKeys) {
        const Value value = q.value(id, key.field);
        values.push_back(value.type() == FieldType::String ? Value(collationKey(value.toString())) : value);
    }
    return values;
}

bool DataSet::Private::sortsBefore(const Key& a, const Key& b) const
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (const std::weak_ordering order = a[i] <=> b[i]; order != 0)
            return sortKeys[i].descending ? order > 0 : order < 0;
    }
    return false;
}

bool DataSet::Private::isInOrder(int position) const
{
    // Comparing the row with its two neighbours is enough when it alone has changed.
    const auto ascends = [this](int first) {
        return first < 0 || first + 1 >= q.rowCount() ||
               !sortsBefore(sortValues(ids[first + 1]), sortValues(ids[first]));
    };
    return sortKeys.empty() || (ascends(position - 1) && ascends(position));
}

void DataSet::Private::renumberFrom(int position)
{
    for (const int count = q.rowCount(); position < count; ++position)
        positions[ids[position]] = position;
    ++revision;
}

void DataSet::Private::beginReset()
{
    ++batchDepth;
    announces();
}

void DataSet::Private::endBatch()
{
    if (--batchDepth > 0)
        return;
    // Batches nest, and the outermost one reports. Both flags are cleared before the signals go
    // out, so a listener can start a batch of its own.
    const bool wasReset = std::exchange(resetting, false);
    const bool moved = std::exchange(movedInBatch, false);
    if (wasReset)
        emit q.reset();
    if (wasReset || moved) {
        emit q.stateChanged();
        announceCursor();
    }
}

bool DataSet::Private::announces()
{
    // Call this before the change is made: the first call in a batch emits aboutToReset, while the
    // old rows still stand. The result false tells the caller to leave out its own signals.
    if (batchDepth > 0 && !std::exchange(resetting, true))
        emit q.aboutToReset();
    return batchDepth == 0;
}

void DataSet::Private::announceChange(RowId id, int column)
{
    const int position = q.positionOf(id);
    if (position < 0 || !announces())
        return;
    emit q.rowChanged(position, column);
    // A calculated field may depend on the changed column, so with one in the table -1 is sent
    // instead of that column.
    if (id == current)
        emit q.currentValueChanged(std::ranges::any_of(table->fields, &Field::isCalculated) ? -1 : column);
}

void DataSet::Private::announceCursor()
{
    if (batchDepth > 0) {
        movedInBatch = true;
        return;
    }
    emit q.currentChanged();
    emit q.currentValueChanged(-1);
}

void DataSet::Private::setState(State state)
{
    modified = false;
    if (std::exchange(editState, state) == state)
        return;
    if (batchDepth > 0)
        movedInBatch = true;
    else
        emit q.stateChanged();
}

void DataSet::Private::settle()
{
    const std::pair now(table->generation, current);
    // The generation is kept along with the row, so a new generation counts as a move even if the
    // RowId is the same. Details follow before afterScroll, whose handlers then find the rows of
    // the new current row.
    const bool moved = std::exchange(settled, now) != now;
    for (Private* detail : openDetails())
        detail->followMaster();
    if (moved && table->isOpen)
        q.afterScroll();
}

DataSet::Batch::Batch(DataSet& dataSet) : m_dataSet(dataSet)
{
    ++m_dataSet.d->batchDepth;
}

DataSet::Batch::~Batch()
{
    m_dataSet.d->endBatch();
}

void DataSet::setFilter(Filter filter)
{
    d->rearrange([&] { d->filter = std::move(filter); });
}

void DataSet::setSort(const QString& fields)
{
    std::vector<Private::SortKey> keys;
    for (const QString& part : fields.split(';', Qt::SkipEmptyParts)) {
        // "NAME;PRICE desc" sorts by NAME ascending, then by PRICE descending. A second word other
        // than "desc" leaves the order ascending.
        const QStringList words = part.split(' ', Qt::SkipEmptyParts);
        keys.push_back({words.value(0), words.value(1).compare("desc", Qt::CaseInsensitive) == 0});
        if (isOpen())
            field(keys.back().field);
    }
    d->rearrange([&] { d->sortKeys = std::move(keys); });
}

RowId DataSet::currentId() const
{
    return d->current;
}

bool DataSet::moveTo(RowId id)
{
    if (positionOf(id) < 0 || id == d->current)
        return positionOf(id) >= 0;
    // Leaving the row may post it, which can take the wanted row out of view, so its position is
    // tested again.
    d->leaveRow();
    if (positionOf(id) < 0)
        return false;
    d->current = id;
    d->announceCursor();
    d->settle();
    return true;
}

bool DataSet::setPosition(int position)
{
    return moveTo(rowIdAt(position));
}

bool DataSet::locate(const Record& values, Match match)
{
    return moveTo(find(values, match).id());
}

bool DataSet::locate(const QString& field, const Value& value, Match match)
{
    return locate({{field, value}}, match);
}

} // namespace quenley
