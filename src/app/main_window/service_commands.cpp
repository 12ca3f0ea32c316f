/*
 * Adds the commands for the program's own services, the dashboard and messaging. Where a question,
 * a file name or a right has to come first, a free function above holds those steps; the other
 * commands call VelServices or a module directly. Availability is settled once as a command is
 * added, while the checked, enabled and visible rules are callables that read the current state
 * from the module each time they are evaluated. No copy of that state is kept here.
 */
#include "app/main_window/operations.h"
#include "core/modules/dashboard.h"
#include "core/modules/document_conversion.h"
#include "core/modules/messaging.h"
#include "core/services/app_update.h"
#include "core/services/core_dialogs.h"
#include "core/services/help.h"
#include "core/services/vel_services.h"
#include "platform/widgets/messages.h"
#include "ui/dialogs/gui_form.h"
#include "ui/dialogs/language_form.h"
#include "ui/settings/vel_properties.h"
#include "util/downloads/remote_support.h"
#include "util/templates/mustache_objects.h"

#include <QActionGroup>

namespace quenley {

namespace {

// Makes no HasModule test of its own; the operations that use it are added with that test as their
// availability.
IVelDashboard& Dashboard()
{
    return AuditApp->Get<IVelDashboard>();
}

IVelMessaging& Messaging()
{
    return AuditApp->Get<IVelMessaging>();
}

// Import and export share this request, so both offer the same file types and differ only in the
// title. A free function has no translation context, hence the tr borrowed from TMainCommands.
FileRequest DashboardFile(const QString& title)
{
    return {.title = title,
            .filter = TMainCommands::tr("Dashboard files (*.dashboard)|*.dashboard|All Files (*.*)|*.*"),
            .extension = "dashboard"};
}

void ExportDashboard()
{
    // An empty name means there is nothing to write to, and the dashboard is left alone.
    // ImportDashboard treats an empty name the same way.
    if (const QString file = askSaveFile(DashboardFile(TMainCommands::tr("Export to file"))); !file.isEmpty())
        Dashboard().SaveDashboardToFile(file);
}

void ImportDashboard()
{
    if (const QString file = askOpenFile(DashboardFile(TMainCommands::tr("Import from file"))); !file.isEmpty())
        Dashboard().LoadDashboardFromFile(file);
}

void ResetDashboard()
{
    if (confirm(TMainCommands::tr("Reset the dashboard layout?")))
        Dashboard().ResetDashboard();
}

void NewMessage()
{
    TMustacheObjectList objects;
    Messaging().SendEmails("Default", objects, {});
}

void ShowMailQueue()
{
    // Tested before the count, so a user without the right sees neither the queue nor the message
    // about it being empty. After that a count of 0 gives the message and 1 or more opens the
    // queue.
    if (!Granted("Messaging"))
        return;
    if (Messaging().GetQueueMessageCount() < 1)
        showInformation(TMainCommands::tr("There are no unsent messages."));
    else
        Messaging().ShowMailQueue();
}

} // namespace

void TMainCommands::AddServiceCommands()
{
    // Makes a handler from a parameterless method of IVelCoreDialogs. The member pointer is
    // captured by value because the handler outlives this call, and the dialogs are fetched at
    // each run.
    const auto dialog = [](void (IVelCoreDialogs::*show)()) {
        return Handler([show] { std::invoke(show, VelServices->GetDialogs()); });
    };
    Add("acHelpAbout", tr("About"), "about", {dialog(&IVelCoreDialogs::About)});
    // Context 1 is also the HelpContext that TTemplateMain gives itself.
    Add("acHelpContents", tr("Content"), "help", {[] { VelServices->GetHelp().ShowContext(1); }},
        {.hint = tr("Help contents")});
    Add("acHelpSupport", tr("Remote support"), "remote-support", {StartRemoteSupport});
    Add("acServiceDatabases", tr("Databases"), "database", {dialog(&IVelCoreDialogs::Databases)},
        {.hint = tr("Manage database connections")});
    Add("acServiceOptions", tr("Settings"), "settings", {dialog(&IVelCoreDialogs::Options)},
        {.hint = tr("Application settings")});
    Add("acServiceGUI", tr("User interface"), "theme",
        {[] { TInstance<TVelGUIForm>(VelProperties->GUI).ShowModal(); }});
    Add("acServiceLanguages", tr("Languages"), "language", {ChooseLanguage});
    Add("acServiceCheckUpdate", tr("Check for update"), "update",
        {[] { VelServices->Get<IVelUpdate>().CheckForUpdate(); }});
    Add("acServiceUserDetails", tr("User details"), "user", {dialog(&IVelCoreDialogs::ShowUserDetails)},
        {.hint = tr("User details")});
    Add("acServiceRestartApp", tr("Restart"), "refresh", {[] { VelServices->Restart(); }},
        {.hint = tr("Restart application")});
    Add("acServiceExit", tr("Exit"), "exit", {[] { VelServices->Close(); }}, {.hint = tr("Exit from application")});

    Add("acExportOfflineData", tr("Fetch"), "download", OfModule(&IAuditDataMethodsOfflineData::ExportOfflineData));
    Add("acImportOfflineData", tr("Return"), "upload", OfModule(&IAuditDataMethodsOfflineData::ImportOfflineData));
    // Has an empty handler, so it runs nothing itself; it is available under the same condition as
    // the Fetch and Return commands above.
    Add("acOfflineData", tr("Offline data"), "offline", {{}, HasModule<IAuditDataMethodsOfflineData>()});
    Add("dxiConvertDocuments", tr("Convert documents"), "tools", OfModule(&IDocumentConversion::Show));
}

void TMainCommands::AddDashboardCommands()
{
    const bool available = HasModule<IVelDashboard>();
    // Splits the states with the editable rule below. Hidden dashboard: both are false. Visible
    // and not being customised: only editable holds, so Edit is enabled. Visible and being
    // customised: only this one holds, so Import, Export and Reset appear.
    const Rule customizing = [] { return Dashboard().Visible() && Dashboard().IsCustomizing(); };
    // The check mark reads Visible() instead of a flag of its own, so it also follows a dashboard
    // shown or hidden by other means.
    Add("acDashboardView", tr("Dashboard"), "dashboard",
        {[] { Dashboard().SetVisible(!Dashboard().Visible()); }, available},
        {.checked = [] { return Dashboard().Visible(); }});
    const Rule editable = [] { return Dashboard().Visible() && !Dashboard().IsCustomizing(); };
    Add("acDashboardEdit", tr("Edit"), "edit", OfModule(&IVelDashboard::Edit),
        {.hint = tr("Edit dashboard"), .enabled = editable});
    Add("acDashboardLoadFromFile", tr("Import"), "import", {ImportDashboard, available},
        {.hint = tr("Import from file"), .visible = customizing});
    Add("acDashboardSaveToFile", tr("Export"), "export", {ExportDashboard, available},
        {.hint = tr("Export to file"), .visible = customizing});
    Add("acDashboardReset", tr("Reset"), "reset", {ResetDashboard, available}, {.visible = customizing});
    // A second entry to the same Edit call under another caption; sharing the editable rule keeps
    // both enabled or disabled together.
    Add("acServiceDashboardEdit", tr("Dashboard settings"), "dashboard", OfModule(&IVelDashboard::Edit),
        {.enabled = editable});
}

void TMainCommands::AddMessagingCommands()
{
    const bool available = HasModule<IVelMessaging>();
    Add("acMessagingNewMessage", tr("New message"), "mail", {NewMessage, available});
    Add("acMessagingShowQueue", tr("Message queue"), "mail-queue", {ShowMailQueue, available});
    // The returned references are kept because the group and the combined command below need both
    // actions. The two checked rules are opposites of the same OfflineMode(), so they never both
    // hold.
    Action& online =
        Add("acMessagingSwitchToOnline", tr("Messaging: Online"), "online",
            OfModule(&IVelMessaging::SetOfflineMode, false), {.checked = [] { return !Messaging().OfflineMode(); }});
    Action& offline =
        Add("acMessagingSwitchToOffline", tr("Messaging: Offline"), "offline",
            OfModule(&IVelMessaging::SetOfflineMode, true), {.checked = [] { return Messaging().OfflineMode(); }});
    // The window is the parent and deletes the group. A QActionGroup is exclusive by default, so
    // checking one mode unchecks the other.
    auto* modes = new QActionGroup(&FWindow);
    modes->addAction(&online);
    modes->addAction(&offline);

    // Starts with the online caption and icon and changes when the offline action is toggled.
    Action& mode = Add("acMessagingSwitchConnectedMode", online.text(), "online", {{}, available});
    // Watching the offline action alone is enough, since the group unchecks it when online is
    // checked: toggled(true) shows offline, toggled(false) online. The signal is toggled rather
    // than triggered so that a change of state made by code counts too. As the context object,
    // mode ends the connection when it is destroyed.
    QObject::connect(&offline, &QAction::toggled, &mode, [&mode, &online, &offline](bool isOffline) {
        const Action& current = isOffline ? offline : online;
        mode.setText(current.text());
        mode.setIcon(current.icon());
    });
}

} // namespace quenley
