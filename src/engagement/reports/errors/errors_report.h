#pragma once

#include "core/modules/report_data.h"
#include "engagement/model/cached_lists.h"
#include "engagement/reports/report_holders.h"
#include "platform/data/data_set.h"
#include "platform/data/decimal.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "services/reports/report_template.h"
#include "ui/templates/base/template_form.h"

#include <QComboBox>
#include <QLineEdit>

namespace quenley {

/// What the papers of the engagement, or of a section and the sections below it, record of misstatements: the
/// adjusting entries with their lines, the errors in lines of the statement of financial position and of the income
/// statement, and the differences in disclosure. It reads with a read-only transaction of its own.
class TAuditReportErrorsDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportErrorsDM)

public:
    TAuditReportErrorsDM(IAuditDataMethod& engagement, qint64 stepID);
    ~TAuditReportErrorsDM();

    void OpenDatasets();
    void CloseDatasets();
    /// Kept in one column: the lines have only the closing balance, which is the adjustment.
    bool OneColumn() const { return FOneColumn; }
    /// "Reports.Errors", or "Reports.Errors_1C" for a trial balance in one column.
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    Transaction ReadTransaction;
    DataSet fbqAdjustments, fbqAdjustmentEntries, fbqSFPErrors, fbqISErrors, fbqInfoErrors;

private:
    void DefineLineErrors(DataSet& errors, const QString& prefix, int variant);

    IAuditDataMethod& FMethod;
    qint64 FStepID;
    bool FOneColumn = false;
};

/// The engagement's summary of adjustments. It also carries the raw-file sections of what the papers record of
/// misstatements, for an engagement transfer and for the offline copy and its return.
class TAuditReportErrors : public TAuditReportBase, public IVelReportTemplateOwner, public IAuditReportDataRawFiles
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportErrors)

public:
    explicit TAuditReportErrors(IAuditDataMethod& engagement, qint64 stepID = 0);
    ~TAuditReportErrors() override;

    /// Made on first use.
    TAuditReportErrorsDM& DM();
    std::unique_ptr<TReportTemplate> GetReportTemplate() override { return DM().GetReportTemplate(); }
    /// The report chooser.
    void ShowReport() { GetReportTemplate()->ShowReports(); }
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;

    /// The sections "" (adjustments), "-entries", "-sfp", "-is" and "-info", every row of the engagement that the
    /// user may read, with the keys as they are.
    void ExportToRawFile(Transaction& read, const QString& base) override;
    void ImportFromRawFile(Transaction& write, const QString& base) override;
    /// On the offline copy: each section's rows made ("-i"), changed ("-u") and deleted ("-d") there.
    void ExportOfflineDataToRawFile(Transaction& read, const QString& base) override;
    /// On the server: what the copy made, under keys drawn here, each row following the new key of what it belongs
    /// to; then what it changed; then what it deleted. A row that the member may no longer change, or whose paper,
    /// adjustment, trial balance, account or statement line the engagement lacks, is skipped.
    void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base) override;

protected:
    void DoLoad() override;
    void DoUnload() override { FDM.reset(); }
    IReportForm* CreateReportForm() override;

private:
    std::unique_ptr<TAuditReportErrorsDM> FDM;
};

/// The levels above which a misstatement is shown as one to consider: the smaller of performance materiality and the
/// threshold of non-material misstatements where both are set, else the one that is (none: 0). The threshold is taken
/// as it was decided, decimals and all: 0.3 thousand is a threshold of 300, not one that is not set.
struct TErrorThresholds
{
    qint64 PerformanceMateriality = 0; ///< In thousands, as the statements.
    Decimal MaterialMisstatements;     ///< In thousands too.
    Decimal Warning;                   ///< For the statements' errors, in thousands.
    Decimal TBWarning;                 ///< For the adjusting entries, in the trial balance's units.

    static TErrorThresholds Of(qint64 performanceMateriality, const Decimal& materialMisstatements);
};

/// "Summary of adjustments": the adjustments with their lines, the errors of both statements and their totals of
/// absolute values, coloured as posted, reclassified, eliminated or over the warning threshold; filtered by type and
/// state, and printed. Its adjustments open in their paper's editor and are posted from here.
class TAuditReportErrorsForm : public TVelTemplateFormRibbon, public IReportForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportErrorsForm)

public:
    explicit TAuditReportErrorsForm(TAuditReportErrors& errors);
    ~TAuditReportErrorsForm() override;

    void ShowIt() override { TVelTemplateFormRibbon::ShowIt(); }
    void Close() override { TVelTemplateFormRibbon::Close(); }

    const TErrorThresholds& Thresholds() const { return FThresholds; }
    /// The colour of a row, or none.
    QColor ErrorColor(const Row& error) const;
    QColor AdjustmentColor(const Row& adjustment) const;
    /// Reads everything again and stays on the same adjustment and errors where they still exist.
    void Refresh();

    DataGrid dgAdjustments{"dgAdjustments"}, dgEntries{"dgEntries"}, dgSFPErrors{"dgSFPErrors"},
        dgISErrors{"dgISErrors"};
    QComboBox cbType, cbState;
    QLineEdit edPerformanceMateriality, edMaterialMisstatements;
    Action acPrint, acRefresh, acEdit, acDetails, acPost;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    QString StoragePath() const override;

private:
    Layout ErrorsPage(DataGrid& grid, DataSet& errors, const QString& prefix);
    /// The paper of the current adjustment; null when there is none or the engagement does not know it.
    IAuditDataItem* CurrentPaper();
    bool CanChangePaper();
    bool HasAdjustment() const;
    void Post();
    void Edit();
    void ApplyQuickFilter();
    /// The paper's own menu over the working-paper column; else `others`.
    MenuItems PaperMenu(DataGrid& grid, const MenuItems& others);

    TAuditReportErrors& FErrors;
    TAuditReportErrorsDM& DM;
    TAuditDataCachedItemsList FDataItems;
    TErrorThresholds FThresholds;
};

/// Registers the report, its script objects and its help.
void RegisterErrorsReport();

} // namespace quenley
