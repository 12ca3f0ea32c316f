/*
 * Records the return addresses of the running thread and turns them into readable lines later.
 * CallStack::current() stores raw addresses and the time, while the symbol, module and source
 * lookups wait until frames() passes each address to the helpers, which share one libbacktrace
 * state.
 */
#include "platform/system/call_stack.h"

#include "platform/system/type_names.h"

#include <QDateTime>
#include <QFileInfo>

#include <backtrace.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>

namespace quenley {
namespace {

void ignoreError(void*, const char*, int) {}

backtrace_state* debugInformation()
{
    static backtrace_state* const state = backtrace_create_state(nullptr, 1, ignoreError, nullptr);
    return state;
}

QString functionAt(uintptr_t address)
{
    QString name = "??";
    const auto found = [](void* result, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
        if (symbol)
            *static_cast<QString*>(result) = demangle(symbol);
    };
    backtrace_syminfo(debugInformation(), address, found, ignoreError, &name);
    return name;
}

QString sourceLineAt(uintptr_t address)
{
    QString place;
    const auto found = [](void* result, uintptr_t, const char* file, int line, const char*) {
        if (file)
            *static_cast<QString*>(result) = QString(" (%1:%2)").arg(QFileInfo(file).fileName()).arg(line);
        // A non-zero result stops at the first frame reported, the innermost one where calls were
        // inlined.
        return 1;
    };
    backtrace_pcinfo(debugInformation(), address, found, ignoreError, &place);
    return place;
}

QString moduleAt(void* address)
{
    Dl_info module{};
    return dladdr(address, &module) ? QFileInfo(module.dli_fname).fileName() : QString();
}

} // namespace

CallStack CallStack::current()
{
    // A deeper stack keeps its 64 innermost calls.
    std::array<void*, 64> addresses;
    const int depth = backtrace(addresses.data(), addresses.size());

    CallStack stack;
    stack.m_addresses.assign(addresses.begin(), addresses.begin() + depth);
    stack.m_takenAt = QDateTime::currentMSecsSinceEpoch();
    return stack;
}

QStringList CallStack::frames() const
{
    QStringList lines;
    for (void* returnAddress : m_addresses) {
        // A return address lies just past its call and may already belong to the next line or
        // function; one byte less falls inside the call.
        const uintptr_t call = reinterpret_cast<uintptr_t>(returnAddress) - 1;
        lines << QString("[%1] {%2} %3%4")
                     .arg(QString::number(call, 16), moduleAt(returnAddress), functionAt(call), sourceLineAt(call));
    }
    return lines;
}

} // namespace quenley
