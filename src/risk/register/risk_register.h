#pragma once

#include "core/modules/risks.h"
#include "core/scripts/script_objects.h"
#include "engagement/tickmarks/step_items_dm.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <set>

class QWidget;

namespace quenley {

class TAuditDataReportTemplate;

/// The register's risks with what each bears on and where it was identified, read through one read-only transaction;
/// the details follow the current risk.
class TAuditDataRiskRegisterDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskRegisterDM)

public:
    /// A section of 0 is the whole engagement; a section's register holds the risks identified in its papers and
    /// those of the sections below it.
    TAuditDataRiskRegisterDM(IAuditDataMethod& engagement, qint64 stepID = 0);

    /// The statement that reads the engagement's whole register, in the window's order, by its parameter `AUDIT_ID`.
    static SqlText WholeRegister();

    /// The register and the details asked for so far (all of them for a report); the others wait until they are shown.
    void OpenDatasets();
    void CloseDatasets();
    /// Reads again and goes back to the risk that was current.
    void Refresh();
    /// From now on the detail follows the current risk, read at once while the register is open; so do the papers the
    /// risk activates, for their detail. A report asks for all of them.
    void WantDetail(DataSet& detail);
    void WantAffectedDocuments();
    void WantAllDetails();

    Transaction ReadTransaction;
    DataSet qryRiskRegister, qryIdentifiedIn, qrySFPItems, qryISItems, qryAssertions, qryControlActions;
    /// The papers that the current risk activates.
    TAuditDataStepItemsRisksAffectedDocumentsDM DMAffectedDocuments;

private:
    std::vector<DataSet*> Details();
    void FollowCurrentRisk();

    IAuditDataMethod& FMethod;
    qint64 FStepID;
    std::set<DataSet*> FWanted;
    bool FDocumentsWanted = false;
};

/// The risk register of an open engagement: its window, the editing of single risks and its page of the engagement
/// file.
class TAuditDataRiskRegister : public IAuditDataRiskRegister, public IVelReportTemplateOwner, public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskRegister)

public:
    /// A section of 0 is the engagement's own register; the others are made for report scripts.
    explicit TAuditDataRiskRegister(IAuditDataMethod& engagement, qint64 stepID = 0)
        : FMethod(engagement), FStepID(stepID)
    {
    }
    ~TAuditDataRiskRegister() override;

    qint64 StepID() const { return FStepID; }

    void Edit() override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    void Unload() override;
    void ExportToRawFile(Transaction& read, const QString& base) override;
    void ImportFromRawFile(Transaction& write, const QString& base) override;
    void ExportOfflineDataToRawFile(Transaction& read, const QString& base) override;
    /// A risk made offline gets a new key here, and its links follow it; a link made offline on a risk that was there
    /// keeps its key. What the view skips (an engagement the user may no longer change, a missing risk or target) is
    /// left out without an error.
    void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base) override;
    /// Deletes only within the engagement being returned, whatever a file names.
    void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base) override;

    IAuditDataMethod& Method() { return FMethod; }
    /// The new risk's ID once saved, else null.
    Value NewRisk();
    Value NewRiskFrom(const TAuditDataRiskEditLoad& onLoad) override;
    /// The same for a risk identified in that working paper, stored with its link in one call.
    Value NewRiskInItem(qint64 itemID);
    /// Whether it was saved.
    bool EditRisk(qint64 riskID) override;
    void RiskDetails(qint64 riskID) override;
    /// In the given order, each in a transaction of its own: one that the server refuses stops the rest, and those
    /// deleted before it stay deleted.
    void DeleteRisks(const std::vector<qint64>& riskIDs);

    /// The report set "Audit" / "RiskRegister" over the register and its details, with the engagement's common data.
    std::unique_ptr<TAuditDataReportTemplate> GetReportTemplate(TAuditDataRiskRegisterDM& dm);
    /// The same over the register's own data, read afresh.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    IAuditDataMethod& FMethod;
    qint64 FStepID;
    QPointer<QWidget> FEditForm;
    std::unique_ptr<TAuditDataRiskRegisterDM> FDM;
};

/// Registers the risk register with every engagement, and the identified risks with every working paper with their
/// page in the papers' windows and their script object.
void RegisterRiskRegister();

} // namespace quenley
