#include "support/traced_run.h"

#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

constexpr auto kTraced = "QUENLEY_TEST_TRACED";

} // namespace

QStringList RunThisTestTraced(const QStringList& options, const QString& trace,
                              const QMap<QString, QString>& environment, bool mustPass)
{
    // It is in the project's package list: a machine without it is not set up, and the test says so.
    const QString strace = findProgram("strace");
    if (strace.isEmpty()) {
        ADD_FAILURE() << "needs strace (the package strace) to see the program's own system calls";
        return {};
    }
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    QMap<QString, QString> traced = environment;
    traced.insert(kTraced, "1");
    // The leak checker of a sanitized build cannot stop the threads of a program under ptrace: it ends the traced run
    // with a fatal error, or with leaks it could not rule out, after its test has passed.
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    traced.insert("ASAN_OPTIONS", (sanitizer.isEmpty() ? "" : sanitizer + ":") + "detect_leaks=0");
    const ProcessResult run =
        runProcess({strace,
                    QStringList{"-y", "-s", "4096", "-o", trace} + options +
                        QStringList{"--", QCoreApplication::applicationFilePath(),
                                    QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())},
                    traced});
    if (mustPass) {
        EXPECT_TRUE(run.succeeded() && run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
    }
    return QString::fromUtf8(readFile(trace)).split(u'\n', Qt::SkipEmptyParts);
}

bool IsTracedRun()
{
    return qEnvironmentVariableIsSet(kTraced);
}

} // namespace quenley::test
