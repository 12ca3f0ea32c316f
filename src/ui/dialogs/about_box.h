#pragma once

#include "ui/templates/base/template_form.h"

namespace quenley {

/// The frame of the about box: the program's own page, and the notices of the components that it is built with.
class TTemplateAboutBox : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TTemplateAboutBox)

protected:
    TTemplateAboutBox();

    Layout BuildLayout() override;
    /// The content of the tab "About".
    virtual Layout BuildAboutPage();

private:
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(mrOk); }};
};

/// Makes the about box that the program shows; a module may put its own here.
extern std::function<TTemplateAboutBox&()> AboutBoxClass;

} // namespace quenley
