#pragma once

#include "core/modules/item_parts.h"
#include "core/scripts/script_objects.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>

#include <memory>

namespace quenley {

/// The risks identified in one working paper, with the current risk's assertions and statement lines and the paper's
/// average and highest score, read through one read-only transaction.
class TAuditDataRiskItemIdentifiedDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskItemIdentifiedDM)

public:
    explicit TAuditDataRiskItemIdentifiedDM(IAuditDataItem& item);

    void OpenDatasets();
    void CloseDatasets();
    bool IsOpen() const { return qryIdentifiedRisks.isOpen(); }

    Transaction ReadTransaction;
    DataSet qryIdentifiedRisks, qryAssertions, qrySFPItems, qryISItems, qryRiskScores;

private:
    IAuditDataItem& FItem;
};

/// A working paper's view of the register: the risks that were identified in it. They are changed through the
/// register, as they happen, so the paper has nothing of them to save.
class TAuditDataItemIdentifiedRisks : public IAuditDataItemIdentifiedRisks,
                                      public IAuditDataItemPartState,
                                      public IVelReportTemplateOwner,
                                      public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemIdentifiedRisks)

public:
    explicit TAuditDataItemIdentifiedRisks(IAuditDataItem& item) : FItem(item) {}
    ~TAuditDataItemIdentifiedRisks() override;

    IAuditDataItem& DataItem() const { return FItem; }
    /// Read afresh on every call; 0 when the paper has no identified risks. The average of whole scores drops its
    /// fraction before it is rounded, as the database computes it.
    int RiskScore() override { return Score("RISK_SCORE"); }
    int MaxRiskScore() override { return Score("MAX_RISK_SCORE"); }
    /// The dialog "Identified risks".
    void Edit() override;
    void Save() override {}
    /// Closes the tables; the next use reads them again.
    void Unload() override;

    /// Made on first use, with its tables open.
    TAuditDataRiskItemIdentifiedDM& DM();
    /// Reads the tables again.
    void Reload();
    /// "Audit.IdentifiedRisks": the engagement's common data, which head its pages, and the risks with their statement
    /// lines and assertions, read again.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    int Score(const char* field);

    IAuditDataItem& FItem;
    std::unique_ptr<TAuditDataRiskItemIdentifiedDM> FDM;
};

/// Has the engagement file read every paper's risk scores by one statement.
void RegisterRiskScoresArchiveReading();

} // namespace quenley
