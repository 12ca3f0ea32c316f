#include "core/database/vel_dm.h"
#include "engagement/files/attachments.h"
#include "platform/archive/gzip.h"
#include "platform/data/transaction.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr qint64 kStoredFileSize = 200LL << 20;
constexpr int kListed = 200;

const Sql kNewFolder{"insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Bench') returning FOLDER_ID"};
const Sql kBareRow{"insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME) values (:FOLDER_ID, 'bare.bin') "
                   "returning FILE_ID"};
const Sql kBareWrite{"update AD_ATTACHMENT_FILES set FILE_DATA = :FILE_DATA where FILE_ID = :FILE_ID"};
const Sql kFill{"insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:FOLDER_ID, :NAME, :DATA)"};

/// The owner of a folder outside engagements, as a client's or a task's would be.
class TFolderOwner : public IAuditDataFileHolder
{
public:
    explicit TFolderOwner(qint64 folder) : FFolder(folder), FFiles(*this, folder) {}
    TAuditAccessLevel GetAccessPermissions() override { return aalController; }
    TAuditDataAttachments& GetFileAttachments() override { return FFiles; }
    qint64 UpdateFolderID() override { return FFolder; }

private:
    qint64 FFolder;
    TAuditDataAttachments FFiles;
};

qint64 NewFolder()
{
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    return transaction.scalar(kNewFolder).toInt64();
}

struct Files
{
    Files()
    {
        RegisterEngagementAttachments();
        // Text-like bytes, which compress about as much as working papers do.
        QFile file(folder.filePath("evidence.bin"));
        file.open(QIODevice::WriteOnly);
        QRandomGenerator random(11);
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 written = 0; written < kStoredFileSize; written += block.size()) {
            for (char& byte : block)
                byte = char('a' + random.bounded(16));
            file.write(block);
        }
        large = file.fileName();

        small = NewFolder();
        big = NewFolder();
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        const QByteArray kilobyte(1 << 10, 'k');
        QByteArray fiveMegabytes(5 << 20, Qt::Uninitialized);
        random.generate(fiveMegabytes.begin(), fiveMegabytes.end());
        for (int i = 0; i < kListed; ++i) {
            const QString name = QString("paper %1.bin").arg(i, 3, 10, QChar('0'));
            transaction.execute(kFill, {{"FOLDER_ID", small}, {"NAME", name}, {"DATA", kilobyte}});
            transaction.execute(kFill, {{"FOLDER_ID", big}, {"NAME", name}, {"DATA", fiveMegabytes}});
        }
    }

    test::TestServices services;
    QTemporaryDir folder;
    QString large;
    qint64 small = -1, big = -1;
};

Files& files()
{
    return shared<Files>();
}

/// Attaching the file: read, compressed and written with its row.
void storeAttachment()
{
    TFolderOwner owner(NewFolder());
    owner.GetFileAttachments().New(-1, "evidence.bin", {}, false, false).LoadFromFile(files().large);
}

/// The yardstick: the file compressed at the same level into memory, and the result written to a blob.
void gzipAndWrite()
{
    QFile source(files().large);
    source.open(QIODevice::ReadOnly);
    QByteArray packed;
    QBuffer target(&packed);
    target.open(QIODevice::WriteOnly);
    gzip(source, target);
    target.close();
    target.open(QIODevice::ReadOnly);
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    const qint64 id = transaction.scalar(kBareRow, {{"FOLDER_ID", NewFolder()}}).toInt64();
    Query write(transaction, kBareWrite);
    write.set("FILE_ID", id).setStream("FILE_DATA", target).execute();
}

Measurement storing()
{
    files();
    return compare({.work = storeAttachment}, {.work = gzipAndWrite}, 3);
}

void listFolder(qint64 folder)
{
    TFolderOwner owner(folder);
    if (owner.GetFileAttachments().GetItem(kListed - 1).GetFileName().isEmpty())
        throw Error("The folder was not listed");
}

Measurement listing()
{
    Files& data = files();
    return compare({.work = [&] { listFolder(data.big); }}, {.work = [&] { listFolder(data.small); }});
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Storing may cost little more than compressing and writing the bytes; a list reads no file's content, so large
    // files list almost as fast as small ones.
    return {{"attachment-store", 1.3, storing}, {"attachment-list", 1.5, listing}};
}

} // namespace quenley::bench
