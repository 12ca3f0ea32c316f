#include "support/sandbox.h"

#include <QDir>

namespace quenley::test {
namespace {

QTemporaryDir* processFolder = nullptr;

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
        QDir(m_root.path()).mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, m_root.filePath(name).toLocal8Bit());
    }
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "LANGUAGE",
                                 "ISC_USER", "ISC_PASSWORD"})
        qunsetenv(variable);
    qputenv("LC_ALL", "C.UTF-8");
    const QString offScreen = "offscreen:configfile=" + sourcePath("tests/support/screen.json");
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QUENLEY_TEST_PLATFORM", offScreen).toLocal8Bit());
}

QString Sandbox::keep()
{
    if (!processFolder)
        return {};
    processFolder->setAutoRemove(false);
    return processFolder->path();
}

QString sourcePath(const QString& relativePath)
{
    return QDir(QUENLEY_SOURCE_DIR).filePath(relativePath);
}

} // namespace quenley::test
