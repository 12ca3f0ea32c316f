#include "app/application.h"
#include "start/paint_reporter.h"

// The program as it is, apart from telling when its main window is up.
int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const quenley::bench::PaintReporter reporter("Main");
    return quenley::RunApplication();
}
