#include "platform/data/tree_branches.h"

#include "platform/data/rows/data_set_view.h"
#include "platform/data/rows/row_table.h"

#include <memory>
#include <utility>
#include <vector>

namespace quenley {

void removeBranchesAlong(DataSet& tree)
{
    auto branch = std::make_shared<std::vector<RowId>>();
    auto removing = std::make_shared<bool>(false);
    tree.beforeRemove.add([&tree, branch, removing] {
        if (*removing)
            return;
        branch->clear();
        for (const Row& row : tree.descendantsOf(tree.currentId()))
            branch->push_back(row.id());
    });
    tree.afterRemove.add([&tree, branch, removing] {
        if (*removing || branch->empty())
            return;
        *removing = true;
        const std::vector<RowId> rows = std::exchange(*branch, {});
        try {
            const DataSet::Batch batch(tree);
            // The database deletes them with their row: their own deletes may find nothing, and are not refused as
            // deletes of rows that are gone.
            QSet<RowId>& along = RowTable::viewOf(tree).table->takenAlong;
            for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
                along.insert(*row);
                tree.remove(*row);
            }
        } catch (...) {
            *removing = false;
            throw;
        }
        *removing = false;
    });
}

} // namespace quenley
