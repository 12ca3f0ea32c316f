/*
 * Lays out the password dialog and checks both entries before it closes.
 */
#include "ui/dialogs/set_password_dialog.h"

#include "platform/system/error.h"

namespace quenley {

Layout TVelDialogSetPassword::BuildLayout()
{
    return Column{edPass, edCheck, Buttons{Button{acOk}.primary(), acCancel}};
}

void TVelDialogSetPassword::Accept()
{
    // Tested first, because two empty entries would agree and pass the comparison.
    if (edPass.text().isEmpty())
        throw Error(tr("No password entered."));
    if (edPass.text() != edCheck.text())
        throw Error(tr("Passwords do not match."));
    Close(mrOk);
}

} // namespace quenley
