#pragma once

#include "platform/grid/grid_column.h"
#include "ui/templates/data/db_form.h"

namespace quenley {

class IAuditDataMethod;

/// One control activity with its links to assertions, the lines of both statements and risks of the register, all
/// held until Save, which writes them in one transaction: a refusal of any of them stores none, and the window stays
/// open with the edits. A new activity draws its key when the editor opens, so that its links name it from the start.
class TAuditDataRiskControlActionsEditForm : public TTemplateDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskControlActionsEditForm)

public:
    /// An ID below 1 is a new activity; with `itemID` above 0 it is one identified in that working paper.
    TAuditDataRiskControlActionsEditForm(IAuditDataMethod& engagement, qint64 actionID, bool readOnly,
                                         qint64 itemID = -1);

    qint64 ActionID() const { return FActionID; }
    bool IsNew() const { return FIsNew; }

    DataSet& qryRisksList = AddDataSet();
    DataSet& qryComponents = AddDataSet();
    DataSet& qryPrinciples = AddDataSet();
    DataSet& qryFocusses = AddDataSet();
    DataSet& qryControlActivity = AddDataSet();
    DataSet& qryAssertions = AddDataSet();
    DataSet& qrySFPItems = AddDataSet();
    DataSet& qryISItems = AddDataSet();
    DataSet& qryRisks = AddDataSet();

protected:
    Layout BuildLayout() override;
    void BeforeOpenDatasets() override;
    void AfterOpenDatasets() override;
    void BeforeApplyUpdates() override;
    bool HasUnsavedChanges() const override;
    bool CloseQuery() override;

private:
    void DefineLines(DataSet& lines, const Sql& select, const Sql& store);
    /// The changed row as the statements take it, under the activity's key, which a new activity has only once it is
    /// written, and the engagement's.
    Params Written(const Change& change) const;
    std::vector<GridColumn> RiskColumns();
    /// A new activity as the window began it, its lists as they came.
    bool IsUntouched() const;

    IAuditDataMethod& FEngagement;
    qint64 FAuditID;
    qint64 FActionID;
    qint64 FItemID;
    bool FIsNew;
};

} // namespace quenley
