#include "app/application.h"

#include "app/main_window/main_form.h"
#include "app/modules.h"
#include "app/startup/client_actions.h"
#include "app/startup/framework.h"
#include "core/errors/exception_handler.h"
#include "core/services/process_state.h"
#include "core/services/vel.h"
#include "platform/system/process.h"
#include "platform/widgets/guard.h"
#include "ui/resources/vel_resources.h"
#include "ui/templates/base/form_utils.h"
#include "util/procs/command_line.h"

#include <QApplication>
#include <QScopeGuard>
#include <QThread>

namespace quenley {
namespace {

/// Lets the programs that we have just started get going before their parent is gone.
constexpr int kPauseBeforeExitMs = 300;

void RunUntilMainWindowCloses()
{
    const auto stop = qScopeGuard(StopApplication);
    if (!StartApplication())
        return;
    TVelDMResources::LoadDictionaries();
    QObject::connect(VelMainForm, &QObject::destroyed, qApp, [] { QApplication::exit(); });
    QApplication::exec();
}

} // namespace

void InitializeApplication()
{
    static bool initialized = false;
    if (std::exchange(initialized, true))
        return;
    TFramework::Initialize();
    RegisterModules();
    AddPlanningClientActions();
}

bool StartApplication()
{
    RestartRequested = false;
    if (!TFramework::StartVel() || !TFramework::StartAudit())
        return false;

    TMain& mainWindow = TFormUtils::CreateForm<TMain>();
    // On an offline copy the window may have imported engagements, after which it asks for a restart.
    if (RestartRequested)
        return false;
    mainWindow.ShowIt();
    return TVel::DoInitilized();
}

void StopApplication()
{
    TFramework::StopAudit();
    TFramework::StopVel();
}

int RunApplication()
{
    GlobalExceptionHandler().Install();
    if (!guard(InitializeApplication) || !guard(RunUntilMainWindowCloses))
        return EXIT_FAILURE;

    if (RestartRequested)
        startDetached({QApplication::applicationFilePath(), ProgramArguments().mid(1)});
    QThread::msleep(kPauseBeforeExitMs);
    return EXIT_SUCCESS;
}

} // namespace quenley
