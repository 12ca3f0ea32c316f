#pragma once

#include "core/rights/acl_users.h"

#include <QCoreApplication>

namespace quenley {

class TVelACLUsers : public IVelACLUsers
{
    Q_DECLARE_TR_FUNCTIONS(TVelACLUsers)

public:
    bool AddAccount(qint64 employeeID) override;
    bool LinkAccount(qint64 employeeID) override;
    bool UnlinkAccount(const QString& name) override;
    bool DeleteUser(const QString& name, TUserAccountType type) override;
    bool ChangePassword(const QString& name) override;
    bool EditUserPermissions(qint64 employeeID) override;
};

void RegisterAccounts();

} // namespace quenley
