#pragma once

#include "core/updates/update_documents.h"
#include "platform/data/transaction.h"

#include <QSet>

namespace quenley {

/// Brings the permission codes and the objects they govern in line with rights documents.
/// Each step is stored whole or not at all.
class TRightsRenewal
{
public:
    explicit TRightsRenewal(Connection& connection) : FTransaction(connection) {}

    void Apply(const TDatabaseACL& document);
    /// Deletes the codes, with the employees' levels for them, and the objects that no applied document lists.
    /// Does nothing while no document has listed anything.
    void RemoveObsoleteACL();
    /// Grants every employee's logins their privileges anew.
    void UpdateAllUsersACL();

private:
    Transaction FTransaction;
    QSet<QString> FAppliedCodes;   ///< In upper case.
    QSet<QString> FAppliedObjects; ///< In upper case, each with its type.
};

} // namespace quenley
