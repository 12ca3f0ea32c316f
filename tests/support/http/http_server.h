#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>

class QTcpSocket;
class QThread;

namespace quenley::test {

struct ServedRequest
{
    QByteArray method;
    QUrl url;                             ///< The path and the query.
    QMap<QByteArray, QByteArray> headers; ///< By lower-case name.
    QByteArray body;
};

struct ServedAnswer
{
    QByteArray body;
    int status = 200;
    /// A "Content-Length" beyond the body's size makes an answer that breaks off.
    QMap<QByteArray, QByteArray> headers;
};

/// A web server on the loopback address. It runs on threads of its own, so the code under test may block, and answers
/// each connection on its own thread.
/// A path that is not served answers 404.
class HttpServer
{
public:
    /// Called on the connection's thread, and so perhaps for two requests at once.
    using Handler = std::function<ServedAnswer(const ServedRequest&)>;

    HttpServer();
    ~HttpServer();

    void serve(const QString& path, const ServedAnswer& answer);
    void serve(const QString& path, const Handler& handler);

    /// The address of a path that begins with "/".
    QUrl url(const QString& path = "/") const;
    /// What has been asked so far.
    QList<ServedRequest> requests() const;

private:
    void answer(QTcpSocket& client);

    mutable std::mutex m_mutex;
    QMap<QString, Handler> m_handlers;
    QList<ServedRequest> m_requests;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
};

} // namespace quenley::test
