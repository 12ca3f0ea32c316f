/*
 * Runs small shell scripts through runProcess to check what reaches the program and what comes
 * back, then compares how failures are told.
 */
#include "platform/system/process.h"
#include "support/error_text.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

TEST(Process, ArgumentsAndEnvironmentArriveUntouchedAndAllOutputComesBack)
{
    QStringList lines;
    // The argument after the script becomes $0, so the awkward text is $1. The pause keeps the
    // line on standard output ahead of the one on standard error.
    const ProcessResult result = runProcess(
        {.program = "sh",
         .arguments = {"-c", R"(echo "$1"; sleep 0.05; echo "$SECRET" >&2; printf last; exit 3)", "sh", "a; $(b) 'ж'"},
         .environment = {{"SECRET", "p w"}}},
        [&](const QString& line) { lines << line; });
    EXPECT_EQ(lines, (QStringList{"a; $(b) 'ж'", "p w", "last"}));
    EXPECT_EQ(result.output, lines.join(u'\n'));
    EXPECT_EQ(result.exitCode, 3);
}

TEST(Process, ACrashIsAFailureAndAMissingProgramAnError)
{
    EXPECT_FALSE(runProcess({"sh", {"-c", "kill -KILL $$"}}).succeeded());
    EXPECT_THAT(errorOf([] { runProcess({"no-such-program"}); }), HasSubstr("no-such-program"));
    EXPECT_FALSE(startDetached({"no-such-program"}));
}

} // namespace
} // namespace quenley::test
