/*
 * Logs the changes of data sets and writes them to the database or undoes them. commitChange()
 * writes at once unless the source is cached; cached changes wait for applyUpdates(), which orders
 * the data sets masters first and writes them inside save scopes on all transactions concerned.
 */
#include "platform/data/rows/data_set_view.h"
#include "platform/data/rows/row_writer.h"

#include <ranges>
#include <span>

namespace quenley {
namespace {

/// Runs `work` inside one SaveScope for each of the transactions.
void saveAtomically(std::span<Transaction* const> transactions, const std::function<void()>& work)
{
    if (transactions.empty())
        return work();
    // The recursion keeps every scope open until `work` is done: with two transactions, both
    // scopes stand around it, and an error unwinds through both.
    const SaveScope scope(*transactions.front(), SaveScope::KeepOpen);
    saveAtomically(transactions.subspan(1), work);
}

std::vector<Transaction*> transactionsOf(const std::vector<RowTable*>& tables)
{
    std::vector<Transaction*> transactions;
    for (const RowTable* table : tables) {
        const bool writes = table->writeTransaction && table->canWriteAnything() && !table->changes.isEmpty();
        if (writes && std::ranges::count(transactions, table->writeTransaction.data()) == 0)
            transactions.push_back(table->writeTransaction);
    }
    return transactions;
}

/// Appends `dataSet`, after those of its masters that are among `all`.
void addMastersFirst(DataSet* dataSet, const std::vector<DataSet*>& all, std::vector<DataSet*>& ordered)
{
    if (!dataSet)
        return;
    // A master outside `all` is not added itself, but its own masters are still visited, so a
    // grandmaster in `all` comes before the detail.
    addMastersFirst(dataSet->master(), all, ordered);
    if (dataSet->isOpen() && std::ranges::count(all, dataSet) > 0 && std::ranges::count(ordered, dataSet) == 0)
        ordered.push_back(dataSet);
}

} // namespace

void DataSet::Private::commitChange(RowId id, ChangeKind kind, const RowImage& before)
{
    if (!table->tracksChanges())
        return;
    // The row of a detail may refer to a master that is still being inserted.
    if (!table->source.cached && link.master && link.master->state() == State::Insert)
        link.master->post();

    const ChangeLog::Entry* known = table->changes.find(id);
    // A copy, because record() changes the entry that `known` points to. If the write fails, the
    // copy is put back, or the entry erased when there was none.
    const std::optional<ChangeLog::Entry> former = known ? std::optional(*known) : std::nullopt;
    table->changes.record(id, kind, before);
    if (table->source.cached)
        return;
    try {
        saveAtomically(transactionsOf({table.get()}), [this] { RowWriter(*table).write(table->changes.rows()); });
    } catch (...) {
        table->changes.reset(id, former);
        throw;
    }
}

bool DataSet::hasChanges() const
{
    return !d->table->changes.isEmpty() || isModified();
}

std::vector<Change> DataSet::changes() const
{
    std::vector<Change> list;
    for (const RowId id : d->table->changes.rows())
        list.push_back({changeOf(id), row(id)});
    return list;
}

ChangeKind DataSet::changeOf(RowId id) const
{
    const ChangeLog::Entry* change = d->table->changes.find(id);
    return change ? change->kind : ChangeKind::None;
}

void DataSet::applyUpdates()
{
    quenley::applyUpdates({this});
}

void DataSet::cancelUpdates()
{
    cancel();
    if (d->table->changes.isEmpty())
        return;
    d->table->rebuildAround([this] {
        // rows() returns its own list, so the loop is unaffected when the log changes under it.
        for (const RowId id : d->table->changes.rows())
            d->table->revert(id);
    });
}

void DataSet::acceptUpdates()
{
    // Nothing is written: the rows as they stand now count as unchanged.
    d->table->changes = {};
}

void DataSet::deletedAhead(RowId id)
{
    d->table->takenAlong.insert(id);
}

void applyUpdates(const std::vector<DataSet*>& dataSets)
{
    std::vector<DataSet*> ordered;
    for (DataSet* dataSet : dataSets)
        addMastersFirst(dataSet, dataSets, ordered);
    std::vector<RowTable*> tables;
    for (DataSet* dataSet : ordered) {
        // Posting can log further changes, so it has to precede transactionsOf(), which leaves out
        // tables without any.
        dataSet->post();
        tables.push_back(dataSet->d->table.get());
    }

    saveAtomically(transactionsOf(tables), [&] {
        // The one exception to masters first: a master can go only after its details.
        for (DataSet* detail : ordered | std::views::reverse)
            RowWriter(*detail->d->table).write(detail->d->deletesOfRemovedMasters());
        for (RowTable* table : tables)
            RowWriter(*table).write(table->changes.rows());
    });
    // Reached only when the whole save went through without a throw.
    for (DataSet* dataSet : ordered)
        dataSet->d->settle();
}

} // namespace quenley
