#pragma once

#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/base_form.h"

namespace quenley {

/// Asks for a new password twice. It closes with OK only when both entries agree and are not empty.
class TVelDialogSetPassword : public TVelTemplateBaseForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelDialogSetPassword)

public:
    QString Password() const { return edPass.text(); }

protected:
    TVelDialogSetPassword()
        : TVelTemplateBaseForm({.Caption = tr("Change password"), .Icon = "password", .HelpContext = 117})
    {
    }

    Layout BuildLayout() override;

private:
    void Accept();

    TextEditor edPass{"edPass", tr("Password"), {.password = true}};
    TextEditor edCheck{"edCheck", tr("Confirm password"), {.password = true}};
    Action acOk{this, "acOk", tr("OK"), "ok", [this] { Accept(); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

} // namespace quenley
