#pragma once

#include "platform/system/error.h"

#include <QByteArray>
#include <QMap>
#include <QUrl>

#include <chrono>
#include <functional>

class QIODevice;

namespace quenley {

struct HttpRequest
{
    QUrl url; ///< http or https.
    QByteArray method = "GET";
    QMap<QByteArray, QByteArray> headers{};
    QByteArray body{};
    /// When set, the body of a successful answer is streamed here and is left out of the response.
    QIODevice* target = nullptr;
    /// Called as data arrives and a few times a second while none does; `total` is -1 while unknown. Return false to
    /// cancel. Windows take input during a request only when this is set, so that a Cancel button works.
    std::function<bool(qint64 received, qint64 total)> progress{};
    /// The longest silence that is put up with.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    /// The largest answer that is taken, in bytes: one that says it is larger is refused before its body is read, and
    /// one that turns out larger as it arrives is broken off there. A body streamed to `target` is limited alike.
    qint64 limit = 16 * 1024 * 1024;
};

struct HttpResponse
{
    int status = 0; ///< 0 when the request was cancelled.
    QString reason;
    QMap<QByteArray, QByteArray> headers; ///< By lower-case name.
    QByteArray body;

    bool succeeded() const { return status >= 200 && status < 300; }
    bool cancelled() const { return status == 0; }
    /// Throws Abort when the request was cancelled, and an HttpError with the status when it did not succeed.
    const HttpResponse& requireSuccess() const;
};

class HttpError : public Error
{
public:
    using Error::Error;
};

/// Sends a request through the system's proxy and waits for the answer, whatever its status. Redirections are followed,
/// except from https to http, and certificates are checked. Throws an HttpError when no whole answer arrives, and when
/// the answer is larger than the request's limit.
HttpResponse sendHttp(const HttpRequest& request);

/// Whether the address's host is this computer: "localhost" or a loopback address such as 127.0.0.1 or ::1. A name that
/// only begins as such an address does, such as 127.reports.example, is not: it may stand for any computer.
bool isLoopbackHost(const QUrl& address);

} // namespace quenley
