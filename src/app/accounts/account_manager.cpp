#include "app/accounts/account_manager.h"

#include "app/accounts/add_account_form.h"
#include "app/accounts/permissions_form.h"
#include "app/accounts/select_account_form.h"
#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/rights/acl_dm.h"
#include "core/services/vel_services.h"
#include "platform/data/errors.h"
#include "platform/widgets/messages.h"
#include "ui/dialogs/set_password_dialog.h"

namespace quenley {
namespace {

/// The server's "record not found for user".
constexpr qint64 kNoSuchLogin = 336723990;

TVelACLDM Accounts()
{
    return TVelACLDM(VelDM->cnVel);
}

} // namespace

bool TVelACLUsers::AddAccount(qint64 employeeID)
{
    TInstance<TVelACLFormUserAccountAdd> form;
    if (form.ShowModal() != mrOk)
        return false;
    if (form.AccountType() == uatFirebird)
        Accounts().UserCreate(form.UserName(), form.Password());
    Accounts().StoreAccount(employeeID, form.UserName(), form.AccountType());
    return true;
}

bool TVelACLUsers::LinkAccount(qint64 employeeID)
{
    TInstance<TVelACLFormSelectAccount> form(VelDM->cnVel);
    return form.ShowModal() == mrOk && Accounts().UserLink(employeeID, form.UserName());
}

bool TVelACLUsers::UnlinkAccount(const QString& name)
{
    if (!confirm(tr("Remove link to username?")))
        return false;
    Accounts().UserUnlink(name);
    return true;
}

bool TVelACLUsers::DeleteUser(const QString& name, TUserAccountType type)
{
    Accounts().UserUnlink(name);
    if (type != uatFirebird)
        return true;
    try {
        Accounts().UserDelete(name);
    } catch (const DatabaseError& error) {
        // A login that the server no longer has leaves nothing to drop: the account went with the link.
        if (std::ranges::find(error.codes(), kNoSuchLogin) != error.codes().end()) {
            showError(error.message());
            return true;
        }
        showError(tr("The account \"%1\" no longer belongs to its employee and holds no privileges, but the server "
                     "did not delete its login, which can still log on to the server. An administrator of the server "
                     "can delete it there.\n\n%2")
                      .arg(name, error.message()));
        return false;
    }
    return true;
}

bool TVelACLUsers::ChangePassword(const QString& name)
{
    TInstance<TVelDialogSetPassword> dialog;
    if (dialog.ShowModal() != mrOk)
        return false;
    // A database restored onto another server keeps its accounts but not the server's logins: the password
    // makes the login again, under the account's name.
    if (TVelACLDM accounts = Accounts(); accounts.IsServerUser(name))
        accounts.UserChangePassword(name, dialog.Password());
    else
        accounts.UserCreate(name, dialog.Password());
    if (name == VelServices->GetUser().GetUserAccount())
        VelServices->GetDBConnection().PasswordChanged(dialog.Password());
    return true;
}

bool TVelACLUsers::EditUserPermissions(qint64 employeeID)
{
    return TInstance<TVelACLFormUserAccountPermissions>(VelDM->cnVel, employeeID).ShowModal() == mrOk;
}

void RegisterAccounts()
{
    RegisterService<IVelACLUsers, TVelACLUsers>();
}

} // namespace quenley
