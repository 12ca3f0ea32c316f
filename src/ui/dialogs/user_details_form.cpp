#include "ui/dialogs/user_details_form.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/errors.h"
#include "platform/widgets/busy.h"
#include "ui/dialogs/set_password_dialog.h"

namespace quenley {

TVelACLFormUserDetails::TVelACLFormUserDetails()
    : TTemplateSDIForm({.Caption = tr("User details"), .Icon = "user", .HelpContext = 116})
{
    const IVelACLUser& user = VelServices->GetUser();
    edAccount.setValue(user.GetUserAccount());
    edFirstName.setValue(user.GetFirstName());
    edMiddleName.setValue(user.GetMiddleName());
    edLastName.setValue(user.GetLastName());
    // On an offline copy the member works under the copy's administrator login, which is not hers: its password is
    // the local engine's, for every database it opens, and hers on the server would stay as it was.
    const IVelDBConnection& connection = VelServices->GetDBConnection();
    acChangePassword.setEnabled(connection.AccountType() == acltFirebird && !connection.IsOffline());
}

Layout TVelACLFormUserDetails::BuildLayout()
{
    return Column{Group{tr("Account info"), edAccount, edFirstName, edMiddleName, edLastName},
                  Buttons{acChangePassword, Stretch{}, Button{acClose}.primary()}};
}

void TVelACLFormUserDetails::ChangePassword()
{
    TInstance<TVelDialogSetPassword> dialog;
    if (dialog.ShowModal() != mrOk)
        return;

    const WaitCursor waiting;
    try {
        Transaction transaction(VelDM->cnVel);
        transaction.executeVerbatim("alter current user set password " + sqlLiteral(dialog.Password()));
        transaction.commit();
    } catch (const DatabaseError&) {
        std::throw_with_nested(Error(tr("Error changing password.\nCheck your current password.")));
    }
    VelServices->GetDBConnection().PasswordChanged(dialog.Password());
}

} // namespace quenley
