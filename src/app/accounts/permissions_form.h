/*
 * Declares the form that edits one employee's permission levels. The grid's action sets a single
 * code, the four bulk actions go through SetLevels(), and both change only the data set until
 * Save() runs. Cancelling closes the form without calling Save().
 */
#pragma once

#include "core/types/acl_types.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/base/base_form.h"

namespace quenley {

/// An employee's level for each permission code. Saving also renews the privileges of the employee's logins.
class TVelACLFormUserAccountPermissions : public TVelTemplateStoredBaseForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelACLFormUserAccountPermissions)

protected:
    TVelACLFormUserAccountPermissions(Connection& connection, qint64 employeeID);

    Layout BuildLayout() override;

private:
    enum TScope { AllCodes, CurrentGroup };

    void ChooseFocusedLevel();
    /// Gives each code the first of the levels that it allows, if any.
    void SetLevels(TScope scope, const QList<TACLType>& levels);
    // Takes the levels in order of preference, so a single choice is passed as a list of one.
    void SetLevel(const Row& code, const QList<TACLType>& levels);
    void Save();

    qint64 FEmployeeID;
    // Must stay above Permissions, which is built on it: members are created in this order and
    // destroyed in reverse.
    Transaction FReading;
    DataSet Permissions{FReading};
    DataGrid grPermissions{"grPermissions"};

    Action acChooseLevel{
        &grPermissions, "acChooseLevel", tr("Choose level"), "check", {.shortcut = "Space", .run = [this] {
                                                                           ChooseFocusedLevel();
                                                                       }}};
    Action acGrantAll{this, "acGrantAll", tr("Grant all"), "unlock", [this] {
                          // Write comes first, so read is given only where write is not allowed.
                          SetLevels(AllCodes, {aclWrite, aclRead});
                      }};
    Action acGrantGroup{this, "acGrantGroup", tr("Grant group"), "unlock", [this] {
                            SetLevels(CurrentGroup, {aclWrite, aclRead});
                        }};
    Action acRevokeAll{this, "acRevokeAll", tr("Revoke all"), "lock", [this] {
                           // Codes that do not allow "no access" drop to read instead; those that
                           // allow neither stay as they are.
                           SetLevels(AllCodes, {aclNone, aclRead});
                       }};
    Action acRevokeGroup{this, "acRevokeGroup", tr("Revoke group"), "lock", [this] {
                             SetLevels(CurrentGroup, {aclNone, aclRead});
                         }};
    Action acSave{this, "acSave", tr("Save"), "save", [this] { Save(); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

} // namespace quenley
