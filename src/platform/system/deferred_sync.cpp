#include "platform/system/deferred_sync.h"

#include "platform/system/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace quenley {
namespace {

/// The folder of the thread's DeferredSync, with a closing "/", or empty.
thread_local QString t_deferredFolder;

} // namespace

DeferredSync::DeferredSync(const QString& folder) : m_outer(t_deferredFolder)
{
    t_deferredFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + '/';
}

DeferredSync::~DeferredSync()
{
    t_deferredFolder = m_outer;
}

bool DeferredSync::Covers(const QString& target)
{
    return !t_deferredFolder.isEmpty() && target.startsWith(t_deferredFolder);
}

void syncFolder(const QString& folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        throw writeFailure(folder, QString::fromLocal8Bit(strerror(errno)));
    const auto closing = qScopeGuard([&] { ::close(descriptor); });
    // One call forces the whole file system, which is far cheaper than a wait for each of thousands of files.
    if (::syncfs(descriptor) != 0)
        throw writeFailure(folder, QString::fromLocal8Bit(strerror(errno)));
}

} // namespace quenley
