#pragma once

#include "core/modules/risks.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

class QWidget;

namespace quenley {

class TAuditDataReportTemplate;

/// The register's risks with what each bears on and where it was identified, read through one read-only transaction;
/// the details follow the current risk.
class TAuditDataRiskRegisterDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskRegisterDM)

public:
    explicit TAuditDataRiskRegisterDM(IAuditDataMethod& engagement);

    void OpenDatasets();
    void CloseDatasets();
    /// Reads again and goes back to the risk that was current.
    void Refresh();

    Transaction ReadTransaction;
    DataSet qryRiskRegister, qryIdentifiedIn, qrySFPItems, qryISItems, qryAssertions;

private:
    IAuditDataMethod& FMethod;
};

/// The risk register of an open engagement: its window, the editing of single risks and its page of the engagement
/// file.
class TAuditDataRiskRegister : public IAuditDataRiskRegister
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskRegister)

public:
    explicit TAuditDataRiskRegister(IAuditDataMethod& engagement) : FMethod(engagement) {}
    ~TAuditDataRiskRegister() override;

    void Edit() override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    void Unload() override;

    IAuditDataMethod& Method() { return FMethod; }
    /// The new risk's ID once saved, else null.
    Value NewRisk();
    /// The same for a risk identified in that working paper, stored with its link in one call.
    Value NewRiskInItem(qint64 itemID);
    /// Whether it was saved.
    bool EditRisk(qint64 riskID);
    void RiskDetails(qint64 riskID);
    /// All in one transaction: when the server refuses one, none is deleted.
    void DeleteRisks(const std::vector<qint64>& riskIDs);

    /// The report set "Audit" / "RiskRegister" over the register and its details, with the engagement's common data.
    std::unique_ptr<TAuditDataReportTemplate> GetReportTemplate(TAuditDataRiskRegisterDM& dm);

private:
    IAuditDataMethod& FMethod;
    QPointer<QWidget> FEditForm;
    std::unique_ptr<TAuditDataRiskRegisterDM> FDM;
};

/// Registers the risk register with every engagement, and the identified risks with every working paper with their
/// page in the papers' windows and their script object.
void RegisterRiskRegister();

} // namespace quenley
