#include "support/sandbox.h"

#include <QApplication>
#include <QDir>

#include <gmock/gmock.h>

#include <cstdio>
#include <exception>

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

#ifdef __SANITIZE_THREAD__
// Qt and the other outside libraries are built without the thread checker, so it sees neither their reads and writes
// nor their own hand-overs between threads: what they do is left out, and what is left of their hand-overs is
// suppressed, each with why. The embedded database engine holds more than the 64 locks at once that the checker's
// deadlock detector can count, and the detector stops the program there, so it is off. A test that starts a tool
// (isql-fb, the test server) forks a program that runs threads, and the child starts one of its own before it runs the
// tool, which the checker would end the test for. The suppressions name a hand-over by the stack of the thread that
// made what it hands over, which the checker keeps for a thread's last 128 thousand accesses only, unless told to keep
// the last four million.
constexpr char kSanitizerOptions[] =
    "ignore_noninstrumented_modules=1:detect_deadlocks=0:die_after_fork=0:history_size=7:"
    "suppressions=" QUENLEY_SOURCE_DIR "/tests/support/sanitizers/threads.supp";

extern "C" const char* __tsan_default_options()
{
    return kSanitizerOptions;
}
#endif

namespace {

QByteArray sandboxFolder;
std::terminate_handler endProcess = nullptr;

/// The database engine makes its lock folder again when it finds it gone, and ends the process when it cannot: then the
/// test's whole folder was deleted from outside, by a cleanup of others' folders that ran meanwhile. Nothing in the
/// test could show that cause, so the failure names it.
void noteLostFolder()
{
    if (!sandboxFolder.isEmpty() && !QDir(QFile::decodeName(sandboxFolder)).exists())
        std::fprintf(stderr, "The test's folder %s was deleted from outside while the test ran.\n",
                     sandboxFolder.constData());
}

} // namespace

int main(int argc, char** argv)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The programs that tests start, the program itself among them, load the engine too and take their options from
    // the environment. Options the caller set come after these, and so prevail.
#ifdef __SANITIZE_ADDRESS__
    constexpr char variable[] = "ASAN_OPTIONS";
#else
    constexpr char variable[] = "TSAN_OPTIONS";
#endif
    QByteArray options = kSanitizerOptions;
    if (const QByteArray callers = qgetenv(variable); !callers.isEmpty())
        options += ':' + callers;
    qputenv(variable, options);
#endif
    testing::InitGoogleMock(&argc, argv);
    // Static, because the embedded engine still needs its lock folder when it shuts down, after main() has returned.
    static const quenley::test::Sandbox sandbox;
    sandboxFolder = QFile::encodeName(sandbox.path());
    endProcess = std::set_terminate([] {
        noteLostFolder();
        endProcess();
    });
    const QApplication application(argc, argv);
    quenley::test::Sandbox::closeSampleMail();
    const int failed = RUN_ALL_TESTS();
    noteLostFolder();
    return failed;
}
