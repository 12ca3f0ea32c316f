#pragma once

#include "platform/data/data_set.h"

#include <QMap>

#include <map>

namespace quenley {

/// One data set handed to a report, and the walk over the records that are to be printed.
class TReportDataSetItem
{
public:
    TReportDataSetItem(DataSet& ADataSet, QString AName, QString AID);

    /// What the user calls it, and what templates call it.
    const QString& Name() const { return FName; }
    const QString& ID() const { return FID; }
    DataSet& GetDataSet() const { return *FDataSet; }
    void SetDataSet(DataSet& ADataSet) { FDataSet = &ADataSet; }

    /// Prints only these rows, such as a grid's selectedRows(), in this order.
    void SelectRows(const std::vector<Row>& Rows);

    void FirstRecord() { GoToRecord(0); }
    void NextRecord() { GoToRecord(RecordIndex() + 1); }
    void PriorRecord() { GoToRecord(std::max(RecordIndex() - 1, 0)); }
    void LastRecord() { GoToRecord(RecordCount() - 1); }
    /// Where there is no such record it stays, and is at the end.
    void GoToRecord(int Index);
    int RecordIndex() const { return OnlyBookmarks ? FCurrentBookmark : FDataSet->position(); }
    int RecordCount() const { return OnlyBookmarks ? int(BookmarkList.size()) : FDataSet->rowCount(); }
    bool EndOfRecords() const { return FNoMore || RecordCount() == 0; }

    bool OnlyBookmarks = false;
    std::vector<RowId> BookmarkList;
    bool HideInvisibleFields = false;

private:
    QString FName;
    QString FID;
    DataSet* FDataSet;
    int FCurrentBookmark = -1;
    bool FNoMore = false;
};

/// By name. The data sets stay the caller's, and must outlive the report.
class TReportDatasetList : public std::map<QString, TReportDataSetItem>
{
public:
    /// An empty name or identifier is the data set's object name, or else the other of the two. Of a name that is there
    /// already only the data set is replaced.
    TReportDataSetItem& AddDataSet(DataSet& ADataSet, const QString& AName = {}, const QString& AID = {});
};

/// A template sees the parameter "Title" as the variable `t.Title`.
class TReportTemplateParams : public QMap<QString, Value>
{
public:
    void AddParam(const QString& AName, const Value& AValue) { insert(AName, AValue); }
};

} // namespace quenley
