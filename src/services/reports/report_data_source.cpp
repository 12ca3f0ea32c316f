/*
 * Adapts the data set entries to the report engine, which then counts and walks only the selected
 * rows where there is a selection.
 */
#include "services/reports/report_data_source.h"

namespace quenley {

TFrReportDBDataset::TFrReportDBDataset(TReportDataSetItem& AEntry, TNaming ANaming)
    : Source(ANaming == nmCaptions ? AEntry.Name() : AEntry.ID(), AEntry.GetDataSet()), FEntry(AEntry), FNaming(ANaming)
{
}

int TFrReportDBDataset::currentRow() const
{
    if (!FEntry.OnlyBookmarks)
        return Source::currentRow();
    // The engine needs the place within the selection, not in the data set.
    const auto Found = std::ranges::find(FEntry.BookmarkList, dataSet().currentId());
    return Found == FEntry.BookmarkList.end() ? -1 : int(Found - FEntry.BookmarkList.begin());
}

QString TFrReportDBDataset::aliasOf(const Field& field) const
{
    if (FEntry.HideInvisibleFields && field.isHidden())
        return {};
    return FNaming == nmCaptions ? field.label() : field.name();
}

TReportSources::TReportSources(TReportDatasetList& List, TFrReportDBDataset::TNaming Naming)
{
    // A deque does not move its elements when it grows at the end, so the pointers in FAll stay
    // valid.
    for (auto& [Name, Entry] : List)
        FAll << &FOwned.emplace_back(Entry, Naming);
}

} // namespace quenley
