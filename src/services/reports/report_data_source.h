#pragma once

#include "platform/report/engine/source.h"
#include "services/reports/report_data.h"

#include <deque>

namespace quenley {

/// Lets the engine walk the records of a data set entry, so that a report can run over the selected ones only.
class TFrReportDBDataset : public report::Source
{
public:
    /// By which names a template knows the data set and its fields.
    enum TNaming { nmIdentifiers, nmCaptions };

    TFrReportDBDataset(TReportDataSetItem& AEntry, TNaming ANaming);

    int rowCount() const override { return FEntry.RecordCount(); }
    int currentRow() const override;
    void moveTo(int row) override { FEntry.GoToRecord(row); }

protected:
    QString aliasOf(const Field& field) const override;

private:
    TReportDataSetItem& FEntry;
    TNaming FNaming;
};

/// The engine's sources for all entries of a list.
class TReportSources
{
public:
    TReportSources(TReportDatasetList& List, TFrReportDBDataset::TNaming Naming);

    const QList<report::Source*>& All() const { return FAll; }

private:
    std::deque<TFrReportDBDataset> FOwned;
    QList<report::Source*> FAll;
};

} // namespace quenley
