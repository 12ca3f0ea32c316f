#include "app/startup/framework.h"
#include "core/database/db_connection.h"
#include "core/services/vel_services.h"
#include "engagement/offline/package/offline_package.h"
#include "platform/data/transaction.h"
#include "platform/system/files.h"
#include "support/app/test_app.h"
#include "support/benchmark.h"
#include "support/large_methodology/large_methodology.h"
#include "support/sample/sample_methodology.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <array>
#include <map>

namespace quenley::bench {
namespace {

using namespace offline_package;

constexpr int kLargePapers = 2000;

/// The program with all its modules, on its services alone: the offline copy's installation is timed by itself, not
/// the main window's creation around it.
class Program : public test::TestApp
{
public:
    Program() : TestApp(Embedded, NotStarted) {}

protected:
    bool startProgram() override { return TFramework::StartVel() && TFramework::StartAudit(); }
};

void copyFolder(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + source.mid(from.size());
        makeFolder(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            throw Error("Cannot copy " + source);
    }
}

/// Two packages taken offline from one database: an engagement of 2,000 papers and one of 200.
struct Packages
{
    Packages()
    {
        program.databaseID = "bench";
        program.start();
        large = take("Large", buildMethodology(200, "L", "Large engagement"), kLargePapers);
        small = take("Small", buildMethodology(20, "S", "Small engagement"), kLargePapers / 10);
        base = VelServices->GetDBConnection().BaseOfflineFolder();
        program.stop();
    }

    int take(const QString& name, qint64 method, int papers)
    {
        const qint64 audit = test::addBareEngagement(program.database(), method);
        const int sections = program.database()
                                 .scalar("select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A", {{"A", audit}})
                                 .toInt();
        expectCount("papers of the engagement taken offline as " + name,
                    program.database()
                        .scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", audit}})
                        .toInt64(),
                    papers);
        if (!TOfflinePackageWriter::GetOfflineData(name, {audit}, {}))
            throw Error("Nothing was taken offline");
        const int id = program.database().scalar("select max(DATA_ID) from CORE_OFFLINE_DATA").toInt();
        const QString folder = VelServices->GetDBConnection().BaseOfflineFolder() + QString::number(id) + '/';
        if (!QDir(folder).rename(kInbox, "Inbox.kept"))
            throw Error("Cannot keep the Inbox of " + folder);
        held[id] = {audit, sections, papers};
        return id;
    }

    /// What the installed copy holds, read from its database file: the engagement that was taken offline, with as many
    /// sections and papers as it has on the server, and no other.
    std::array<qint64, 3> installed(int id) const
    {
        Connection copy(ConnectionOptions{.database = base + QString::number(id) + "/Quenley.fdb", .user = "SYSDBA"});
        Transaction read(copy, Transaction::ReadOnly);
        const Params engagement{{"A", held.at(id)[0]}};
        return {
            read.scalar(SqlText::dynamic("select count(*) from AUDIT_AUDITS")).toInt64(),
            read.scalar(SqlText::dynamic("select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A"), engagement)
                .toInt64(),
            read.scalar(SqlText::dynamic("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A"), engagement)
                .toInt64()};
    }

    /// Installs the package once untimed and counts what the copy then holds.
    void countInstalled(int id, const QString& name)
    {
        prepare(id);
        TOfflinePackageInstaller::CheckDataInit();
        program.ui.verify();
        const auto [audits, sections, papers] = installed(id);
        expectCount("engagements in the copy installed from " + name, audits, 1);
        expectCount("sections of its engagement", sections, held.at(id)[1]);
        expectCount("papers of its engagement", papers, held.at(id)[2]);
    }

    /// Logs on to a fresh copy of the package with its Inbox waiting, untimed.
    void prepare(int id)
    {
        program.stop();
        const QString folder = base + QString::number(id) + '/';
        QFile::remove(folder + "Quenley.fdb");
        removeFolder(folder + kInboxDone);
        removeFolder(folder + kInbox);
        copyFolder(folder + "Inbox.kept", folder + kInbox);
        program.offlineCopy = id;
        program.start();
        program.ui.expectMessage("Restart the program.");
    }

    Side installing(int id)
    {
        return {.work = [] { TOfflinePackageInstaller::CheckDataInit(); },
                .prepare = [this, id] { prepare(id); },
                .after =
                    [this, id] {
                        program.ui.verify();
                        if (!QFileInfo(base + QString::number(id) + '/' + kInboxDone).isDir())
                            throw Error("The package was not installed");
                        // Every run installs the whole engagement.
                        if (const auto holds = installed(id); holds[2] != held.at(id)[2])
                            throw Error(QString("The installed copy holds %1 papers").arg(holds[2]));
                    }};
    }

    Program program;
    int large = 0, small = 0;
    QString base;
    /// Of each package: its engagement on the server, and the sections and papers it has there.
    std::map<int, std::array<qint64, 3>> held;
};

Measurement installing()
{
    Packages packages;
    packages.countInstalled(packages.large, "Large");
    packages.countInstalled(packages.small, "Small");
    return compare(packages.installing(packages.large), packages.installing(packages.small), 3);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Ten times the papers, at most twelve times as long.
    return {{"offline-install", 12, installing}};
}

} // namespace quenley::bench
