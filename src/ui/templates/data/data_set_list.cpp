#include "ui/templates/data/data_set_list.h"

#include <algorithm>
#include <ranges>

namespace quenley {

DataSet& TDataSetList::Add(Transaction& read, Transaction& write)
{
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
        while (std::ranges::count(FItems, dataSet->master()) > 0)
            dataSet = dataSet->master();
        return dataSet;
    };
    std::vector<std::vector<DataSet*>> families;
    for (DataSet* root : FItems) {
        if (rootOf(root) != root)
            continue;
        std::ranges::copy_if(FItems, std::back_inserter(families.emplace_back(1, root)),
                             [&](DataSet* other) { return other != root && rootOf(other) == root; });
    }
    return families;
}

void TDataSetList::Open() const
{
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

bool TDataSetList::HasChanges() const
{
    return std::ranges::any_of(FItems, &DataSet::hasChanges);
}

} // namespace quenley
