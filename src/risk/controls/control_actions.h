#pragma once

#include "core/modules/risks.h"
#include "core/scripts/script_objects.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>
#include <QPointer>

class QWidget;

namespace quenley {

class TAuditDataControlActionsDM;

/// The control activities of an open engagement, or of the papers of one of its sections and those below it for report
/// scripts; its list window goes with it.
class TAuditDataControlActions : public IAuditDataControlActions, public IVelReportTemplateOwner, public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataControlActions)

public:
    /// A section of 0 is the whole engagement.
    explicit TAuditDataControlActions(IAuditDataMethod& engagement, qint64 stepID = 0);
    ~TAuditDataControlActions() override;

    IAuditDataMethod& Method() const { return FMethod; }
    qint64 StepID() const { return FStepID; }

    void Edit() override;
    void Unload() override;
    Value NewCA() override;
    Value NewCAInItem(qint64 itemID) override;
    bool EditCA(qint64 actionID) override;
    void CADetails(qint64 actionID) override;
    void DeleteCAs(const std::vector<qint64>& actionIDs) override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    void ExportToRawFile(Transaction& read, const QString& base) override;
    void ImportFromRawFile(Transaction& write, const QString& base) override;
    void ExportOfflineDataToRawFile(Transaction& read, const QString& base) override;
    /// What the views skip (an engagement the user may no longer change, a missing activity, risk or target) is left
    /// out without an error.
    void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base) override;
    /// Deletes only within the engagement being returned, whatever a file names.
    void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base) override;
    /// The report chooser over the list and its details.
    void Print();
    /// "Audit" / "ControlActivities" read afresh, for report scripts; its data stay until the next call or Unload.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    IAuditDataMethod& FMethod;
    qint64 FStepID;
    QPointer<QWidget> FEditForm;
    std::unique_ptr<TAuditDataControlActionsDM> FDM;
};

/// Registers the control activities with every engagement, their copy option and their server message.
void RegisterControlActions();

} // namespace quenley
