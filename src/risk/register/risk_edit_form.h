#pragma once

#include "core/modules/risks.h"
#include "engagement/tickmarks/step_items_frame.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// One risk of the engagement's register, new, edited or shown, with the assertions and the statement lines that it
/// concerns. Save writes the risk and every changed link in one transaction; when the server refuses any of it nothing
/// is stored and the window keeps the edits.
class TAuditDataRiskEditForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskEditForm)

public:
    /// A risk ID below 1 is a new risk; a new risk with a working paper is identified in it as it is stored. `onLoad`
    /// is called with the editor's rows each time they are read, after a new risk is begun.
    TAuditDataRiskEditForm(IAuditDataMethod& engagement, qint64 riskID, bool readOnly, qint64 itemID = 0,
                           TAuditDataRiskEditLoad onLoad = {});

    /// The stored risk's, once saved; -1 before.
    qint64 RiskID() const { return FRiskID; }

    Transaction ReadTransaction;
    Transaction WriteTransaction;
    /// The categories of risks and their types; only the chosen category's types are shown.
    DataSet mtCategories, mtTypes;
    DataSet mtRisk, mtAssertions, mtSFPItems, mtISItems;
    /// The engagement's control activities, and those that address the risk.
    DataSet mtControlList, mtControlActions;
    DataGrid dgAssertions{"dgAssertions"}, dgSFPItems{"dgSFPItems"}, dgISItems{"dgISItems"},
        dgControlActions{"dgControlActions"};
    /// Shown with the risk's details only: the papers that the risk activates.
    TAuditDataStepItemsRisksAffectedDocumentsDM DMDocuments;
    TInstance<TAuditDataStepItemsFrameTemplate> fraDocuments;

protected:
    Layout BuildLayout() override;
    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;

private:
    void FilterTypes();
    void WriteControlLink(const Change& change);
    /// The key of the risk as it is stored, or -1 for a new one not stored yet.
    qint64 StoredRiskID();
    Grid Selection(DataGrid& grid, DataSet& rows, const QString& selected, std::vector<GridColumn> columns);

    IAuditDataMethod& FMethod;
    IAuditDataRisks& FRisks;
    qint64 FRiskID;
    qint64 FItemID;
    bool FReadOnly;
    bool FDetails;
    /// Whether the significance is the user's own, or was stored so: then the ratings no longer set it.
    bool FSignificanceChosen = false;
    bool FFollowingLevel = false;
    TAuditDataRiskEditLoad FOnLoad;
};

} // namespace quenley
