#include "engagement/files/attachments_form.h"

namespace quenley {

TAuditDataAttachmentsForm::TAuditDataAttachmentsForm(IAuditDataFileHolder& holder)
    : TTemplateSDIForm({.Caption = tr("Attached files"), .Icon = "attachment", .HelpContext = 201108, .Size = {90, 26}})
{
    fraFiles.setObjectName("fraIFiles");
    fraFiles.SetFileHolder(&holder);
}

TAuditDataAttachmentsForm::~TAuditDataAttachmentsForm()
{
    fraFiles.Unload();
}

void TAuditDataAttachmentsForm::DoCreate()
{
    TTemplateSDIForm::DoCreate();
    // The list has the keys as the window opens, so that its commands' keys work at once and Enter opens a file
    // rather than pressing Close.
    fraFiles.Tree().setFocus();
}

Layout TAuditDataAttachmentsForm::BuildLayout()
{
    return Column{Buttons{Stretch{}, acClose}, Item{fraFiles}.stretch(1)};
}

void TAuditDataAttachmentsForm::Show(IAuditDataFileHolder& holder)
{
    TInstance<TAuditDataAttachmentsForm>(holder).ShowModal();
}

} // namespace quenley
