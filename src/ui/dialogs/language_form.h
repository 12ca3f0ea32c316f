#pragma once

#include "platform/widgets/editors/choice_editors.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// Stores the language of the interface for the next start.
class TVelI18NForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelI18NForm)

protected:
    TVelI18NForm();

    Layout BuildLayout() override;

private:
    void Save();

    ComboEditor cbLanguage;
    CheckEditor cbUseSystem{"cbUseSystem", tr("Use system language")};
    Action acOK{this, "acOK", tr("OK"), "ok", [this] { Save(); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

/// True when the user confirmed a choice.
bool ChooseLanguage();

} // namespace quenley
