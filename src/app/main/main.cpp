#include "app/application.h"

#include <QApplication>
#include <QByteArray>

namespace {

/// Writing the sample firm to a file shows no window, so it needs no screen either: it also works over a plain
/// terminal session. A platform the user chose is kept.
void WorkOffScreenWhenOnlyWritingTheSampleFile(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    for (int i = 1; i < argc; ++i) {
        // Switch names ignore case, as the program's parser reads them.
        if (QByteArray(argv[i]).toLower().startsWith("--samplefile=")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    WorkOffScreenWhenOnlyWritingTheSampleFile(argc, argv);
    const QApplication application(argc, argv);
    return quenley::RunApplication();
}
