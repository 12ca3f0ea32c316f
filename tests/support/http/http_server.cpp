/*
 * Listens on a free loopback port and answers each connection with the handler registered for its
 * path. One thread accepts connections and starts another for each, which reads a single request,
 * records it, runs the handler and closes. Handlers and recorded requests are shared between those
 * threads and the test under one mutex. Stopping works by interruption requests, which the waits
 * notice because they are cut into short polls.
 */
#include "support/http/http_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <future>
#include <utility>
#include <vector>

namespace quenley::test {

namespace {

constexpr int kPollMilliseconds = 20;

/// Gives up when the client has gone or the server is stopping.
void waitUntil(QTcpSocket& client, const std::function<bool()>& isReady)
{
    while (!isReady()) {
        if (client.state() == QTcpSocket::UnconnectedState || QThread::currentThread()->isInterruptionRequested())
            return;
        // These threads run no event loop, so a socket moves its data only inside such wait calls,
        // and unsent bytes have to be pushed out here.
        if (client.bytesToWrite() > 0)
            client.waitForBytesWritten(kPollMilliseconds);
        else
            client.waitForReadyRead(kPollMilliseconds);
    }
}

QByteArray readLine(QTcpSocket& client)
{
    // The wait may also end because the client left; with nothing received the line is then empty,
    // which ends the header loop in readRequest() too.
    waitUntil(client, [&] { return client.canReadLine(); });
    return client.readLine().trimmed();
}

ServedRequest readRequest(QTcpSocket& client)
{
    // "GET /a?b=1 HTTP/1.1" gives the method "GET" and a URL with the path "/a"; value() yields an
    // empty word where one is lacking.
    const QByteArrayList words = readLine(client).split(' ');
    ServedRequest request{.method = words.value(0), .url = QUrl::fromEncoded(words.value(1))};
    for (QByteArray line; !(line = readLine(client)).isEmpty();) {
        const qsizetype colon = line.indexOf(':');
        request.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    // Without the header the length converts to 0, so a request with no body does not wait.
    waitUntil(client, [&] { return client.bytesAvailable() >= request.headers.value("content-length").toLongLong(); });
    request.body = client.readAll();
    return request;
}

void writeAnswer(QTcpSocket& client, ServedAnswer answer)
{
    answer.headers.insert("Connection", "close");
    // A length set by the handler stands, even if it differs from the body's size.
    if (!answer.headers.contains("Content-Length"))
        answer.headers.insert("Content-Length", QByteArray::number(answer.body.size()));

    client.write("HTTP/1.1 " + QByteArray::number(answer.status) + (answer.status < 400 ? " OK\r\n" : " Error\r\n"));
    for (const auto [name, value] : answer.headers.asKeyValueRange())
        client.write(name + ": " + value + "\r\n");
    client.write("\r\n" + answer.body);
    // The socket dies when the connection's thread returns, so the bytes must have left first.
    waitUntil(client, [&] { return client.bytesToWrite() == 0; });
    client.disconnectFromHost();
}

/// Hands each connection over as it comes, so that it can be answered on a thread of its own: a client that opens a
/// connection and sends nothing, or a handler that takes its time, holds up no other request.
class ConnectionServer : public QTcpServer
{
public:
    QList<qintptr> take() { return std::exchange(m_accepted, {}); }

protected:
    // Keeps only the descriptor, since a QTcpSocket has to be created on the thread that uses it.
    // This runs inside waitForNewConnection(), on the same thread as take(), so the list needs no
    // lock.
    void incomingConnection(qintptr descriptor) override { m_accepted << descriptor; }

private:
    QList<qintptr> m_accepted;
};

} // namespace

HttpServer::HttpServer()
{
    std::promise<quint16> listening;
    // The constructor blocks on this until the server listens, so url() has its port and clients
    // can connect as soon as the object exists.
    std::future<quint16> port = listening.get_future();
    m_thread.reset(QThread::create([this, listening = std::move(listening)]() mutable {
        ConnectionServer server;
        server.listen(QHostAddress::LocalHost);
        listening.set_value(server.serverPort());
        std::vector<std::unique_ptr<QThread>> connections;
        while (!QThread::currentThread()->isInterruptionRequested()) {
            server.waitForNewConnection(kPollMilliseconds);
            for (const qintptr descriptor : server.take()) {
                connections.emplace_back(QThread::create([this, descriptor] {
                    QTcpSocket client;
                    if (client.setSocketDescriptor(descriptor))
                        answer(client);
                }));
                connections.back()->start();
            }
            // Only finished threads are dropped, as a QThread must not be destroyed while it runs.
            std::erase_if(connections, [](const std::unique_ptr<QThread>& thread) { return thread->isFinished(); });
        }
        // A handler that is still running is waited for, because it may use this object.
        for (const auto& thread : connections) {
            thread->requestInterruption();
            thread->wait();
        }
    }));
    m_thread->start();
    m_port = port.get();
}

HttpServer::~HttpServer()
{
    // Joins the server thread, and through it every connection's, before the members they use are
    // destroyed.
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
    // A client that connected and left without a word is not recorded as a request.
    if (request.method.isEmpty())
        return;

    std::unique_lock lock(m_mutex);
    m_requests << request;
    const Handler handler = m_handlers.value(request.url.path());
    // The handler is a copy and runs unlocked, so handlers can overlap and may themselves call
    // serve() or requests().
    lock.unlock();
    writeAnswer(client, handler ? handler(request) : ServedAnswer{.status = 404});
}

} // namespace quenley::test
