#include "support/sandbox.h"

#include <QApplication>

#include <gmock/gmock.h>

#ifdef __SANITIZE_ADDRESS__
// The sanitizer runtime of GCC 12 records each block of a loaded library's thread-local storage, such as the embedded
// engine's, for the leak checker to scan at the end. It takes a block that starts 16 bytes into a page for one that
// the C library mapped with a header, reads a start and a size from the 16 bytes before it, and crashes scanning
// them. Here the C library takes those blocks from the allocator, which puts them anywhere whatever the width of its
// redzones, so the runtime records none: the leak checker holds all that the dynamic linker allocated, these blocks
// among them, as reachable and scans it anyway.
constexpr char kSanitizerOptions[] = "intercept_tls_get_addr=0";

extern "C" const char* __asan_default_options()
{
    return kSanitizerOptions;
}
#endif

int main(int argc, char** argv)
{
#ifdef __SANITIZE_ADDRESS__
    // The programs that tests start, the program itself among them, load the engine too and take their options from
    // the environment. Options the caller set come after these, and so prevail.
    QByteArray options = kSanitizerOptions;
    if (const QByteArray callers = qgetenv("ASAN_OPTIONS"); !callers.isEmpty())
        options += ':' + callers;
    qputenv("ASAN_OPTIONS", options);
#endif
    testing::InitGoogleMock(&argc, argv);
    // Static, because the embedded engine still needs its lock folder when it shuts down, after main() has returned.
    static const quenley::test::Sandbox sandbox;
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
