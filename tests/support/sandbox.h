#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quenley::test {

/// Gives the process a home folder of its own, removed at the end, and keeps its windows off the screen. The sample
/// firm that the program's --sample and --samplefile write has its year of work 2026, as the tests' dates have it. It
/// must exist before the QApplication does.
class Sandbox
{
public:
    Sandbox();

    QString path() const { return m_root.path(); }

    /// Leaves the process's folder in place when it ends, for a failure to be read there, and returns its path. The
    /// folders that a test made inside it must be kept too: each removes itself with its owner.
    static QString keep();

    /// The sample firm's mail account sends to `localhost` at the port of the setting "Services/SampleMailPort", 2525
    /// when it is missing: where a developer's own test mail server listens, which a test must never reach. This holds
    /// a port of the process's own bound, never listening on it, so that what a test mails there unawares is refused
    /// and stays queued, and writes it into the settings of the process's home folder. Needs the QApplication.
    static void closeSampleMail();
    /// Writes that port into the settings below a configuration folder, such as a fresh profile's, which the program
    /// reads when the environment names that folder. A test that means to send sets its own mail server's port over it.
    static void closeSampleMailIn(const QString& configFolder);

private:
    QTemporaryDir m_root;
};

/// A path inside the source tree, such as "tests/platform/xml/fixtures/order.xml".
QString sourcePath(const QString& relativePath);

} // namespace quenley::test
