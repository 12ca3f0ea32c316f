#pragma once

#include <QUrl>

class QIODevice;

namespace quenley {

/// Fetches an address afresh behind a progress window with a Cancel button, which shows `text`.
/// Raises an error when no whole answer arrives, and Abort when the user cancels.
void DownloadToStream(const QUrl& address, QIODevice& target, const QString& text,
                      const QByteArray& userAgent = "Quenley");

} // namespace quenley
