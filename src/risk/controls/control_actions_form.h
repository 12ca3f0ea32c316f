#pragma once

#include "engagement/model/cached_lists.h"
#include "ui/templates/grid/grid_form.h"

namespace quenley {

class IAuditDataControlActions;
class IAuditDataMethod;

/// "Control activities" of the engagement, or of the papers of one section and those below it: the list, with the
/// assertions, lines and risks of the current activity below it. Changes go through the editor.
class TAuditDataControlActionsForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataControlActionsForm)

public:
    TAuditDataControlActionsForm(IAuditDataMethod& engagement, IAuditDataControlActions& owner, qint64 stepID = 0);

    DataSet& qryAssertions = AddDataSet();
    DataSet& qrySFPItems = AddDataSet();
    DataSet& qryISItems = AddDataSet();
    DataSet& qryRisks = AddDataSet();
    DataSet& qryIdentifiedIn = AddDataSet();

    Action acAddCA;
    Action acEditCA;
    Action acCADetails;
    Action acDeleteCA;
    Action acPrint;

    /// Reads the list again and keeps the current activity.
    void RefreshList(const Value& focus = {});

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    qint64 CurrentID() const;
    void DeleteSelected();

    IAuditDataMethod& FEngagement;
    IAuditDataControlActions& FOwner;
    qint64 FStepID;
    /// The papers whose menus "Identified in" has opened.
    TAuditDataCachedItemsList FPapers;
    /// Read as the window opens: whether the member may change the activities (IAuditDataRisks::MayChange).
    bool FMayChange = false;
};

} // namespace quenley
