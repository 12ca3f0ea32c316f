#pragma once

#include "platform/widgets/editors/choice_editors.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// Asks twice before an engagement is deleted: "Delete" waits for the box that allows it.
class TAuditDataMethodsDeleteAudit : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsDeleteAudit)

public:
    CheckEditor chDelete{"chDelete", tr("Allow deleting the engagement")};

protected:
    TAuditDataMethodsDeleteAudit();

    Layout BuildLayout() override;

private:
    void chDeleteClick();
    void acDeleteExecute();

    Action acDelete{this,
                    "acDelete",
                    tr("Delete"),
                    "delete",
                    {.run = [this] { acDeleteExecute(); }, .enabled = [this] { return chDelete.isChecked(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
};

} // namespace quenley
