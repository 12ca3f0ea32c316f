#include "support/sandbox.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // Static, because the embedded engine still needs its lock folder when it shuts down, after main() has returned.
    static const quenley::test::Sandbox sandbox;
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
