#pragma once

#include <QByteArray>

#include <mutex>

namespace quenley {

/// A shared library that only a few commands need, such as sending mail. It is opened when one of them first runs, not
/// when the program starts, so that the program does not load and bind it and all it depends on before its first
/// window. A library that cannot be opened, or lacks a function, raises an error that names it.
class OnDemandLibrary
{
public:
    /// `soname` is the name the linker would have recorded, such as "libcurl.so.4".
    explicit OnDemandLibrary(QByteArray soname) : m_soname(std::move(soname)) {}
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    void* symbol(const char* name);

    template <class Function>
    Function function(const char* name)
    {
        return reinterpret_cast<Function>(symbol(name));
    }

private:
    QByteArray m_soname;
    std::mutex m_opening;
    void* m_handle = nullptr;
};

/// The path of the program's plugin of that name (`quenley_plugin`), which stands beside the program's folder.
QByteArray pluginPath(const char* name);

} // namespace quenley

/// The function of `library` that the header declares as `name`, with the header's own type, looked up once.
#define QUENLEY_ON_DEMAND(library, name)                                                                               \
    ([]() -> decltype(&::name) {                                                                                       \
        static const auto found = (library).function<decltype(&::name)>(#name);                                        \
        return found;                                                                                                  \
    }())
