/*
 * Keeps rows as they were before a run of changes and puts them back on request. A row must be
 * noted before it is changed. The first note also saves the rows with pending changes in the open
 * details, down through their own details. takeBack restores the details and then the data set's
 * own table, and starts over for another run. takeBackRow stands apart: it reverts a single row
 * and needs no note.
 */
#include "platform/data/data_set_undo.h"

#include "platform/data/rows/data_set_view.h"

#include <unordered_map>

namespace quenley {
namespace {

/// A table's rows as they were before the run: the number it had, and each row noted.
struct TableState
{
    struct Saved
    {
        bool live;
        RowImage image;
        std::optional<ChangeLog::Entry> change;
    };

    explicit TableState(std::shared_ptr<RowTable> of) : table(std::move(of)), rowCount(table->store.rowCount()) {}

    void save(RowId id)
    {
        // The first save counts, so a row noted twice keeps its oldest image. Rows numbered from
        // rowCount on came during the run and need no image, as giveBack takes them out.
        if (id < 0 || id >= rowCount || rows.contains(id))
            return;
        const ChangeLog::Entry* change = table->changes.find(id);
        rows.emplace(id,
                     Saved{table->isLive(id), table->store.image(id), change ? std::optional(*change) : std::nullopt});
    }

    void giveBack()
    {
        table->rebuildAround([this] {
            // With 5 rows at the start and 7 now, rows 5 and 6 lose their pending changes and stop
            // being live.
            for (RowId id = rowCount; id < table->store.rowCount(); ++id) {
                table->changes.reset(id, std::nullopt);
                if (table->isLive(id))
                    table->setLive(id, false);
            }
            for (const auto& [id, saved] : rows) {
                table->setLive(id, saved.live);
                table->restore(id, saved.image);
                table->changes.reset(id, saved.change);
            }
        });
    }

    std::shared_ptr<RowTable> table;
    RowId rowCount;
    std::unordered_map<RowId, Saved> rows;
};

} // namespace

struct DataSetUndo::Private
{
    /// The pending changes of the open details, and of theirs, which removing a master row drops.
    void noteDetails(const RowTable::View& master)
    {
        for (const RowTable::View* detail : master.openDetails()) {
            TableState& state = details.emplace_back(detail->table);
            for (const RowId row : detail->table->changes.rows())
                state.save(row);
            noteDetails(*detail);
        }
    }

    RowTable::View& view;
    TableState own;
    std::vector<TableState> details;
    bool detailsNoted = false;
};

DataSetUndo::DataSetUndo(DataSet& dataSet)
    : d(std::make_unique<Private>(Private{RowTable::viewOf(dataSet), TableState(RowTable::viewOf(dataSet).table), {}}))
{
}

DataSetUndo::~DataSetUndo() = default;

void DataSetUndo::note(RowId id)
{
    d->own.save(id);
    // The details are looked through once, at the first note. A later look would miss changes that
    // a removal had already dropped.
    if (!d->detailsNoted) {
        d->detailsNoted = true;
        d->noteDetails(d->view);
    }
}

void takeBackRow(DataSet& dataSet, RowId id)
{
    RowTable::View& view = RowTable::viewOf(dataSet);
    view.q.cancel();
    view.table->rebuildAround([&] { view.table->revert(id); });
}

void DataSetUndo::takeBack()
{
    // The open edit ends first, so that its own image is not written later over the rows restored
    // here.
    d->view.q.cancel();
    // Details first, whose rows the master's views may look up.
    for (TableState& detail : d->details)
        detail.giveBack();
    d->own.giveBack();
    // The row count is taken anew, because rows added in the last run still have their numbers in
    // the store.
    d->own = TableState(d->own.table);
    d->details.clear();
    d->detailsNoted = false;
}

} // namespace quenley
