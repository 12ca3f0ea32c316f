#include "engagement/files/file_item_form.h"

#include "engagement/files/file_item.h"

namespace quenley {

TAuditDataItemsFilesForm::TAuditDataItemsFilesForm(TAuditDataItemFile& item, bool readOnly)
    : TTemplateItemEditForm(item, readOnly, {.Caption = tr("File"), .Icon = "file", .HelpContext = 201115}), FFile(item)
{
    FFile.CheckLoaded();
}

Layout TAuditDataItemsFilesForm::BuildLayout()
{
    return Column{Buttons{Stretch{}, acClose}, Item{lgRoot}.stretch(1)};
}

void TAuditDataItemsFilesForm::UnloadData()
{
    TTemplateItemEditForm::UnloadData();
    FFile.Unload();
}

void TAuditDataItemsFilesForm::Show(TAuditDataItemFile& item, bool readOnly)
{
    TInstance<TAuditDataItemsFilesForm>(item, readOnly).ShowModal();
}

} // namespace quenley
