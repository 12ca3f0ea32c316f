#pragma once

#include "core/modules/item_parts.h"
#include "core/scripts/script_objects.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "services/reports/report_template.h"

#include <memory>

namespace quenley {

class IAuditDataItem;

/// The control activities identified in one working paper, with the assertions and statement lines of the current
/// one, read through one read-only transaction. Nothing is written through it.
class TAuditDataRiskItemControlActionsDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskItemControlActionsDM)

public:
    explicit TAuditDataRiskItemControlActionsDM(IAuditDataItem& item);

    void OpenDatasets();
    void CloseDatasets();

    Transaction ReadTransaction;
    DataSet qryControlActions, qryAssertions, qrySFPItems, qryISItems;

private:
    IAuditDataItem& FItem;
};

/// The control activities of a working paper: made with the paper, read on first use. They are changed through the
/// engagement's control activities.
class TAuditDataItemControlActions : public IAuditDataItemControlActions,
                                     public IAuditDataItemPartState,
                                     public IVelReportTemplateOwner,
                                     public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemControlActions)

public:
    explicit TAuditDataItemControlActions(IAuditDataItem& item) : FOwner(item) {}
    ~TAuditDataItemControlActions() override;

    IAuditDataItem& DataItem() const { return FOwner; }
    /// Loads when nothing is read yet.
    void CheckLoaded();
    /// Reads again, what other users identified meanwhile included.
    void Load();
    /// The activities are written by their editor.
    void Save() override {}
    void Unload() override;
    /// The dialog "Control activities", modally.
    void Edit() override;
    TAuditDataRiskItemControlActionsDM& DM();

    /// "Audit" / "IdentifiedCAs" over the engagement's common data, which head its pages, and the four lists.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    IAuditDataItem& FOwner;
    std::unique_ptr<TAuditDataRiskItemControlActionsDM> FDM;
};

/// Registers the control activities with every working paper, their page in the papers' windows (hidden by the bit
/// "Control activities") and their script object.
void RegisterItemControlActions();

} // namespace quenley
