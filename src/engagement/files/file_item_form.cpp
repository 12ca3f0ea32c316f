/*
 * Builds the window of one file paper on the shared paper form, adding a print button and tying
 * the paper's loaded state to the window's life.
 */
#include "engagement/files/file_item_form.h"

#include "core/services/reports.h"
#include "core/services/vel_services.h"
#include "engagement/files/file_item.h"

namespace quenley {

TAuditDataItemsFilesForm::TAuditDataItemsFilesForm(TAuditDataItemFile& item, bool readOnly)
    : TTemplateItemEditForm(item, readOnly, {.Caption = tr("File"), .Icon = "file", .HelpContext = 201115}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P",
               .run = [this] { FFile.Print(); },
               .visible = [] { return HasService<IVelReports>(); }}),
      FFile(item)
{
    FFile.CheckLoaded();
}

Layout TAuditDataItemsFilesForm::BuildLayout()
{
    return Column{Buttons{acPrint, Stretch{}, acClose}, Item{lgRoot}.stretch(1)};
}

void TAuditDataItemsFilesForm::UnloadData()
{
    // The pages unload first; if one throws, the file stays loaded and DoClose stops before
    // closing, so the window still has its paper.
    TTemplateItemEditForm::UnloadData();
    FFile.Unload();
}

void TAuditDataItemsFilesForm::Show(TAuditDataItemFile& item, bool readOnly)
{
    TInstance<TAuditDataItemsFilesForm>(item, readOnly).ShowModal();
}

} // namespace quenley
