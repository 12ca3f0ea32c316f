/*
 * Edits the theme settings: the constructor loads the current values into the editors, and Save()
 * writes them back to the same theme object.
 */
#include "ui/dialogs/gui_form.h"

#include "platform/widgets/busy.h"
#include "platform/widgets/theme/theme.h"

namespace quenley {

TVelGUIForm::TVelGUIForm(TVelGui& gui)
    : TTemplateSDIForm({.Caption = tr("User interface"), .Icon = "theme", .HelpContext = 115}),
      FTheme(gui.Theme),
      cbPalette("cbPalette", tr("Color palette"), Theme::paletteNames())
{
    cbNativeStyle.setValue(FTheme.UseNativeStyle());
    cbPalette.setValue(Theme::paletteNames().indexOf(FTheme.SkinPaletteName()));
}

Layout TVelGUIForm::BuildLayout()
{
    return Column{Group{tr("Theme"), Item{cbPalette}.width(28), cbNativeStyle},
                  Buttons{Button{acSave}.primary(), acCancel}};
}

void TVelGUIForm::Save()
{
    // Closing comes first, and the editors are read after it, so the form must outlive Close().
    // The wait cursor stays until both settings are applied.
    Close(mrOk);
    const WaitCursor waiting;
    FTheme.SetUseNativeStyle(cbNativeStyle.isChecked());
    FTheme.SetSkinPaletteName(cbPalette.currentText());
}

} // namespace quenley
