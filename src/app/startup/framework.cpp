/*
 * Starts and stops the framework in stages: process-wide set-up, then the data module, services
 * and logon, then the audit application. `StartAudit` uses objects that `StartVel` creates, so it
 * has to follow it, and `StopAudit` belongs before `StopVel` for the same reason. Both starts run
 * inside `Attempt`, which turns exceptions into a false result.
 */
#include "app/startup/framework.h"

#include "core/database/logon.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/audit_app.h"
#include "core/services/database_services.h"
#include "core/services/help.h"
#include "core/services/process_state.h"
#include "core/services/vel.h"
#include "platform/system/folders.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"
#include "ui/dialogs/core_dialogs.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"
#include "util/databases/backup/backup_tool.h"
#include "util/grid/grid_center.h"
#include "util/languages/interface_language.h"

#include <QApplication>

namespace quenley {
namespace {

// Shared by the list used at the start and the temporary one in `OfferAtLogon`, so that both work
// with the same configuration name.
void Configure(TDatabaseList& list)
{
    list.OfflineSupport = true;
    list.AppName = "Quenley";
    list.AppConfigName = GetConfigName();
}

void LoadDatabaseList()
{
    TDatabaseList& list = DatabaseList.Create("Default");
    Configure(list);
    try {
        list.Load();
        // Reached only when the list was read in full, because an error in `Load` jumps past it.
        RemoveRestoresLeftBehind(list);
    } catch (const Error& error) {
        // The user can still log on to the entries that were read, or configure others. The file is left as it is.
        showWarning(TFramework::tr("The list of databases cannot be read, and its databases are not offered. The file "
                                   "is left as it is.\n%1")
                        .arg(error.message()));
    }
}

} // namespace

void TFramework::Initialize()
{
    static bool initialized = false;
    // The flag is set before the work is done, so a call made during the set-up returns at once
    // too.
    if (std::exchange(initialized, true))
        return;

    QApplication::setOrganizationName("Morvell");
    QApplication::setApplicationName("Quenley");
    QApplication::setWindowIcon(QIcon(resourcePath("quenley.svg")));
    // Closing the last window, such as a logon dialog before the main window exists, must not end
    // the event loop; the program has to quit explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    StartInterfaceLanguage();
    Theme::instance().install();
    GridCenter();

    TServerMessages::RegisterCoreExceptions();
    RegisterDatabaseServices();
    RegisterService<IVelCoreDialogs, TVelCoreDialogs>();
}

bool TFramework::StartVel()
{
    return Attempt(tr("Error creating objects."), [] {
        TVelDM& dataModule = VelDM.Create();
        // The data module comes first, because the services are built on its connection and the
        // settings on its storage.
        VelServices.Create<TVel>(dataModule.cnVel);
        VelProperties.Create(dataModule.AppStorage);
        // F1 answers from the first window on: the logon, the list of databases and their tools have help pages too.
        // A help that cannot be made stops nothing here: the start says why after the logon, as it did.
        if (HasService<IVelHelp>()) {
            try {
                VelServices->GetHelp();
            } catch (const std::exception&) {
            }
        }
        LoadDatabaseList();
        // A false result here passes through `Attempt` without an error message, since nothing was
        // thrown.
        if (!VelServices->ConnectDB())
            return false;
        GridCenter().SetAppStorage(&dataModule.AppStorage);
        return true;
    });
}

bool TFramework::StartAudit()
{
    return Attempt(tr("Error initialising application."), [] {
        if (HasService<IVelHelp>())
            VelServices->GetHelp().DefaultContext = VelServices->GetHelp().TOC;
        AuditApp.Create();
        VelProperties->LoadProperties();
        return true;
    });
}

bool TFramework::Attempt(const QString& failure, const std::function<bool()>& step)
{
    try {
        // `Abort` ends a step silently, while other standard exceptions are shown under the
        // `failure` caption. Anything not derived from either passes through to the caller.
        return step();
    } catch (const Abort&) {
        return false;
    } catch (const std::exception&) {
        showError(failure + '\n' + errorText());
        return false;
    }
}

void TFramework::OfferAtLogon(const QString& name, const QString& fileName)
{
    // This is a list of its own, separate from the global `DatabaseList`, so the entry has to be
    // saved to reach the start that follows.
    TDatabaseList list("Default");
    Configure(list);
    try {
        list.Load();
    } catch (const Error&) {
        // Said at the start; a file that cannot be read is never written.
    }
    list.SetDefaultDatabase(&list.LocalEntryFor(name, fileName));
    list.Save();
}

void TFramework::StopAudit()
{
    // Forms go first, while the modules that they may use still exist.
    TFormUtils::DestroyForms();
    if (AuditApp)
        AuditApp->ReleaseModules();
    AuditApp.Reset();
}

void TFramework::StopVel()
{
    // The grid centre holds a pointer into the data module, so it is cleared before that module is
    // destroyed.
    GridCenter().SetAppStorage(nullptr);
    if (VelProperties)
        guard([] { VelProperties->SaveProperties(); });
    if (VelServices)
        VelServices->ReleaseServices();
    // The objects go in the reverse order of their creation in `StartVel`, with the data module
    // last because the services and settings were built on its members.
    DatabaseList.Reset();
    VelProperties.Reset();
    VelServices.Reset();
    VelDM.Reset();
    // These globals outlive the objects above, so they are reset by hand to keep a later start
    // from seeing the previous database's state.
    DatabaseVersion.clear();
    OfflineDatabase = false;
}

} // namespace quenley
