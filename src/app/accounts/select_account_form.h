#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// Lets the user pick one of the server's users or of the employees' Firebird accounts.
class TVelACLFormSelectAccount : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelACLFormSelectAccount)

public:
    QString UserName() const { return Users["USER_NAME"].toString(); }

protected:
    explicit TVelACLFormSelectAccount(Connection& connection);

    Layout BuildLayout() override;

private:
    Transaction FReading;
    DataSet Users{FReading};
    Action acSelect{this,
                    "acSelect",
                    tr("Select"),
                    "select",
                    {.shortcut = "F5", .run = [this] { Close(mrOk); }, .enabled = [this] { return !Users.isEmpty(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

} // namespace quenley
