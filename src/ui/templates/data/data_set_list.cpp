/*
 * Groups data sets that are opened, applied and closed together, and tells whether their rows
 * really differ from what was read. DiffersFromStored looks at changes still waiting in a data
 * set, TRowsWritten at rows already written in an open transaction, and TRowsAsLoaded compares
 * with a copy of the rows. The first two choose their fields through ComparedFields, and where
 * values cannot be compared they lean towards reporting a change.
 */
#include "ui/templates/data/data_set_list.h"

#include <algorithm>
#include <ranges>

namespace quenley {

namespace {

/// The fields whose values a row is compared by, or none when the data set keeps binary data of the database unread.
std::optional<std::vector<int>> ComparedFields(const DataSet& dataSet)
{
    std::vector<int> compared;
    for (int field = 0; field < dataSet.fieldCount(); ++field) {
        const Field& described = dataSet.field(field);
        // A calculated field is not stored, so a difference in it would be no edit.
        if (described.isCalculated())
            continue;
        // One such field rules out comparing the whole data set. A blob in a data set without a
        // select is compared like other values.
        if (described.type() == FieldType::Blob && !dataSet.source().select.isEmpty())
            return std::nullopt;
        compared.push_back(field);
    }
    return compared;
}

} // namespace

bool DiffersFromStored(const DataSet& dataSet)
{
    if (!dataSet.isOpen())
        return false;
    // Binary data read from the database stay there until asked for.
    const std::optional<std::vector<int>> compared = ComparedFields(dataSet);
    if (!compared)
        return dataSet.hasChanges();
    // A value of 5 set to 7, posted and set back to 5 may leave an update in the list, yet its old
    // and new values are equal and it does not count.
    const auto differs = [&](RowId id) {
        return std::ranges::any_of(*compared,
                                   [&](int field) { return dataSet.value(id, field) != dataSet.oldValue(id, field); });
    };
    bool currentChanged = false;
    for (const Change& change : dataSet.changes()) {
        if (change.kind != ChangeKind::Update || differs(change.row.id()))
            return true;
        // Reached for an update found equal to its old values. Since edits are made in place, that
        // comparison already covered an edit still open in the current row, and the last line need
        // not repeat it.
        currentChanged = currentChanged || change.row.id() == dataSet.currentId();
    }
    // A row being edited is edited in place, and its old values are those it was read with, posted since or not.
    if (dataSet.state() == DataSet::State::Insert)
        return dataSet.isModified();
    return dataSet.isModified() && !currentChanged && differs(dataSet.currentId());
}

TRowsWritten::Written* TRowsWritten::Find(const DataSet& dataSet, RowId id)
{
    const auto found = FRows.find({&dataSet, id});
    return found == FRows.end() ? nullptr : &found->second;
}

void TRowsWritten::Note(const DataSet& dataSet, const Change& change)
{
    const RowId id = change.row.id();
    Written* known = Find(dataSet, id);
    // Kept for Failed, which can take back just the latest note. Call it before the next change is
    // noted.
    FNewAtLast = !known;
    FBefore = known ? std::optional(*known) : std::nullopt;
    if (!known) {
        Written& added = FRows.try_emplace({&dataSet, id}, Written{&dataSet, id, Kind::Changed, {}}).first->second;
        if (change.kind == ChangeKind::Insert) {
            added.kind = Kind::Added;
        } else if (change.kind == ChangeKind::Delete) {
            added.kind = Kind::Removed;
        } else if (const std::optional<std::vector<int>> fields = ComparedFields(dataSet)) {
            // The old values are taken at the first write alone. Later updates keep them, so
            // Differ compares with the state before the first write.
            for (const int field : *fields)
                added.read.push_back(dataSet.oldValue(id, field));
        }
        return;
    }
    // A row added and then deleted in the same transaction leaves nothing behind and becomes Gone;
    // one that was there before becomes Removed.
    if (change.kind == ChangeKind::Delete)
        known->kind = known->kind == Kind::Added ? Kind::Gone : Kind::Removed;
}

void TRowsWritten::Failed(const DataSet& dataSet, const Change& change)
{
    if (FNewAtLast)
        FRows.erase({&dataSet, change.row.id()});
    else if (Written* known = Find(dataSet, change.row.id()); known && FBefore)
        *known = *FBefore;
    // With both cleared, a second call without a new Note changes nothing.
    FBefore.reset();
    FNewAtLast = false;
}

bool TRowsWritten::Differ() const
{
    return std::ranges::any_of(FRows | std::views::values, [](const Written& row) {
        switch (row.kind) {
        case Kind::Added:
        case Kind::Removed:
            return true;
        case Kind::Gone:
            return false;
        case Kind::Changed:
            break;
        }
        const std::optional<std::vector<int>> fields = ComparedFields(*row.dataSet);
        // Without comparable fields, with a field list that has changed, or with the data set
        // closed, there is nothing to compare with, and the row counts as different.
        if (!fields || fields->size() != row.read.size() || !row.dataSet->isOpen())
            return true;
        // A row read with 10, written as 12 and then as 10 again gives no difference here.
        for (std::size_t i = 0; i < fields->size(); ++i)
            if (row.dataSet->value(row.id, (*fields)[i]) != row.read[i])
                return true;
        return false;
    });
}

bool KeepsChanges(const DataSet& dataSet)
{
    const DataSource& source = dataSet.source();
    return source.cached || source.write || !source.writeTo.isEmpty() || !source.insert.isEmpty() ||
           !source.update.isEmpty() || !source.remove.isEmpty();
}

DataSet& TDataSetList::Add(Transaction& read, Transaction& write)
{
    // Each data set is allocated on its own, so the returned reference and the pointer in FItems
    // stay valid when FOwned grows.
    DataSet& dataSet = *FOwned.emplace_back(std::make_unique<DataSet>(read, write));
    Add(dataSet);
    return dataSet;
}

void TDataSetList::Add(DataSet& dataSet)
{
    FItems.push_back(&dataSet);
}

std::vector<std::vector<DataSet*>> TDataSetList::Families() const
{
    const auto rootOf = [this](DataSet* dataSet) {
        // Climbs while the master is itself in the list. A data set whose master is outside it, or
        // that has none, is a root.
        while (std::ranges::count(FItems, dataSet->master()) > 0)
            dataSet = dataSet->master();
        return dataSet;
    };
    std::vector<std::vector<DataSet*>> families;
    for (DataSet* root : FItems) {
        if (rootOf(root) != root)
            continue;
        // With A, B under A, C under B, and D alone, the result is {A, B, C} and {D}. Details at
        // any depth join their root, in list order.
        std::ranges::copy_if(FItems, std::back_inserter(families.emplace_back(1, root)),
                             [&](DataSet* other) { return other != root && rootOf(other) == root; });
    }
    return families;
}

void TDataSetList::Open() const
{
    // Opens in the order of adding, so add a master before its details.
    for (DataSet* dataSet : FItems)
        dataSet->open();
}

void TDataSetList::Post() const
{
    std::ranges::for_each(FItems, &DataSet::post);
}

void TDataSetList::ApplyUpdates() const
{
    applyUpdates(FItems);
}

void TDataSetList::CancelUpdates() const
{
    std::ranges::for_each(FItems | std::views::reverse, &DataSet::cancelUpdates);
}

void TDataSetList::Close() const
{
    std::ranges::for_each(FItems | std::views::reverse, &DataSet::close);
}

void TRowsAsLoaded::Take(const std::vector<const DataSet*>& dataSets)
{
    FTables.clear();
    // The qualified name is needed: inside the class, HoldsEdits alone means the member function.
    // Data sets left out here are judged by their own changes later.
    for (const DataSet* dataSet : dataSets)
        if (!KeepsChanges(*dataSet) || quenley::HoldsEdits(dataSet))
            FTables.emplace_back(dataSet, RowsOf(*dataSet));
}

bool TRowsAsLoaded::HoldsEdits(const DataSet* dataSet) const
{
    const auto taken = std::ranges::find(FTables, dataSet, &std::pair<const DataSet*, Rows>::first);
    // Rows are compared by position and value. If {1, 2} was taken, posting 3 gives {1, 2, 3} and
    // counts as an edit; removing that row again does not.
    return taken == FTables.end() ? quenley::HoldsEdits(dataSet) : RowsOf(*dataSet) != taken->second;
}

TRowsAsLoaded::Rows TRowsAsLoaded::RowsOf(const DataSet& dataSet)
{
    // A calculated field follows the others.
    std::vector<int> stored;
    for (int field = 0; field < dataSet.fieldCount(); ++field)
        if (!dataSet.field(field).isCalculated())
            stored.push_back(field);
    Rows rows;
    // A closed data set yields no rows, so one taken with rows and closed since counts as edited.
    if (!dataSet.isOpen())
        return rows;
    for (const Row& row : dataSet.allRows()) {
        std::vector<Value>& values = rows.emplace_back();
        values.reserve(stored.size());
        for (const int field : stored)
            values.push_back(row[field]);
    }
    return rows;
}

bool TDataSetList::HasChanges() const
{
    // Asks each data set for its own flag, so unlike DiffersFromStored it does not compare values.
    return std::ranges::any_of(FItems, &DataSet::hasChanges);
}

} // namespace quenley
