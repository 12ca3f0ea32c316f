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

private:
    QTemporaryDir m_root;
};

/// A path inside the source tree, such as "tests/platform/xml/fixtures/order.xml".
QString sourcePath(const QString& relativePath);

} // namespace quenley::test
