/*
 * Keeps the window's commands in a table by name and remembers which of them no feature supports.
 * The constructor fills the table and TMain adds more through Add; after that the state is changed
 * through Enable, Show and Offer, where Show is the step that checks FUnavailable.
 */
#include "app/main_window/main_commands.h"

#include "core/modules/engagement_manager.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/widgets/messages.h"

#include <QWidget>

namespace quenley {

TMainCommands::TMainCommands(QWidget& window) : FWindow(window)
{
    AddServiceCommands();
    AddDashboardCommands();
    AddHomeCommands();
    AddPlanningCommands();
    AddSettingsCommands();
    AddMessagingCommands();
    AddEngagementCommands();
    AddRiskCommands();
    AddReportCommands();
    AddStatementCommands();
}

Action& TMainCommands::Add(const QString& name, const QString& caption, const QString& icon,
                           const TOperation& operation, ActionOptions options)
{
    if (operation.Available) {
        options.run = operation.Run;
    } else {
        // Clearing the options drops the shortcut and hint along with the handler: acAuditSearch
        // without its module does not claim Ctrl+D.
        options = {};
        FUnavailable << name;
    }
    auto* action = new Action(&FWindow, name, caption, icon, std::move(options));
    action->setVisible(operation.Available);
    FActions[name] = action;
    return *action;
}

Action& TMainCommands::operator[](const QString& name) const
{
    // A lookup does not create a command, so the name has to have gone through Add before.
    Q_ASSERT_X(FActions.contains(name), "TMainCommands", qPrintable(name));
    return *FActions[name];
}

void TMainCommands::Enable(const QStringList& names, bool enabled)
{
    for (const QString& name : names)
        (*this)[name].setEnabled(enabled);
}

void TMainCommands::Show(const QStringList& names, bool visible)
{
    for (const QString& name : names)
        (*this)[name].setVisible(visible && !FUnavailable.contains(name));
}

void TMainCommands::Offer(const QStringList& names, bool offered)
{
    Show(names, offered);
    Enable(names, offered);
}

QStringList TMainCommands::Unavailable() const
{
    QStringList names(FUnavailable.begin(), FUnavailable.end());
    names.sort();
    return names;
}

bool Granted(const QString& permissionCode)
{
    // Nothing is granted before VelServices exists, and the null test has to come first. Any level
    // but aclNone counts.
    return VelServices && VelServices->GetUser().GetACL(permissionCode) != aclNone;
}

IAuditDataMethod* RequireCurrentAudit()
{
    IAuditDataMethod* engagement = AuditApp->Audits().CurrentAudit();
    if (!engagement)
        showWarning(TMainCommands::tr("Select an audit to work on"));
    return engagement;
}

} // namespace quenley
