#pragma once

#include "ui/dialogs/about_box.h"

namespace quenley {

/// Shows the program's version and that of the database.
class TAboutBox : public TTemplateAboutBox
{
    Q_DECLARE_TR_FUNCTIONS(TAboutBox)

protected:
    Layout BuildAboutPage() override;

private:
    static QString DatabaseInformation();
};

void RegisterAboutBox();

} // namespace quenley
