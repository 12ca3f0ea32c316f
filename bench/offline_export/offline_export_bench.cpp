#include "app/startup/framework.h"
#include "core/database/db_connection.h"
#include "core/services/vel_services.h"
#include "engagement/offline/package/offline_package.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "support/app/test_app.h"
#include "support/benchmark.h"
#include "support/large_methodology/large_methodology.h"
#include "support/sample/sample_methodology.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

namespace quenley::bench {
namespace {

using namespace offline_package;

constexpr int kAttachments = 5000;

/// The size of all attachments together, in megabytes: 2 GB unless QUENLEY_BENCH_OFFLINE_MB asks for less, where the
/// disk has no room for the database, the package, its portable file and the yardstick's files and archive at once.
qint64 totalBytes()
{
    bool given = false;
    const int megabytes = qEnvironmentVariableIntValue("QUENLEY_BENCH_OFFLINE_MB", &given);
    return qint64(given ? megabytes : 2048) * 1024 * 1024;
}

class Program : public test::TestApp
{
public:
    Program() : TestApp(Embedded, NotStarted) {}

protected:
    bool startProgram() override { return TFramework::StartVel() && TFramework::StartAudit(); }
};

/// What the process has held at most since the peak was last reset, in bytes.
qint64 peakMemory()
{
    QFile status("/proc/self/status");
    openForReading(status);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    throw Error("The process tells no peak of its memory");
}

void resetPeakMemory()
{
    QFile refs("/proc/self/clear_refs");
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        throw Error("The peak of the process's memory cannot be reset");
}

/// An engagement of 500 papers with 5,000 attachments spread over them, whose contents, which do not compress, are
/// also files of a folder for the yardstick.
struct AttachedEngagement
{
    AttachedEngagement()
    {
        program.databaseID = "bench";
        program.start();
        audit = test::addBareEngagement(program.database(), buildMethodology(50, "A", "Attached engagement"));
        const std::vector<Value> papers = program.database().admin().defaultTransaction().column(
            SqlText::dynamic("select ITEM_ID from AS_AUDIT_STEP_ITEMS "
                             "where AUDIT_ID = :A"),
            {{"A", audit}});
        const qint64 size = totalBytes() / kAttachments;
        QRandomGenerator random(20261230);
        QByteArray content(size, Qt::Uninitialized);
        for (int file = 0; file < kAttachments; ++file) {
            random.fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
            const QString name = QString("file%1.bin").arg(file, 4, 10, QChar('0'));
            replaceFile(files.filePath(name), content);
            attach(papers.at(file % papers.size()), name, content);
        }
        portable = scratch.filePath("Data.offline");
        // What the engagement holds, counted before anything is timed.
        expectCount("papers of the engagement", qint64(papers.size()), 500);
        const Sql attached{"select count(*), sum(octet_length(F.FILE_DATA)), count(distinct I.ITEM_ID) "
                           "from AD_AUDIT_STEP_ITEMS I join AD_ATTACHMENT_FILES F on F.FOLDER_ID = I.FOLDER_ID "
                           "where I.AUDIT_ID = :A"};
        Query stored = program.database().admin().defaultTransaction().query(attached, {{"A", audit}});
        stored.next();
        expectCount("attached files of the engagement", stored[0].toInt64(), kAttachments);
        expectCount("bytes of its attached files", stored[1].toInt64(), size * kAttachments);
        expectCount("papers with attached files", stored[2].toInt64(), 500);
    }

    void attach(const Value& paper, const QString& name, const QByteArray& content)
    {
        test::TestDatabase& db = program.database();
        Value folder = db.scalar("select FOLDER_ID from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I",
                                 {{"A", audit}, {"I", paper}});
        if (folder.isNull()) {
            folder = db.scalar("insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('WorkingPaper') "
                               "returning FOLDER_ID");
            db.execute("update or insert into AD_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, FOLDER_ID) "
                       "values (:A, :I, :F) matching (AUDIT_ID, ITEM_ID)",
                       {{"A", audit}, {"I", paper}, {"F", folder}});
        }
        db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, :N, :D)",
                   {{"F", folder}, {"N", name}, {"D", content}});
    }

    /// Takes the engagement offline into a portable file, and leaves no package behind for the next run.
    Side ours()
    {
        return {.work =
                    [this] {
                        if (!TOfflinePackageWriter::GetOfflineData("Attached", {audit}, portable))
                            throw Error("Nothing was taken offline");
                    },
                .prepare = [this] { resetPeakMemory(); },
                .after =
                    [this] {
                        peak = std::max(peak, peakMemory());
                        if (QFileInfo(portable).size() < totalBytes())
                            throw Error("The package lacks the attachments");
                        removeFolder(VelServices->GetDBConnection().BaseOfflineFolder());
                        QFile::remove(portable);
                    }};
    }

    /// 7-Zip packing the same files at the same level, on one thread as the program packs.
    Side sevenZip()
    {
        return {.work =
                    [this] {
                        const ProcessResult packed =
                            runProcess({findProgram("7zz"),
                                        {"a", "-t7z", "-mx5", "-mmt1", "-bd", scratch.filePath("files.7z"), "."},
                                        {},
                                        files.path()});
                        if (!packed.succeeded())
                            throw Error("7zz failed: " + packed.output.right(2000));
                    },
                .after = [this] { QFile::remove(scratch.filePath("files.7z")); }};
    }

    Program program;
    QTemporaryDir files;
    QTemporaryDir scratch;
    qint64 audit = -1;
    QString portable;
    qint64 peak = 0;
};

AttachedEngagement& engagement()
{
    return shared<AttachedEngagement>();
}

/// LZMA at level 5 packs bytes that do not compress at one to two megabytes a second, 7-Zip's own encoder the faster:
/// each side takes a quarter of an hour or more on the 2 GB, so one sample a side, ours first, unless
/// QUENLEY_BENCH_OFFLINE_SAMPLES asks for more, taken in turn.
Measurement exporting()
{
    AttachedEngagement& data = engagement();
    const int samples = std::max(1, qEnvironmentVariableIntValue("QUENLEY_BENCH_OFFLINE_SAMPLES"));
    return compare(data.ours(), data.sevenZip(), samples);
}

/// The most that taking it offline held at once, against 300 MB.
Measurement exportMemory()
{
    AttachedEngagement& data = engagement();
    if (data.peak == 0)
        sample(data.ours());
    return {double(data.peak) / (1024 * 1024), 300, "MB"};
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The package is a 7z file of the same files with the rows around them: at most half as long again as 7-Zip.
    return {{"offline-export", 1.5, exporting}, {"offline-export-memory", 1, exportMemory}};
}

} // namespace quenley::bench
