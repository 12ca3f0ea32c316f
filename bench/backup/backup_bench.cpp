#include "platform/system/folders.h"
#include "support/benchmark.h"
#include "support/database/test_database.h"
#include "support/database/test_server.h"
#include "support/ui/ui_driver.h"
#include "util/databases/backup/backup_tool.h"
#include "util/databases/backup/log_window.h"
#include "util/databases/database_list.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace quenley::bench {
namespace {

/// The program's database on the server: the verbose tool prints a line or more for every one of its objects.
struct ServerDatabase
{
    test::TestServer server;
    test::TestDatabase database{server};
    QTemporaryDir folder;
};

/// The backup command of the program with its log window, the log read and closed.
Side throughTheProgram(ServerDatabase& data, TDatabaseItem& entry, test::UiDriver& ui)
{
    return {.work = [&] {
        ui.expectDialog<TFDLogResult>([&](TFDLogResult& log) {
            if (!log.Text().contains("Process completed."))
                throw Error("The backup failed: " + log.Text().right(2000));
            ui.trigger(log, "acClose");
        });
        if (!entry.Backup(data.folder.filePath("ours.fbk"), {}, true, false))
            throw Error("The backup did not finish");
        ui.verify();
    }};
}

/// The tool alone, through the same service of the server, its output read and dropped.
Side toolAlone(ServerDatabase& data, const TDatabaseItem& entry)
{
    return {.work = [&] {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", "SYSDBA");
        environment.insert("ISC_PASSWORD", test::TestServer::passwordOf("SYSDBA"));
        tool.setProcessEnvironment(environment);
        tool.setProcessChannelMode(QProcess::MergedChannels);
        const QString file = data.folder.filePath("alone.fbk");
        QFile::remove(file);
        tool.start(findProgram("gbak"), BackupArguments(entry, file, {}, true, false));
        qint64 lines = 0;
        while (tool.state() != QProcess::NotRunning || tool.bytesAvailable() > 0) {
            if (!tool.canReadLine() && tool.state() != QProcess::NotRunning) {
                tool.waitForReadyRead(100);
                continue;
            }
            if (!tool.readLine().isEmpty())
                ++lines;
        }
        if (tool.exitCode() != 0 || lines < 1000)
            throw Error(QString("gbak failed after %1 lines").arg(lines));
    }};
}

Measurement verboseBackup()
{
    ServerDatabase data;
    TDatabaseList list("Default");
    TDatabaseItem& entry = list.Add();
    const ConnectionOptions options = data.database.options();
    entry.Name = "Benchmark";
    entry.LocalConnection = false;
    entry.ServerName = options.host;
    entry.Port = QString::number(options.port);
    entry.DatabaseName = options.database;
    entry.SetUserName(options.user);
    entry.SetPassword(options.password);
    entry.NoLogonDlg = true;
    test::UiDriver ui;
    return compare(throughTheProgram(data, entry, ui), toolAlone(data, entry));
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The program reads the tool's lines and shows them as they come; a window that paints once a line costs more
    // than the tool itself.
    return {{"backup-verbose", 1.3, verboseBackup}};
}

} // namespace quenley::bench
