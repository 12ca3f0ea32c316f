#include "platform/system/error.h"
#include "platform/system/folders.h"
#include "support/benchmark.h"
#include "support/database/test_database.h"

#include <QProcess>

namespace quenley::bench {
namespace {

double secondsToPaint(const QString& program, const QString& argument)
{
    QProcess process;
    const double taken = seconds([&] {
        process.start(findProgram(program), {argument});
        process.waitForReadyRead();
    });
    if (!process.waitForFinished() || process.exitCode() != 0 || process.readAll() != "painted\n")
        throw Error(program + " did not run to its end: " + process.readAllStandardError());
    return taken;
}

/// The best of several runs each, so the first logon, which makes the administrator's employee, does not count.
Measurement start()
{
    const test::TestDatabase database;
    Connection(database.options()).setForcedWrites(true);

    Measurement best{1e9, 1e9};
    for (int run = 0; run < 7; ++run) {
        best.ours = std::min(best.ours, secondsToPaint("start_program", "--embdb=" + database.fileName()));
        best.baseline = std::min(best.baseline, secondsToPaint("start_bare", database.fileName()));
    }
    return best;
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    return {{"start", 3, start}};
}

} // namespace quenley::bench
