#include "support/app/test_app.h"

#include "app/application.h"

namespace quenley::test {
namespace {

/// What the program registers as it initialises: its modules and parts, its sections of the settings, and the classes
/// of the methodology's items and of the engagement's papers.
struct ProgramRegistrations
{
    TRegistrations registrations;
    TPropertySections sections;
    TStepItemsFactory methodologyClasses;
    TAuditDataItemClasses::TKinds paperClasses;
};

/// The program initialises once in a process, so what it registers is kept from that first time and put in place
/// again for each later program object. What stood before goes back when the object goes, so that a test after it
/// meets none of the program's registrations, as in a process of its own: the help's section of the settings, which
/// reads the running program's help, stayed for the settings of a test that starts no program, and the program's
/// class of checklists for a sample methodology whose test registers none, which then gave each checklist a first
/// question of the checklist's name.
void registerProgram()
{
    static const ProgramRegistrations program = [] {
        InitializeApplication();
        return ProgramRegistrations{Registrations(), registries::PropertySections(), StepItemsFactory(),
                                    TAuditDataItemClasses::Registrations()};
    }();
    RestoreRegistrations(program.registrations);
    registries::PropertySections() = program.sections;
    StepItemsFactory() = program.methodologyClasses;
    TAuditDataItemClasses::Restore(program.paperClasses);
}

} // namespace

TestApp::TestApp(Place place, Start start) : TestServices(place, NotStarted)
{
    registerProgram();
    if (start == AsAdministrator)
        this->start();
}

TestApp::TestApp(const ConnectionOptions& existing) : TestServices(existing)
{
    registerProgram();
}

TMain& TestApp::mainWindow()
{
    TMain* const window = TFormUtils::FindForm<TMain>();
    if (!window)
        throw Error("The program has no main window");
    return *window;
}

bool TestApp::startProgram()
{
    return StartApplication();
}

void TestApp::closeWindows()
{
    // The children first, so that their questions come in the order the test expects them.
    TestServices::closeWindows();
    if (VelServices)
        VelServices->Close();
}

} // namespace quenley::test
