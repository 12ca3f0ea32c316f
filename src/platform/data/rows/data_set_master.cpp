/*
 * Ties a detail data set to the current row of its master and loads the rows that belong to it.
 * The link key holds the master's values of the link fields. When the master moves, followMaster
 * compares its new key with the held one and, if they differ, either selects for the new key or
 * rebuilds the view from the rows at hand. select notes each key it has read in link.selected. The
 * details list leads the other way, to the pending changes that hang on a master row.
 */
#include "platform/data/errors.h"
#include "platform/data/prefetched_rows.h"
#include "platform/data/rows/data_set_view.h"

namespace quenley {

void DataSet::setMaster(DataSet* master, const QString& masterFields, const QString& detailFields)
{
    const QStringList masterNames = masterFields.split(';', Qt::SkipEmptyParts);
    const QStringList detailNames = detailFields.isEmpty() ? masterNames : detailFields.split(';', Qt::SkipEmptyParts);
    // Fields pair up by place: "ID;KIND" with "ORDER_ID;KIND" links ID to ORDER_ID and KIND to
    // KIND. Without detail names, both sides use the master's.
    if (master && (masterNames.isEmpty() || masterNames.size() != detailNames.size()))
        throw DataError("A detail needs as many link fields as its master, and at least one.");

    if (d->link.master)
        std::erase(d->link.master->d->details, this);
    if (master)
        master->d->details.emplace_back(this);
    d->rearrange([&] {
        d->link = master ? Private::MasterLink{master, masterNames, detailNames} : Private::MasterLink();
    });
    if (master && !d->isClone() && isOpen() && !source().select.isEmpty())
        refresh();
}

DataSet* DataSet::master() const
{
    return d->link.master;
}

DataSet::Private::Key DataSet::Private::masterKey(RowId masterRow) const
{
    Key key;
    for (const QString& name : link.masterFields)
        key.push_back(link.master && link.master->isOpen() ? link.master->value(masterRow, name) : Value());
    return key;
}

DataSet::Private::Key DataSet::Private::keyOf(RowId id) const
{
    Key key;
    for (const int column : link.columns)
        key.push_back(q.value(id, column));
    return key;
}

void DataSet::Private::resolveLink()
{
    link.key = masterKey(link.master ? link.master->currentId() : kNoRow);
    // A select that takes the link as a parameter need not return the link fields. The columns
    // then stay empty, and shows() does not compare keys.
    const bool hasFields =
        std::ranges::all_of(link.detailFields, [this](const QString& name) { return q.hasField(name); });
    link.columns = table->isOpen && (hasFields || !link.selectsPerMaster) ? table->indexesOf(link.detailFields)
                                                                          : std::vector<int>();
}

void DataSet::Private::select()
{
    resolveLink();
    table->masterParams = {};
    // Each value is offered under the master's and the detail's field name, so the select may use
    // either as its parameter.
    for (int i = 0; i < std::ssize(link.key); ++i)
        table->masterParams.set(link.masterFields[i], link.key[i]).set(link.detailFields[i], link.key[i]);

    // Rows read for many values of a parameter at once stand for the select's own.
    if (const std::optional<PrefetchedRows::Result> prefetched =
            PrefetchedRows::find(table->source.select, table->selectParams())) {
        link.selectsPerMaster = std::ranges::any_of(table->masterParams, [&](const auto& entry) {
            return prefetched->parameters.contains(entry.first, Qt::CaseInsensitive);
        });
        table->adopt(prefetched->columns, true);
        unread.reset();
        table->appendRecords(prefetched->rows);
        link.selected.insert(link.key);
        return;
    }
    Query query(table->reading(), table->source.select);
    link.selectsPerMaster =
        std::ranges::any_of(table->masterParams, [&](const auto& entry) { return query.hasParameter(entry.first); });
    query.execute(table->selectParams());
    table->adopt(query.columns(), true);
    unread.reset();
    // Reading in portions is for a data set without a master. The query is kept in unread if
    // appendRows returns true.
    if (firstRows > 0 && !link.master) {
        if (table->appendRows(query, true, firstRows))
            unread.emplace(std::move(query));
    } else {
        table->appendRows(query, true);
    }
    link.selected.insert(link.key);
}

void DataSet::Private::followMaster()
{
    const Key key = masterKey(link.master->currentId());
    // Moving between master rows with equal link values changes nothing here, and a pending edit
    // in the detail stays open.
    if (key == link.key)
        return;
    // With the master closed there is no row to belong to, so the edit is dropped before leaveRow
    // would post it.
    if (!link.master->isOpen())
        q.cancel();
    leaveRow();
    {
        const Batch batch(q);
        announces();
        current = kNoRow;
        if (link.selectsPerMaster)
            table->rebuildAround([this] { selectForMaster(); });
        else
            rebuild();
    }
    settle();
}

void DataSet::Private::selectForMaster()
{
    if (table->source.cached && link.columns.empty() && !table->changes.isEmpty())
        throw DataError("A cached detail keeps its changes only if its select has the link fields.");
    // Rows read for other master rows may stay only if link columns can tell them apart, and they
    // do stay only for a cache or for pending changes. Otherwise the table is emptied first.
    const bool keepsRows = !link.columns.empty() && (table->source.cached || !table->changes.isEmpty());
    if (!keepsRows)
        table->clearRows();
    if (link.master->currentId() != kNoRow && !link.selected.contains(masterKey(link.master->currentId())))
        select();
}

std::vector<DataSet::Private*> DataSet::Private::openDetails() const
{
    std::vector<Private*> open;
    for (const QPointer<DataSet>& detail : details) {
        if (detail && detail->isOpen())
            open.push_back(detail->d.get());
    }
    return open;
}

/// What was added to or edited in the details of a row that goes can no longer be written. Their stored rows are the
/// database's concern.
void DataSet::Private::dropChangesOfDetails(RowId id)
{
    for (Private* detail : openDetails()) {
        detail->q.cancel();
        for (const RowId row : detail->table->changes.rows()) {
            // Rows that are no longer live are passed over, so their pending deletes stay in the
            // log.
            if (!detail->table->isLive(row) || detail->keyOf(row) != detail->masterKey(id))
                continue;
            // Deeper details go first, while this row still has the values by which their rows are
            // found.
            detail->dropChangesOfDetails(row);
            detail->table->revert(row);
            detail->table->publish(row);
        }
    }
}

std::vector<RowId> DataSet::Private::deletesOfRemovedMasters() const
{
    if (!link.master)
        return {};
    // Rows are matched by link key. A detail row is returned if it is itself no longer live, has a
    // pending change, and its key equals that of a master row with a pending delete.
    std::set<Key> removed;
    for (const Change& change : link.master->changes()) {
        if (change.kind == ChangeKind::Delete)
            removed.insert(masterKey(change.row.id()));
    }
    std::vector<RowId> deletes = removed.empty() ? std::vector<RowId>() : table->changes.rows();
    std::erase_if(deletes, [&](RowId id) { return table->isLive(id) || !removed.contains(keyOf(id)); });
    return deletes;
}

} // namespace quenley
