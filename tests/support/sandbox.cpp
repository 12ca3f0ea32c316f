/*
 * Cuts the test process off from the developer's environment. The constructor makes a temporary
 * root and points the environment's folders into it, and the static functions then work on that
 * root or on a mail port held for the whole process. The sandbox has to come first, because the
 * settings for the mail port go below the HOME it has set.
 */
#include "support/sandbox.h"

#include <QDir>
#include <QHostAddress>
#include <QSettings>
#include <QTcpSocket>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace quenley::test {
namespace {

// Points into the living Sandbox, which owns the folder; it is null until one is made.
QTemporaryDir* processFolder = nullptr;
// Held until the process ends, since the port is kept only as long as the socket is.
std::unique_ptr<QTcpSocket> closedMailPort;

} // namespace

Sandbox::Sandbox() : m_root(QDir::temp().filePath("quenley-test-XXXXXX"))
{
    processFolder = &m_root;
    const std::pair<const char*, const char*> folders[] = {{"HOME", "home"},
                                                           {"TMPDIR", "tmp"},
                                                           {"XDG_RUNTIME_DIR", "run"},
                                                           {"FIREBIRD_LOCK", "lock"},
                                                           {"XDG_CONFIG_DIRS", "all-users"}};
    for (const auto& [variable, name] : folders) {
        // Only the owner gets access, as the XDG specification demands of the runtime folder.
        QDir(m_root.path()).mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, m_root.filePath(name).toLocal8Bit());
    }
    // Without the XDG variables, the standard folders fall back to places below the new HOME. The
    // ISC variables would otherwise supply Firebird with the developer's user name and password.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "LANGUAGE",
                                 "ISC_USER", "ISC_PASSWORD"})
        qunsetenv(variable);
    qputenv("LC_ALL", "C.UTF-8");
    // The sample firm that the program's switches write keeps the dates that the tests check, whatever today is.
    qputenv("QUENLEY_SAMPLE_YEAR", "2026");
    const QString offScreen = "offscreen:configfile=" + sourcePath("tests/support/screen.json");
    // QUENLEY_TEST_PLATFORM, when set, takes the place of the off-screen platform, for instance to
    // watch the windows of a test.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QUENLEY_TEST_PLATFORM", offScreen).toLocal8Bit());
}

QString Sandbox::keep()
{
    if (!processFolder)
        return {};
    processFolder->setAutoRemove(false);
    return processFolder->path();
}

void Sandbox::closeSampleMail()
{
    closedMailPort = std::make_unique<QTcpSocket>();
    // Port 0 lets the system choose a free port, so test processes that run side by side do not
    // compete for one.
    if (!closedMailPort->bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress)) {
        std::fprintf(stderr, "No port could be held for the sample's mail: %s\n",
                     qPrintable(closedMailPort->errorString()));
        std::exit(EXIT_FAILURE);
    }
    closeSampleMailIn(QDir(qEnvironmentVariable("HOME")).filePath(".config"));
}

void Sandbox::closeSampleMailIn(const QString& configFolder)
{
    // Without a held port there is nothing to write, so processes that never called
    // closeSampleMail() pass through here unchanged.
    if (!closedMailPort)
        return;
    // The file itself, as the program's settings find it there: naming the organisation here would fix the folder of
    // this process's own settings before a test chooses its profile.
    QSettings settings(QDir(configFolder).filePath("Morvell/Quenley.conf"), QSettings::IniFormat);
    settings.setValue("Services/SampleMailPort", closedMailPort->localPort());
}

QString sourcePath(const QString& relativePath)
{
    return QDir(QUENLEY_SOURCE_DIR).filePath(relativePath);
}

} // namespace quenley::test
