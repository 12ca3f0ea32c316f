/*
 * Moves through the records of a data set, either all of them or a chosen list of row IDs, and
 * keeps a report's data sets by name.
 */
#include "services/reports/report_data.h"

namespace quenley {

TReportDataSetItem::TReportDataSetItem(DataSet& ADataSet, QString AName, QString AID)
    : FName(std::move(AName)), FID(std::move(AID)), FDataSet(&ADataSet)
{
}

void TReportDataSetItem::SelectRows(const std::vector<Row>& Rows)
{
    OnlyBookmarks = true;
    BookmarkList.clear();
    std::ranges::transform(Rows, std::back_inserter(BookmarkList), &Row::id);
}

void TReportDataSetItem::GoToRecord(int Index)
{
    // With 5 records, 0 to 4 are valid; -1 and 5 set the end flag and leave the position alone.
    FNoMore = Index < 0 || Index >= RecordCount();
    if (FNoMore)
        return;
    if (OnlyBookmarks) {
        FCurrentBookmark = Index;
        FDataSet->moveTo(BookmarkList[Index]);
    } else {
        FDataSet->setPosition(Index);
    }
}

TReportDataSetItem& TReportDatasetList::AddDataSet(DataSet& ADataSet, const QString& AName, const QString& AID)
{
    const QString Name = !AName.isEmpty() ? AName : !ADataSet.objectName().isEmpty() ? ADataSet.objectName() : AID;
    const QString ID = !AID.isEmpty() ? AID : !ADataSet.objectName().isEmpty() ? ADataSet.objectName() : Name;
    // An existing entry keeps its name, ID and row selection, so the new data set has to be set
    // separately.
    TReportDataSetItem& Item = try_emplace(Name, ADataSet, Name, ID).first->second;
    Item.SetDataSet(ADataSet);
    return Item;
}

} // namespace quenley
