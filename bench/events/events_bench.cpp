#include "platform/data/connection.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "platform/system/folders.h"
#include "support/benchmark.h"
#include "support/database/test_database.h"
#include "support/database/test_server.h"
#include "support/grown_firm/grown_firm.h"
#include "util/databases/database_list.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace quenley::bench {
namespace {

constexpr int kChanges = 1'000;
/// After the changes, or after as long as they took, the program has this long to take in what it was told.
constexpr int kSettleMs = 2'000;

/// The processor time that the process has taken so far, in seconds.
double processorSeconds(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        throw Error("Cannot read the program's processor time");
    // The name in parentheses may hold spaces; user and system time are the 12th and 13th fields after it.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

/// The grown firm on a server, and a program of the user on 2,000 teams that shows its main window and its list.
struct Storm
{
    Storm()
    {
        server.addLogin(kGrownUser);
        TDatabaseList list("Default");
        TDatabaseItem& entry = list.Add();
        const ConnectionOptions options = server.options(firm.fileName(), kGrownUser);
        entry.Name = "Grown firm";
        entry.DatabaseName = options.database;
        entry.LocalConnection = false;
        entry.ServerName = options.host;
        entry.Port = QString::number(options.port);
        entry.SetUserName(options.user);
        entry.SetPassword(options.password);
        list.SaveToFile(configuration);

        Transaction read(admin, Transaction::ReadOnly);
        for (const Value& audit :
             read.column(Sql{"select first 1000 A.AUDIT_ID from AUDIT_AUDITS A where not exists (select 1 from "
                             "AUDIT_TEAMS T join EMPLOYEE_ACCOUNTS U on U.EMPLOYEE_ID = T.EMPLOYEE_ID where "
                             "T.AUDIT_ID = A.AUDIT_ID and U.EMPLOYEE_ACCOUNT = :USER_NAME) order by A.AUDIT_ID desc"},
                         {{"USER_NAME", kGrownUser}}))
            others.push_back(audit.toInt64());
        if (others.size() != size_t(kChanges))
            throw Error("The grown firm lacks engagements of other teams");
    }

    /// Each change of another team's engagement is a transaction of its own, as when many users work at once.
    void changeOthers()
    {
        for (const qint64 audit : others) {
            Transaction change(admin);
            change.execute(Sql{"update AUDIT_AUDITS set AUDIT_NOTE = 'Changed ' || current_timestamp "
                               "where AUDIT_ID = :AUDIT_ID"},
                           {{"AUDIT_ID", audit}});
            change.commit();
        }
    }

    /// The processor time of one life of the program: its start, the list, then `meanwhile`, then kSettleMs.
    double lifeWith(const std::function<void()>& meanwhile)
    {
        QProcess program;
        program.start(findProgram("events_watcher"), {"--config=" + configuration});
        if (!program.waitForReadyRead(120'000) || program.readAll() != "ready\n")
            throw Error("The program did not show its list: " + program.readAllStandardError());
        meanwhile();
        QThread::msleep(kSettleMs);
        const double taken = processorSeconds(program.processId());
        program.write("end\n");
        program.closeWriteChannel();
        // What it took is read: a program that does not end when told is stopped, and counts all the same.
        if (!program.waitForFinished(30'000)) {
            program.kill();
            program.waitForFinished();
        }
        return taken;
    }

    GrownFirm firm;
    test::TestServer server;
    Connection admin{server.options(firm.fileName())};
    QTemporaryDir folder;
    QString configuration = folder.filePath("databases.xml");
    std::vector<qint64> others;
    qint64 stormMs = 0;
};

Measurement storming()
{
    Storm storm;
    // The first life makes the user's settings and is not counted.
    storm.lifeWith([] {});
    const auto stormy = [&] {
        return storm.lifeWith([&] {
            QElapsedTimer timer;
            timer.start();
            storm.changeOthers();
            storm.stormMs = timer.elapsed();
        });
    };
    const auto idle = [&] { return storm.lifeWith([&] { QThread::msleep(std::max<qint64>(storm.stormMs, 1)); }); };
    return compareValues(stormy, idle, 3, "s of processor time");
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Changes of engagements that are not the user's cost the program little: it need not read anything again.
    return {{"events-storm", 1.5, storming}};
}

} // namespace quenley::bench
