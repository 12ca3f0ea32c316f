/*
 * Warns what a deletion takes with it and reports the user's decision as the form's result; the
 * deletion itself is not done here. The tick box enables the Delete action, which then asks once
 * more before the form closes with mrOk.
 */
#include "engagement/lifecycle/delete_audit_form.h"

#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"

namespace quenley {

TAuditDataMethodsDeleteAudit::TAuditDataMethodsDeleteAudit()
    : TTemplateSDIForm({.Caption = tr("Delete engagement"), .Icon = "delete", .HelpContext = 100104})
{
    chDelete.changed.add(this, [this] { chDeleteClick(); });
}

Layout TAuditDataMethodsDeleteAudit::BuildLayout()
{
    return Column{
        Label{tr("Confirm deleting engagement"), Label::Heading},
        Label{tr("Do you want to delete this engagement?")},
        Label{tr("All documents, attached files, adjustments and reports of this engagement will be deleted.")},
        Label{tr("You cannot restore deleted engagement."), Label::Bold},
        chDelete,
        Stretch{},
        Buttons{Stretch{}, acDelete, Button{acCancel}.primary()}};
}

// An empty style sheet on unticking drops the warning colours and gives the box its normal look
// back.
void TAuditDataMethodsDeleteAudit::chDeleteClick()
{
    // Bold on red while the box allows the deletion.
    chDelete.setStyleSheet(chDelete.isChecked()
                               ? QString("QCheckBox { font-weight: bold; color: %1; background: %2; }")
                                     .arg(themeColor(Tone::OnAccent).name(), themeColor(Tone::Negative).name())
                               : QString());
}

void TAuditDataMethodsDeleteAudit::acDeleteExecute()
{
    // A refusal leaves the form open with the box still ticked.
    if (confirm(tr("Delete selected engagement?")))
        Close(mrOk);
}

} // namespace quenley
