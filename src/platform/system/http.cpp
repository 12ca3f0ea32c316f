#include "platform/system/http.h"

#include "platform/system/files.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace quenley {

namespace {

struct Http
{
    Q_DECLARE_TR_FUNCTIONS(Http)
};

/// What an error message shows of an address: never its query or user name, which may hold a key or a password.
const QUrl::FormattingOptions kShownParts = QUrl::RemoveQuery | QUrl::RemoveUserInfo;

constexpr std::chrono::milliseconds kProgressInterval{200};
/// What Qt reads ahead of us from the connection, so that an answer over its limit is never held whole.
constexpr qint64 kReadAhead = 256 * 1024;

QNetworkRequest networkRequest(const HttpRequest& request)
{
    QNetworkRequest result(request.url);
    result.setTransferTimeout(int(request.timeout.count()));
    for (const auto [name, value] : request.headers.asKeyValueRange())
        result.setRawHeader(name, value);
    return result;
}

HttpResponse headOf(const QNetworkReply& reply)
{
    HttpResponse response{.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                          .reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()};
    for (const auto& [name, value] : reply.rawHeaderPairs())
        response.headers.insert(name.toLower(), value);
    return response;
}

/// The caller's callbacks run between these waits rather than in slots, so that they are free to throw.
void waitForNews(QNetworkReply& reply, bool takeInput)
{
    QEventLoop loop;
    QObject::connect(&reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kProgressInterval, &loop, &QEventLoop::quit);
    if (!reply.isFinished())
        loop.exec(takeInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

/// Qt counts an error status as an error too; those codes follow the ones of the network and the proxy.
void requireWholeAnswer(const QNetworkReply& reply, const HttpResponse& response)
{
    const bool isBroken = reply.error() != QNetworkReply::NoError && reply.error() < QNetworkReply::ContentAccessDenied;
    if (response.status != 0 && !isBroken)
        return;
    // Qt may quote the whole address, whose query can hold a service key: only its path is shown.
    const QString cause =
        reply.error() == QNetworkReply::OperationCanceledError
            ? Http::tr("The server does not answer.")
            : QString(reply.errorString()).replace(reply.url().toString(), reply.url().toDisplayString(kShownParts));
    throw HttpError(Http::tr("The request to %1 failed: %2").arg(reply.url().host(), cause));
}

[[noreturn]] void refuseAsTooLarge(QNetworkReply& reply, qint64 limit)
{
    reply.abort();
    throw HttpError(
        Http::tr("%1 sent an answer of more than %2, larger than any it is asked for. It was not read.")
            .arg(reply.url().host(), QLocale().formattedDataSize(limit, 2, QLocale::DataSizeTraditionalFormat)));
}

} // namespace

const HttpResponse& HttpResponse::requireSuccess() const
{
    if (cancelled())
        throw Abort();
    if (!succeeded())
        throw HttpError(Http::tr("The server answered %1 %2.").arg(status).arg(reason));
    return *this;
}

bool isLoopbackHost(const QUrl& address)
{
    const QString host = address.host();
    return host == "localhost" || QHostAddress(host).isLoopback();
}

HttpResponse sendHttp(const HttpRequest& request)
{
    if (request.url.scheme() != "http" && request.url.scheme() != "https")
        throw HttpError(Http::tr("\"%1\" is not a web address.").arg(request.url.toDisplayString(kShownParts)));

    QNetworkAccessManager network;
    const std::unique_ptr<QNetworkReply> reply(
        request.method == "GET" ? network.get(networkRequest(request))
                                : network.sendCustomRequest(networkRequest(request), request.method, request.body));
    reply->setReadBufferSize(kReadAhead);
    QByteArray body;
    qint64 received = 0;
    do {
        waitForNews(*reply, bool(request.progress));
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool streamed = request.target && headOf(*reply).succeeded();
        if (length.isValid() && length.toLongLong() > request.limit)
            refuseAsTooLarge(*reply, request.limit);
        const QByteArray block = reply->isOpen() ? reply->readAll() : QByteArray();
        received += block.size();
        if (received > request.limit)
            refuseAsTooLarge(*reply, request.limit);
        if (streamed)
            writeAll(*request.target, block);
        else
            body += block;

        if (request.progress && !request.progress(received, length.isValid() ? length.toLongLong() : -1))
            return {};
    } while (!reply->isFinished() || (reply->isOpen() && reply->bytesAvailable() > 0));

    HttpResponse response = headOf(*reply);
    requireWholeAnswer(*reply, response);
    response.body = body;
    return response;
}

} // namespace quenley
