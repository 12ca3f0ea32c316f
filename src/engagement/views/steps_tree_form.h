#pragma once

#include "core/modules/engagement.h"
#include "engagement/views/item_commands.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

class QLabel;

namespace quenley {

class TAuditDataFrameSettings;
class TAuditDataStepsFrame;

/// The engagement in its tree layout: sections and papers in one tree.
class TAuditDataStepsTreeForm : public TTemplateForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStepsTreeForm)

public:
    explicit TAuditDataStepsTreeForm(IAuditDataMethod& method);
    ~TAuditDataStepsTreeForm() override;
    const std::type_info& Class() const override { return typeid(TAuditDataStepsTreeForm); }

    qint64 AuditID() const { return FMethod.AuditID(); }
    TAuditDataStepsFrame& Steps() const { return *fraSteps; }
    TAuditDataFrameSettings* Permissions() const { return aclf; }

    /// The team leader's properties mode, as in the tree-and-list layout.
    void EnterEditPropMode();
    void LeaveEditPropMode(bool save);

protected:
    Layout BuildLayout() override;
    /// In properties mode with changes pending, asks whether to save them.
    bool CloseQuery() override;

private:
    bool HasPropertyChanges() const;
    IAuditDataMethod& FMethod;
    void RefreshSettingsTarget();

    TAuditDataStepsFrame* fraSteps;
    QLabel* lbAccess;
    TAuditDataFrameSettings* aclf = nullptr;
    bool FEditProps = false;

public:
    TPropertiesModeCommands Props;
    TEngagementFileCommand Archive;
    Action acClose;
};

} // namespace quenley
