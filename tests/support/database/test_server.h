#pragma once

#include "platform/data/connection.h"

#include <QProcess>
#include <QTemporaryDir>

namespace quenley::test {

/// A private Firebird server on a free loopback port, with a security database of its own.
/// It needs no root, and ends with this object or with the test process.
class TestServer
{
public:
    /// Starts it.
    TestServer();
    ~TestServer();

    void start();
    /// Kills it, as a crash would.
    void stop();
    /// On the same port.
    void restart();

    QString host() const { return "127.0.0.1"; }
    int port() const { return m_port; }

    /// An ordinary login with the password passwordOf(`login`).
    void addLogin(const QString& login);
    /// Gives the database `file` the alias `name`, which the server reads at the next attachment.
    void addAlias(const QString& name, const QString& file);
    /// Also of SYSDBA.
    static QString passwordOf(const QString& login);
    /// Makes `tool`, one of the server's own programs, run as the server's administrator, its output and errors
    /// read as one.
    static void runsAsAdministrator(QProcess& tool);
    ConnectionOptions options(const QString& database, const QString& login = "SYSDBA") const;

private:
    void reservePort();
    void install();
    QProcessEnvironment environment() const;

    QTemporaryDir m_root;
    QProcess m_process;
    int m_reservation = -1;
    int m_port = 0;
};

} // namespace quenley::test
