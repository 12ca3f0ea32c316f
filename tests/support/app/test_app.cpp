#include "support/app/test_app.h"

#include "app/application.h"

namespace quenley::test {

TestApp::TestApp(Place place, Start start) : TestServices(place, NotStarted)
{
    InitializeApplication();
    keepRegistrations();
    if (start == AsAdministrator)
        this->start();
}

TestApp::TestApp(const ConnectionOptions& existing) : TestServices(existing)
{
    InitializeApplication();
    keepRegistrations();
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
