/*
 * Lists the accounts that TVelACLDM::UsersList() selects in a read-only grid, where activating a
 * row runs acSelect; that closes the form with mrOk, and UserName() then reads the name from the
 * data set's current row.
 */
#include "app/accounts/select_account_form.h"

#include "core/rights/acl_dm.h"
#include "platform/grid/grid.h"

namespace quenley {

TVelACLFormSelectAccount::TVelACLFormSelectAccount(Connection& connection)
    : TTemplateSDIForm({.Caption = tr("Select account"), .Icon = "users", .HelpContext = 400704, .Size = {70, 22}}),
      FReading(connection, Transaction::ReadOnly)
{
    Users.define({.select = TVelACLDM::UsersList()},
                 {Field{"SRV_USER", tr("ServerUser")}, Field{"DB_USER", tr("DB User")},
                  Field{"USER_NAME", tr("Username")}.width(31), Field{"ACTIVE", tr("Active")}});
    // Opened here so that acSelect, which is disabled while the list is empty, has rows to go by.
    Users.open();
}

Layout TVelACLFormSelectAccount::BuildLayout()
{
    return Column{ToolBar{acSelect, acCancel},
                  Grid{"grUsers", Users}
                      .columns({GridColumn{"SRV_USER"}.title(tr("Server")), GridColumn{"DB_USER"}.title(tr("DB")),
                                GridColumn{"USER_NAME"}.stretch().sorted(), "ACTIVE"})
                      .readOnly()
                      .rowSelect()
                      .onActivate(acSelect)}
        .flush();
}

} // namespace quenley
