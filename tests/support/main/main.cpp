#include "support/sandbox.h"

#include <QApplication>

#include <gmock/gmock.h>

#ifdef __SANITIZE_ADDRESS__
// At the end the leak checker scans every thread's storage. Given a block of the embedded engine's thread-local
// storage that starts 16 bytes into a page, it takes it for one that the C library mapped with a header, reads a
// start and a size from the 16 bytes before it, and crashes scanning them; the allocator's 16-byte redzones put many
// blocks just there, and 32-byte ones still some. Wider ones keep them off that place.
extern "C" const char* __asan_default_options()
{
    return "redzone=64";
}
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // Static, because the embedded engine still needs its lock folder when it shuts down, after main() has returned.
    static const quenley::test::Sandbox sandbox;
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
