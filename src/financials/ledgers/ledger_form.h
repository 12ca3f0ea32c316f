#pragma once

#include "core/modules/data_import.h"
#include "financials/ledgers/ledger_columns.h"
#include "financials/sampling/samples_pane.h"
#include "ui/templates/grid/grid_form.h"

namespace quenley {

class IAuditDataMethod;

/// A ledger of an engagement in one grid, which the user browses, edits and imports into. Its columns and their layout
/// are stored for each engagement apart.
class TLedgerForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TLedgerForm)

public:
    const TLedgerInfo& Info() const { return FInfo; }
    qint64 AuditID() const { return FAuditID; }

    /// Reads the rest of the rows, which a long ledger reads after its first paint.
    void FetchAll();

    /// Shows or hides the samples of the ledger beside its grid.
    void ToggleSamples(bool on);
    TSamplesSupportObject* Samples() const { return FSamples.get(); }

    Action acImportData;
    Action acSamples;
    Action acStatistics;
    Action acBenford;

protected:
    TLedgerForm(TLedgerKind kind, IAuditDataMethod& engagement, const TListInfo& info);

    QString StoragePath() const override;
    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    void BeforeOpenDatasets() override;
    void AfterOpenDatasets() override;
    void BeforeApplyUpdates() override;
    void BeforeApplyDataset(DataSet& dataSet, bool save) override;
    /// A new row whose every value is empty, or a zero amount, is no entry and is not stored.
    bool HoldsNoEntry(const Row& row) const;

    /// The statements of the data set for the columns that the grid shows now; by default all.
    virtual QStringList ReadColumns() const;
    /// Whether the samples are shown, or being shown: they draw over and list every column of the rows.
    bool ReadsForSamples() const { return FReadsForSamples; }
    /// Makes the select of the columns read, and the writes of the window's view, which change only what was
    /// changed: a column that was neither read nor edited is never written.
    void BuildCommands();
    /// The columns of the grid beyond the stored ones, such as sums computed for display.
    virtual std::vector<GridColumn> ExtraColumns() const { return {}; }

private:
    void ImportData();
    void FetchNextPart();

    const TLedgerInfo& FInfo;
    qint64 FAuditID;
    std::unique_ptr<IDataImport> FImport;
    QWidget* FSamplesHost;
    std::unique_ptr<TSamplesSupportObject> FSamples;
    /// Whether the samples over the ledger take no change: the ledger's own rows may be for reading where they are not.
    bool FSamplesReadOnly = true;
    bool FReadsForSamples = false;
};

/// The client's operations journal. The user chooses which columns exist in the grid, and only those are read.
class TAuditReportDataOperationsLogForm : public TLedgerForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataOperationsLogForm)

public:
    explicit TAuditReportDataOperationsLogForm(IAuditDataMethod& engagement);

    /// "Columns": the column dialog, then the question whether to read the data again for them.
    void ConfigureColumns();
    /// Applies a change of the shown columns as ConfigureColumns does after its dialog.
    void ColumnsChanged();

    Action acColumns;

protected:
    QStringList ReadColumns() const override;
    std::vector<RibbonGroup> RibbonGroups() override;
};

/// The VAT purchases log; each posted row is written at once.
class TAuditReportDataVATPurchasesForm : public TLedgerForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataVATPurchasesForm)

public:
    explicit TAuditReportDataVATPurchasesForm(IAuditDataMethod& engagement);

protected:
    std::vector<GridColumn> ExtraColumns() const override;
};

class TAuditReportDataVATSellsForm : public TLedgerForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataVATSellsForm)

public:
    explicit TAuditReportDataVATSellsForm(IAuditDataMethod& engagement);
};

class TAuditReportDataVATDocumentsForm : public TLedgerForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataVATDocumentsForm)

public:
    explicit TAuditReportDataVATDocumentsForm(IAuditDataMethod& engagement);
};

} // namespace quenley
