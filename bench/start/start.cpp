#include "platform/system/error.h"
#include "platform/system/folders.h"
#include "support/benchmark.h"
#include "support/database/test_database.h"
#include "support/grown_firm/grown_firm.h"
#include "util/databases/database_list.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace quenley::bench {
namespace {

/// From starting the program to the first paint of its window; its ending is waited for untimed.
Side toFirstPaint(const QString& program, const QStringList& arguments)
{
    auto process = std::make_shared<QProcess>();
    return {.work =
                [=] {
                    process->start(findProgram(program), arguments);
                    process->waitForReadyRead(60'000);
                },
            .after =
                [=] {
                    const QByteArray said = process->readAll();
                    if (!process->waitForFinished() || process->exitCode() != 0 || said != "painted\n")
                        throw Error(program + " did not run to its end: " + process->readAllStandardError());
                }};
}

/// A start takes a tenth of a second or two, and a burst of the machine's load moves a sample of it by half: nine
/// samples a side keep one burst out of the medians.
constexpr int kStartSamples = 9;

/// The first start of each, which makes the administrator's employee and the user's settings, is not timed.
Measurement afterFirstStart(const Side& ours, const Side& baseline)
{
    for (const Side* side : {&ours, &baseline}) {
        side->work();
        side->after();
    }
    return compare(ours, baseline, kStartSamples);
}

Measurement start()
{
    const test::TestDatabase database;
    Connection(database.options()).setForcedWrites(true);
    return afterFirstStart(toFirstPaint("start_program", {"--embdb=" + database.fileName()}),
                           toFirstPaint("start_bare", {database.fileName()}));
}

/// A user on 2,000 teams in the grown firm logs on through the logon dialog, which the program answers at once.
Measurement startGrown()
{
    const GrownFirm firm;
    Connection(firm.options()).setForcedWrites(true);
    const QTemporaryDir folder;
    TDatabaseList list("Default");
    TDatabaseItem& entry = list.Add();
    entry.Name = "Grown firm";
    entry.DatabaseName = firm.fileName();
    entry.LocalConnection = true;
    entry.SetUserName(kGrownUser);
    const QString configuration = folder.filePath("databases.xml");
    list.SaveToFile(configuration);
    return afterFirstStart(toFirstPaint("start_program", {"--config=" + configuration}),
                           toFirstPaint("start_bare", {firm.fileName()}));
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    return {{"start", 3, start}, {"start-grown", 2, startGrown}};
}

} // namespace quenley::bench
