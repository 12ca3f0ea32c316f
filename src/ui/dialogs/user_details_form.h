/*
 * A window that shows the account and names of the current user in locked fields. Its one change
 * is the password, which the constructor allows only for a Firebird account on a connection that
 * is not offline.
 */
#pragma once

#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// Shows who is logged on, and lets that user change the password.
class TVelACLFormUserDetails : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelACLFormUserDetails)

protected:
    TVelACLFormUserDetails();

    Layout BuildLayout() override;

private:
    // The connection learns the new password only after the commit, so a failed change leaves it
    // with the old one.
    void ChangePassword();

    TextEditor edAccount{"edAccount", tr("Account"), {.locked = true}};
    TextEditor edFirstName{"edFirstName", tr("First name"), {.locked = true}};
    TextEditor edMiddleName{"edMiddleName", tr("Middle name"), {.locked = true}};
    TextEditor edLastName{"edLastName", tr("Last name"), {.locked = true}};
    Action acChangePassword{this, "acChangePassword", tr("Change password"), "password", [this] { ChangePassword(); }};
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(); }};
};

} // namespace quenley
