#pragma once

#include "core/modules/engagement.h"
#include "platform/data/field.h"

#include <QCoreApplication>

namespace quenley {

/// The three stored versions of a trial balance.
enum TTrialBalanceReport { tbrInitial, tbrControl, tbrPrevious };

/// What the trial-balance windows need to know of their engagement, read when they open. The server decides every
/// write again; these only spare the user commands that it would refuse.
struct TTrialBalanceSettings
{
    qint64 AuditID = -1;
    bool OneColumn = false;   ///< kept in one column: only the closing balance
    bool UsesControl = false; ///< keeps the client's control version
    bool Completed = false;
    int AccessLevel = 1; ///< the member's level at the root: 2 read, 3 full, 4 controller
    /// May create and delete accounts of the engagement's chart in an import: the leader, the manager, the partner
    /// and those who may edit the engagement's approach, as the server judges it.
    bool MayChangeAccounts = false;

    bool CanChange() const { return !Completed && AccessLevel >= 3; }
};

TTrialBalanceSettings ReadTrialBalanceSettings(IAuditDataMethod& engagement);
/// The settings that a window read as it opened, with its engagement's completion as it stands now: a colleague who
/// completes the engagement, or unlocks it, meanwhile changes what the open window may offer.
TTrialBalanceSettings SettingsNow(TTrialBalanceSettings settings, IAuditDataMethod& engagement);
/// Has the engagement file read the settings once for all its papers.
void RegisterTrialBalanceSettingsReading();

/// The caption of a version, as the menus and titles show it.
QString VersionCaption(TTrialBalanceReport version);
/// The title of a window on one version: "Import trial balance - Initial", followed by " - " and the group's name for a
/// group of the groups' window, so that the user sees where the rows go.
QString VersionWindowCaption(const QString& title, TTrialBalanceReport version, const QString& groupName);

/// The six amounts' fields, labelled with their bands ("Opening balance|Debit" ...), in currency format.
std::vector<Field> AmountFields(const QString& prefix = {});
inline const QStringList kAmountColumns{"NS_DT", "NS_KT", "OB_DT", "OB_KT", "KS_DT", "KS_KT"};

/// How an account moved from its opening to its closing balance, side by side and net: the differences and the
/// percentages of change, calculated from the six amounts.
std::vector<Field> MovementFields();

/// The percentage by which `closing` differs from `opening`: 0 when both are 0, null when only `opening` is 0.
Value Variance(const Value& opening, const Value& closing);

} // namespace quenley
