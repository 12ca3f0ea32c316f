#include "support/http/http_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <future>

namespace quenley::test {

namespace {

constexpr int kPollMilliseconds = 20;

/// Gives up when the client has gone or the server is stopping.
void waitUntil(QTcpSocket& client, const std::function<bool()>& isReady)
{
    while (!isReady()) {
        if (client.state() == QTcpSocket::UnconnectedState || QThread::currentThread()->isInterruptionRequested())
            return;
        if (client.bytesToWrite() > 0)
            client.waitForBytesWritten(kPollMilliseconds);
        else
            client.waitForReadyRead(kPollMilliseconds);
    }
}

QByteArray readLine(QTcpSocket& client)
{
    waitUntil(client, [&] { return client.canReadLine(); });
    return client.readLine().trimmed();
}

ServedRequest readRequest(QTcpSocket& client)
{
    const QByteArrayList words = readLine(client).split(' ');
    ServedRequest request{.method = words.value(0), .url = QUrl::fromEncoded(words.value(1))};
    for (QByteArray line; !(line = readLine(client)).isEmpty();) {
        const qsizetype colon = line.indexOf(':');
        request.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    waitUntil(client, [&] { return client.bytesAvailable() >= request.headers.value("content-length").toLongLong(); });
    request.body = client.readAll();
    return request;
}

void writeAnswer(QTcpSocket& client, ServedAnswer answer)
{
    answer.headers.insert("Connection", "close");
    if (!answer.headers.contains("Content-Length"))
        answer.headers.insert("Content-Length", QByteArray::number(answer.body.size()));

    client.write("HTTP/1.1 " + QByteArray::number(answer.status) + (answer.status < 400 ? " OK\r\n" : " Error\r\n"));
    for (const auto [name, value] : answer.headers.asKeyValueRange())
        client.write(name + ": " + value + "\r\n");
    client.write("\r\n" + answer.body);
    waitUntil(client, [&] { return client.bytesToWrite() == 0; });
    client.disconnectFromHost();
}

} // namespace

HttpServer::HttpServer()
{
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    m_thread.reset(QThread::create([this, listening = std::move(listening)]() mutable {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        listening.set_value(server.serverPort());
        while (!QThread::currentThread()->isInterruptionRequested()) {
            if (server.waitForNewConnection(kPollMilliseconds))
                answer(*std::unique_ptr<QTcpSocket>(server.nextPendingConnection()));
        }
    }));
    m_thread->start();
    m_port = port.get();
}

HttpServer::~HttpServer()
{
    m_thread->requestInterruption();
    m_thread->wait();
}

void HttpServer::serve(const QString& path, const ServedAnswer& answer)
{
    serve(path, [answer](const ServedRequest&) { return answer; });
}

void HttpServer::serve(const QString& path, const Handler& handler)
{
    const std::lock_guard lock(m_mutex);
    m_handlers.insert(path, handler);
}

QUrl HttpServer::url(const QString& path) const
{
    return QString("http://127.0.0.1:%1").arg(m_port) + path;
}

QList<ServedRequest> HttpServer::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void HttpServer::answer(QTcpSocket& client)
{
    const ServedRequest request = readRequest(client);
    if (request.method.isEmpty())
        return;

    std::unique_lock lock(m_mutex);
    m_requests << request;
    const Handler handler = m_handlers.value(request.url.path());
    lock.unlock();
    writeAnswer(client, handler ? handler(request) : ServedAnswer{.status = 404});
}

} // namespace quenley::test
