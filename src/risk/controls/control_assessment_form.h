#pragma once

#include "engagement/model/cached_lists.h"
#include "platform/grid/grid.h"
#include "risk/controls/control_actions_dm.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TAuditDataControlActionsAssessment;

/// "CA - Preliminary assessment": each control activity with its five answers and whether it is to be tested, which
/// are stored as they are changed, its scores, and below it what it bears on, where it was found, the papers that test
/// it and its risks. Its commands stand on its own tab of the ribbon, among the risks' as the activities' list has
/// them.
class TAuditDataControlActionsAssessmentForm : public TVelTemplateFormRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataControlActionsAssessmentForm)

public:
    static constexpr bool MultipleInstances = false;

    explicit TAuditDataControlActionsAssessmentForm(TAuditDataControlActionsAssessment& owner);
    ~TAuditDataControlActionsAssessmentForm() override;

    TAuditDataControlActionsDM DM;
    DataGrid dgAssessment{"dgAssessment"};
    DataGrid dgControlTests{"dgControlTests"};
    Action acAdd, acEdit, acDelete, acDetails, acAutoEdit, acPrint, acRefresh, acClose, acLinkTest, acRemoveTest;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    /// Stores the answers being changed; a refusal is shown and the window stays with them, which Esc takes back.
    bool CloseQuery() override;

private:
    IAuditDataControlActions& ControlActions();
    /// The answers and tests take changes: the engagement is open and the member has full access at its root.
    bool MayChange() const;
    bool MayReadTest(qint64 itemID);
    qint64 CurrentTest() const;

    TAuditDataControlActionsAssessment& FOwner;
    /// The papers whose menus "Identified in" has opened.
    TAuditDataCachedItemsList FPapers;
    /// Read from the server as the window opens.
    bool FMayChange = false;
};

} // namespace quenley
