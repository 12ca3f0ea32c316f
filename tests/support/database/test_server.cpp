/*
 * Runs a Firebird server as a child process out of a temporary root folder that holds its
 * configuration, lock folder and security database. The constructor's order matters: the port is
 * reserved first because the configuration names it, and the server starts last because it needs
 * both. Passwords are derived from the login's name, so the accounts created here and the options
 * handed out agree without a list. The port and the root folder outlast the process, which lets a
 * test stop and start the server in between.
 */
#include "support/database/test_server.h"

#include "platform/data/errors.h"

#include <QDeadlineTimer>
#include <QDir>

#include <arpa/inet.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace quenley::test {
namespace {

constexpr int kPatienceMilliseconds = 60'000;

sockaddr_in loopback(int port)
{
    // Port and address are converted to network byte order here, so callers pass plain numbers.
    // Port 0 makes bind() choose a free one.
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

bool isListening(int port)
{
    // Each probe takes a new socket, as one whose connect failed cannot be reused portably. The
    // reserved socket is bound but does not listen, so it is not mistaken for the server.
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return connected;
}

QString userStatement(const QString& login)
{
    return QString("create user %1 password %2").arg(sqlIdentifier(login), sqlLiteral(TestServer::passwordOf(login)));
}

} // namespace

TestServer::TestServer()
{
    reservePort();
    install();
    start();
}

TestServer::~TestServer()
{
    // The server goes first, so that the port stays reserved until nothing uses it.
    stop();
    close(m_reservation);
}

/// A socket that is bound but never listens keeps the port from parallel tests, also while the server is down.
void TestServer::reservePort()
{
    m_reservation = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int shared = 1;
    // Linux lets two sockets bind one port when both set this option and neither is listening yet.
    // Without it the server could not bind the port held here.
    setsockopt(m_reservation, SOL_SOCKET, SO_REUSEADDR, &shared, sizeof shared);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(m_reservation, generic, length) != 0 || getsockname(m_reservation, generic, &length) != 0)
        throw Error("No free port for the test server.");
    // getsockname() has replaced the 0 in `address` with the port that the kernel chose.
    m_port = ntohs(address.sin_port);
}

void TestServer::install()
{
    for (const char* part : {"plugins", "intl", "firebird.msg", "plugins.conf"})
        QFile::link(QDir(QUENLEY_FIREBIRD_ROOT).filePath(part), m_root.filePath(part));
    QDir(m_root.path()).mkdir("lock");

    const QString security = m_root.filePath("security.fdb");
    QFile configuration(m_root.filePath("firebird.conf"));
    configuration.open(QIODevice::WriteOnly);
    configuration.write(QString("RemoteBindAddress = %1\nRemoteServicePort = %2\nSecurityDatabase = %3\n")
                            .arg(host(), QString::number(m_port), security)
                            .toUtf8());
    configuration.close();

    // In a child, because this process's own engine reads the installed configuration.
    Connection().create({.database = security, .user = "SYSDBA"}, false);
    QProcess isql;
    isql.setProcessEnvironment(environment());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // The path has no host, so isql opens the file with the embedded engine, which asks for no
    // password; SYSDBA has none until this statement has run. With -bail an SQL error ends isql
    // with a non-zero exit code, which the check below relies on.
    isql.start("isql-fb", {"-bail", "-quiet", "-user", "SYSDBA", security});
    isql.write((userStatement("SYSDBA") + "; commit;\n").toUtf8());
    // The end of its input is what makes isql finish; otherwise the wait below would run out.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(kPatienceMilliseconds) || isql.exitCode() != 0)
        throw Error("The test server's security database could not be made: " + isql.readAll());
}

void TestServer::addAlias(const QString& name, const QString& file)
{
    QFile aliases(m_root.filePath("databases.conf"));
    if (!aliases.open(QIODevice::Append) || aliases.write(QString("%1 = %2\n").arg(name, file).toUtf8()) < 0)
        throw Error("The test server's aliases could not be written: " + aliases.errorString());
}

void TestServer::runsAsAdministrator(QProcess& tool)
{
    tool.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ISC_USER", "SYSDBA");
    environment.insert("ISC_PASSWORD", passwordOf("SYSDBA"));
    tool.setProcessEnvironment(environment);
}

QProcessEnvironment TestServer::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FIREBIRD", m_root.path());
    environment.insert("FIREBIRD_LOCK", m_root.filePath("lock"));
    return environment;
}

void TestServer::start()
{
    m_process.setProcessEnvironment(environment());
    // This runs in the child before the server's program is loaded. The kernel then kills the
    // server when the thread that started it ends, even if no destructor runs.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start("/usr/sbin/firebird", {});
    const QDeadlineTimer deadline(kPatienceMilliseconds);
    while (!isListening(m_port)) {
        // Gives up when the process has ended or a minute has passed. The wait of 10 milliseconds
        // also paces the probes.
        if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(10) || deadline.hasExpired())
            throw Error("The test server did not start: " + m_process.readAll());
    }
}

void TestServer::stop()
{
    m_process.kill();
    // The wait lets start() use the same QProcess again, which refuses to start while it is still
    // running.
    m_process.waitForFinished();
}

void TestServer::restart()
{
    stop();
    start();
}

void TestServer::addLogin(const QString& login)
{
    // The statement goes through the server, so it must be running. The login is stored in the
    // security database and therefore survives restart().
    Connection(options(m_root.filePath("security.fdb"))).defaultTransaction().executeVerbatim(userStatement(login));
}

QString TestServer::passwordOf(const QString& login)
{
    return "secret-" + login.toLower();
}

ConnectionOptions TestServer::options(const QString& database, const QString& login) const
{
    return {.database = database, .host = host(), .port = m_port, .user = login, .password = passwordOf(login)};
}

} // namespace quenley::test
