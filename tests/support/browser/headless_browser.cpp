/*
 * Runs a chromedriver process on a local port and talks to it in JSON over HTTP. The constructor
 * starts the driver, waits until it reports ready and opens one session, whose id is part of the
 * path of each later page command. All requests pass through command(), which turns a failed reply
 * into an Error, so callers handle only the unwrapped value. The destructor ends the session
 * before it kills the driver.
 */
#include "support/browser/headless_browser.h"

#include "platform/system/error.h"
#include "platform/system/http.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QThread>

#include <unistd.h>

namespace quenley::test {
namespace {

// Listening on port 0 lets the system pick an unused port. The socket closes on return, which
// leaves the number for chromedriver to bind.
int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

HeadlessBrowser::HeadlessBrowser(const QStringList& switches) : m_port(freePort())
{
    m_driver.setProcessChannelMode(QProcess::MergedChannels);
    m_driver.start("chromedriver", {QString("--port=%1").arg(m_port)});
    if (!m_driver.waitForStarted(10000))
        throw Error("chromedriver does not start: " + m_driver.errorString());
    // Until the driver listens, command() throws. Attempts 0 to 100 swallow that, with 100 ms
    // between them, so a driver that cannot be reached gets about ten seconds before the error is
    // passed on.
    for (int attempt = 0;; ++attempt) {
        try {
            if (command("GET", "/status").toObject()["ready"].toBool())
                break;
        } catch (const Error&) {
            if (attempt > 100)
                throw;
        }
        QThread::msleep(100);
    }
    QJsonArray args{
        "--headless=new", "--disable-gpu",        "--disable-dev-shm-usage",         "--window-size=1366,768",
        "--no-first-run", "--disable-extensions", "--disable-background-networking", "--disable-component-update",
        "--disable-sync"};
    // Chromium refuses to start as root with its sandbox on; nobody else needs it off.
    if (::geteuid() == 0)
        args.append("--no-sandbox");
    for (const QString& option : switches)
        args.append(option);
    const QJsonObject options{{"args", args}};
    const QJsonObject capabilities{{"browserName", "chrome"},
                                   {"goog:chromeOptions", options},
                                   {"goog:loggingPrefs", QJsonObject{{"browser", "ALL"}}}};
    const QJsonValue session =
        command("POST", "/session", QJsonObject{{"capabilities", QJsonObject{{"alwaysMatch", capabilities}}}});
    m_session = session.toObject()["sessionId"].toString();
    if (m_session.isEmpty())
        throw Error("chromedriver gives no session: " + QJsonDocument(session.toObject()).toJson());
}

HeadlessBrowser::~HeadlessBrowser()
{
    // An exception must not leave a destructor, as that would end the whole test process.
    try {
        if (!m_session.isEmpty())
            command("DELETE", "/session/" + m_session);
    } catch (const Error&) {
        // The driver goes with its browser below.
    }
    m_driver.kill();
    m_driver.waitForFinished(5000);
}

// Sends one request and returns the "value" member of the reply: {"value":{"ready":true}} comes
// back as {"ready":true}. On failure the raw body goes into the error, since it holds the driver's
// own explanation.
QJsonValue HeadlessBrowser::command(const QByteArray& method, const QString& path, const QJsonValue& body)
{
    HttpRequest request{.url = QUrl(QString("http://127.0.0.1:%1%2").arg(m_port).arg(path)), .method = method};
    if (method == "POST") {
        request.headers["Content-Type"] = "application/json";
        // WebDriver expects a JSON object with every POST, so a missing body is sent as an empty
        // one.
        request.body = body.isObject() ? QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact) : "{}";
    }
    request.timeout = std::chrono::seconds(60);
    const HttpResponse response = sendHttp(request);
    const QJsonValue value = QJsonDocument::fromJson(response.body).object()["value"];
    if (!response.succeeded())
        throw Error(QString("WebDriver %1 %2: %3").arg(QString(method), path, QString::fromUtf8(response.body)));
    return value;
}

void HeadlessBrowser::open(const QUrl& url)
{
    command("POST", "/session/" + m_session + "/url", QJsonObject{{"url", url.toString()}});
}

QJsonValue HeadlessBrowser::run(const QString& script, const QJsonArray& arguments)
{
    // The script sees the values as `arguments[0]` and so on, and needs a `return` to hand
    // anything back.
    return command("POST", "/session/" + m_session + "/execute/sync",
                   QJsonObject{{"script", script}, {"args", arguments}});
}

QStringList HeadlessBrowser::errors()
{
    QStringList found;
    const QJsonArray entries =
        command("POST", "/session/" + m_session + "/se/log", QJsonObject{{"type", "browser"}}).toArray();
    // The session asks for browser messages of all levels, so the lesser ones are dropped here.
    for (const QJsonValue& entry : entries)
        if (entry.toObject()["level"].toString() == "SEVERE")
            found << entry.toObject()["message"].toString();
    return found;
}

void HeadlessBrowser::screenshot(const QString& name)
{
    // Two levels above the executable: from /b/tests/app the pictures go to /b/screenshots.
    const QDir folder(QApplication::applicationDirPath() + "/../../screenshots");
    folder.mkpath(".");
    // WebDriver delivers the PNG as Base64 text.
    const QByteArray png =
        QByteArray::fromBase64(command("GET", "/session/" + m_session + "/screenshot").toString().toLatin1());
    QFile file(folder.filePath(name + ".png"));
    // A short write counts as a failure too, so a truncated picture does not pass unnoticed.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
        throw Error("The picture " + file.fileName() + " cannot be written");
}

} // namespace quenley::test
