#pragma once

#include <QUrl>

#include <limits>

class QIODevice;

namespace quenley {

/// Fetches an address afresh behind a progress window with a Cancel button, which shows `text`.
/// Raises an error when no whole answer arrives, when it is larger than `limit` bytes, and Abort when the user
/// cancels.
void DownloadToStream(const QUrl& address, QIODevice& target, const QString& text, qint64 limit,
                      const QByteArray& userAgent = "Quenley");

/// The limit of a download that grows with what it is, such as an installer: the user sees its progress and may
/// cancel it.
constexpr qint64 kNoDownloadLimit = std::numeric_limits<qint64>::max();

} // namespace quenley
