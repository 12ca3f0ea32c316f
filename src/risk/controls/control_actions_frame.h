#pragma once

#include "platform/grid/grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"
#include "ui/templates/base/template_frame.h"

namespace quenley {

class TAuditDataItemControlActions;

/// The control activities identified in one working paper, the description of the current one and the paper's
/// objective. New activities are made for the paper in the engagement's control activities, which also edit, show and
/// delete them; the frame then reads its list again.
class TAuditDataFrameControlActions : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameControlActions)

public:
    explicit TAuditDataFrameControlActions(TAuditDataItemControlActions& actions);
    ~TAuditDataFrameControlActions() override;

    /// The object given to the constructor binds it again and loads; null unbinds it.
    void SetControlActions(TAuditDataItemControlActions* value);
    TAuditDataItemControlActions* ControlActions() const { return FControlActivities; }
    void SetReadOnly(bool value);
    /// Set by its host, or with nothing bound, below full access to the paper, or where the member may not change the
    /// engagement's activities (IAuditDataRisks::MayChange, read as the paper's activities are loaded).
    bool GetReadOnly() const;
    void Load();
    /// Posts pending edits of the lists.
    void Save();

    DataGrid dgControlActions{"dgControlActions"};
    Action acAddCA, acEditCA, acDeleteCA, acCADetails;

protected:
    Layout BuildLayout() override;

private:
    qint64 CurrentID() const;
    bool Changeable() const;
    void Refresh(const Value& focus = {});
    void DeleteSelected();

    TAuditDataItemControlActions& FBound;
    TAuditDataItemControlActions* FControlActivities = nullptr;
    bool FReadOnly = false;
    bool FMayChange = false;
};

/// "Control activities" of one working paper in a window of its own.
class TAuditDataRiskItemControlActionsEdit : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskItemControlActionsEdit)

public:
    explicit TAuditDataRiskItemControlActionsEdit(TAuditDataItemControlActions& actions);

    TInstance<TAuditDataFrameControlActions> fraControlActions;
    Action acPrint, acCloseCA;

protected:
    Layout BuildLayout() override;
    /// Posts what the frame still edits.
    bool CloseQuery() override;

private:
    TAuditDataItemControlActions& FActions;
};

} // namespace quenley
