#include "app/application.h"

#include "app/main_window/main_form.h"
#include "app/modules.h"
#include "app/sample/sample_file.h"
#include "app/startup/client_actions.h"
#include "app/startup/framework.h"
#include "core/errors/exception_handler.h"
#include "core/services/process_state.h"
#include "core/services/vel.h"
#include "platform/system/process.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "ui/resources/vel_resources.h"
#include "ui/templates/base/form_utils.h"
#include "util/procs/command_line.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QThread>

#include <cstdio>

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

/// --samplefile=FILE only writes the sample firm into a new database file. Returns false when the program is to stop
/// there, with `exitCode`.
bool WriteSampleFileIfAsked(int& exitCode)
{
    const TSwitches switches = ParseCommandLine();
    if (!switches.contains("samplefile"))
        return true;
    exitCode = EXIT_FAILURE;
    try {
        WriteSampleFile(switches.value("samplefile"));
        exitCode = EXIT_SUCCESS;
    } catch (const Abort&) {
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s\n", qPrintable(errorText()));
    }
    return false;
}

/// --sample logs on to a fresh copy of the sample firm as its administrator; with --logon, through the logon dialog,
/// which offers the copy first, so that one of the staff can log on. A restart keeps the copy: it finds it named by
/// --embdb, or in the list of databases.
bool OpenSampleCopyIfAsked()
{
    const TSwitches switches = ParseCommandLine();
    if (!switches.contains("sample") || switches.contains("embdb"))
        return true;
    return guard([&] {
        const QString copy = WriteSampleCopy();
        if (!switches.contains("logon")) {
            ProgramArguments() << "--embdb=" + copy;
            return;
        }
        TFramework::OfferAtLogon(QCoreApplication::translate("Application", "Sample firm"), copy);
        QStringList& arguments = ProgramArguments();
        arguments.erase(std::remove_if(std::next(arguments.begin()), arguments.end(),
                                       [](const QString& argument) {
                                           return ParseCommandLine({QString(), argument}).contains("sample");
                                       }),
                        arguments.end());
    });
}

/// Starts the program again with the command line it was started with. A failure is said: the user would otherwise
/// wait for a program that does not come.
void StartAgain(const QString& program)
{
    if (!startDetached({program, ProgramArguments().mid(1)}))
        showError(QCoreApplication::translate("Application", "The program could not be started again. Please start "
                                                             "it yourself.\n\n%1")
                      .arg(QDir::toNativeSeparators(program)));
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
    if (!OpenSampleCopyIfAsked() || !TFramework::StartVel() || !TFramework::StartAudit())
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
    if (!guard(InitializeApplication))
        return EXIT_FAILURE;
    if (int exitCode = EXIT_SUCCESS; !WriteSampleFileIfAsked(exitCode))
        return exitCode;
    if (!guard(RunUntilMainWindowCloses))
        return EXIT_FAILURE;

    if (RestartRequested)
        StartAgain(QApplication::applicationFilePath());
    QThread::msleep(kPauseBeforeExitMs);
    return EXIT_SUCCESS;
}

} // namespace quenley
