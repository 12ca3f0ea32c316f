#include "util/downloads/remote_support.h"

#include "platform/system/http.h"
#include "platform/widgets/messages.h"
#include "util/downloads/publisher.h"
#include "util/procs/file_procs.h"

#include <QDir>

namespace quenley {

namespace {

void DownloadTool(const QString& fileName)
{
    try {
        TPublisher::Download("/TeamViewer/Quenley_TeamViewerQS.exe", fileName, "MorvellApplication");
    } catch (const HttpError& error) {
        showWarning(error.message());
    } catch (const Abort&) {
        // The caller finds no tool and says so.
    }
}

} // namespace

void StartRemoteSupport()
{
    TPublisher::PublicKey(); // Without it a download would be in vain.
    const QString tool = QDir(UserLocalAppDataFolder("TeamViewer", true)).filePath("TeamViewerQS.exe");
    if (!QFile::exists(tool)) {
        if (!confirm(TPublisher::tr("Download and run remote support software?")))
            return;
        DownloadTool(tool);
    }
    if (TPublisher::KeepIfSigned(tool) && TPublisher::Start(tool))
        return;
    QFile::remove(tool);
    showError(TPublisher::tr("Remote support could not be started."));
}

} // namespace quenley
