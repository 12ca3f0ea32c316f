#pragma once

#include "core/modules/risks.h"
#include "core/scripts/script_objects.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>
#include <QPointer>

class QWidget;

namespace quenley {

/// The control activities of an open engagement; its list window goes with it.
class TAuditDataControlActionsDM;

class TAuditDataControlActions : public IAuditDataControlActions, public IVelReportTemplateOwner, public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataControlActions)

public:
    explicit TAuditDataControlActions(IAuditDataMethod& engagement);
    ~TAuditDataControlActions() override;

    IAuditDataMethod& Method() const { return FMethod; }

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
    /// The report chooser over the list and its details.
    void Print(qint64 stepID = 0);
    /// "Audit" / "ControlActivities" read afresh, for report scripts; its data stay until the next call or Unload.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    IAuditDataMethod& FMethod;
    QPointer<QWidget> FEditForm;
    std::unique_ptr<TAuditDataControlActionsDM> FDM;
};

/// Registers the control activities with every engagement, their copy option and their server message.
void RegisterControlActions();

} // namespace quenley
