#pragma once

#include "core/modules/method_library.h"
#include "financials/trial_balance/trial_balance_settings.h"

namespace quenley {

/// The modal windows that the trial-balance windows share. Each answers whether something was stored, after which
/// the caller reads its tables again. A group of -1 is the main trial balance; the groups' window names the group it
/// chose, and the caption says which group the rows go into.
bool EditTrialBalanceVersion(const TTrialBalanceSettings& settings, qint64 reportID, TTrialBalanceReport version,
                             const QString& groupName = {});
bool ImportTrialBalance(const TTrialBalanceSettings& settings, qint64 reportID, TTrialBalanceReport version,
                        const QString& groupName = {});
void EditSubBalances(IAuditDataMethod& engagement, const TTrialBalanceSettings& settings);
/// The adjusting entries of the engagement, to add, edit, post and delete.
void ShowAdjustingEntries(IAuditDataMethod& engagement, const TTrialBalanceSettings& settings);
/// Whether the user may change the engagement's own lists, its chart of accounts, its groups and its statement lines:
/// the methodology editors are there, the engagement lets this user change its copy of the methodology and he has full
/// access at its root, as the server asks.
bool CanEditEngagementLists(IAuditDataMethod& engagement);
/// The engagement's chart of accounts or its groups in their editor; true when the user saved them.
bool EditEngagementList(const TTrialBalanceSettings& settings, TEngagementReferenceList list);
/// The notes of an account in a group, starting from `notes`, in the text editor; true when the user changed and stored
/// them, and then committed, so that the window's next reading shows them.
bool EditAccountNotes(const TTrialBalanceSettings& settings, const Value& account, qint64 reportID, QString notes);

} // namespace quenley
