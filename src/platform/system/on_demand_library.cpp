/*
 * Opens a shared library at the first request for one of its functions, keeps the handle for later
 * requests, and builds the paths of plugins.
 */
#include "platform/system/on_demand_library.h"

#include "platform/system/error.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

namespace quenley {

void* OnDemandLibrary::symbol(const char* name)
{
    const std::lock_guard lock(m_opening);
    // A failed opening leaves the handle null, so the next request tries again. RTLD_NOW makes
    // unresolved functions fail here, where they can be reported, and not at their first call.
    if (!m_handle)
        m_handle = dlopen(m_soname.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw Error(QCoreApplication::translate("OnDemandLibrary", "The library %1 could not be loaded: %2")
                        .arg(QString::fromUtf8(m_soname), QString::fromLocal8Bit(dlerror())));
    dlerror();
    void* found = dlsym(m_handle, name);
    if (!found)
        throw Error(QCoreApplication::translate("OnDemandLibrary", "The library %1 has no function %2.")
                        .arg(QString::fromUtf8(m_soname), QString::fromLatin1(name)));
    return found;
}

QByteArray pluginPath(const char* name)
{
    return QFile::encodeName(QCoreApplication::applicationDirPath() + "/../lib/quenley/" + QString::fromUtf8(name) +
                             ".so");
}

} // namespace quenley
