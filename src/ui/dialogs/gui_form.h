#pragma once

#include "platform/widgets/editors/choice_editors.h"
#include "ui/settings/theme_settings.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// Lets the user choose the program's looks; saving shows them at once.
class TVelGUIForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelGUIForm)

protected:
    explicit TVelGUIForm(TVelGui& gui);

    Layout BuildLayout() override;

private:
    void Save();

    TTheme& FTheme;
    CheckEditor cbNativeStyle{"cbNativeStyle", tr("Use operating system style")};
    ComboEditor cbPalette;
    Action acSave{this, "acSave", tr("Save"), "save", [this] { Save(); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

} // namespace quenley
