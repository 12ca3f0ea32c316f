#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quenley::test {

/// Gives the process a home folder of its own, removed at the end, and keeps its windows off the screen.
/// It must exist before the QApplication does.
class Sandbox
{
public:
    Sandbox();

    QString path() const { return m_root.path(); }

    /// Leaves the process's folder in place when it ends, for a failure to be read there, and returns its path. The
    /// folders that a test made inside it must be kept too: each removes itself with its owner.
    static QString keep();

private:
    QTemporaryDir m_root;
};

/// A path inside the source tree, such as "tests/platform/xml/fixtures/order.xml".
QString sourcePath(const QString& relativePath);

} // namespace quenley::test
