/*
 * Opens a tool window with the commands for one control and passes them on to that control, which
 * does the loading, saving and resetting itself. The grids are listed once, in the constructor,
 * and row n of the list box stands for entry n of FGrids. For captions, a second dialog changes
 * the grid and the control then stores the result.
 */
#include "ui/templates/customisation/customisation_dialog.h"

#include "platform/widgets/messages.h"
#include "ui/templates/base/form_utils.h"
#include "ui/templates/customisation/column_captions_dialog.h"
#include "ui/templates/customisation/customize_modules.h"

namespace quenley {

// A user who may not customise gets an empty grid list, and that in turn hides the group of grid
// columns in BuildLayout.
TVelDialogCustomisation::TVelDialogCustomisation(TTemplateControl& subject)
    : TVelTemplateBaseForm({.Caption = tr("Form customisation"), .Icon = "customize", .HelpContext = 131}),
      FSubject(subject),
      FGrids(CanCustomize() ? subject.GetGridList() : TGridList())
{
    FreeOnClose = true;
    lbGrids.setObjectName("lbGrids");
    for (const TGridListEntry& entry : FGrids)
        lbGrids.addItem(entry.Title);
    // With no grids there is no row to select: currentRow() stays -1, which keeps acEditCaptions
    // disabled.
    lbGrids.setCurrentRow(0);
    connect(&lbGrids, &QListWidget::itemActivated, &acEditCaptions, &QAction::trigger);
}

TVelDialogCustomisation* TVelDialogCustomisation::Of(const TTemplateControl& subject)
{
    for (TVelTemplateBaseForm* form : TFormUtils::Forms()) {
        auto* dialog = dynamic_cast<TVelDialogCustomisation*>(form);
        // Compares addresses, so another control of the same class does not match.
        if (dialog && &dialog->FSubject == &subject)
            return dialog;
    }
    return nullptr;
}

void TVelDialogCustomisation::ShowFor(TTemplateControl& subject)
{
    auto& dialog = TFormUtils::CreateForm<TVelDialogCustomisation>(subject);
    // As a child it stays above its window, and usable while that is modal.
    dialog.setParent(&subject, Qt::Tool);
    dialog.ShowIt();
}

Layout TVelDialogCustomisation::BuildLayout()
{
    // LayoutCustomization() is dereferenced even when the group is hidden, so it must not be null
    // here. Commands() is empty for such a user.
    return Column{
        Group{tr("Form settings"), Across{acLoadSettings, acSaveSettings, acResetSettings, Stretch{}}}.named("lgForm"),
        Group{tr("Common settings"), ToolBar{FSubject.LayoutCustomization()->Commands()}
                                         .named("tbLayout")
                                         .caption(tr("Form layout"))
                                         .captionAbove()}
            .named("lgCommon")
            .hidden(!CanCustomize()),
        Group{tr("Grid columns"), Item{lbGrids}.lines(5)}
            .actions({acEditCaptions, acResetCaptions})
            .named("lgGrids")
            .hidden(FGrids.empty()),
        Buttons{acClose}};
}

void TVelDialogCustomisation::EditCaptions()
{
    // The row indexes FGrids directly, so the list box must keep the order in which the
    // constructor filled it.
    if (TInstance<TryDXGridColumnCaptionsDialog>(*FGrids.at(lbGrids.currentRow()).Grid).ShowModal() == mrOk)
        FSubject.SaveGridListCaptions();
}

void TVelDialogCustomisation::ResetCaptions()
{
    if (confirm(tr("Reset grid columns?")))
        FSubject.ResetGridListCaptions();
}

} // namespace quenley
