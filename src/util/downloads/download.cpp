#include "util/downloads/download.h"

#include "platform/system/http.h"
#include "util/progress/progress_dialog.h"

#include <QCoreApplication>

namespace quenley {

namespace {

constexpr int kProgressSteps = 1000;

} // namespace

void DownloadToStream(const QUrl& address, QIODevice& target, const QString& text, qint64 limit,
                      const QByteArray& userAgent)
{
    TryProgressDialog dialog;
    dialog.SetText(text);
    dialog.SetMax(kProgressSteps);
    dialog.Show();

    const auto progress = [&dialog](qint64 received, qint64 total) {
        if (!dialog.Cancelled())
            dialog.SetPosition(total > 0 ? static_cast<int>(received * kProgressSteps / total) : 0);
        return !dialog.Cancelled();
    };
    sendHttp({.url = address,
              .headers = {{"User-Agent", userAgent}, {"Cache-Control", "no-cache"}},
              .target = &target,
              .progress = progress,
              .limit = limit})
        .requireSuccess();
}

} // namespace quenley
