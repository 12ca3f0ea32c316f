#include "app/sample/sample_firm.h"
#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/services/vel_services.h"
#include "core/updates/offline_copy_schema.h"
#include "engagement/archive/archive_writer.h"
#include "engagement/file_plugins/file_plugins.h"
#include "engagement/files/file_item.h"
#include "engagement/files/files_fixture.h"
#include "engagement/model/audit_data_method.h"
#include "engagement/offline/package/offline_package.h"
#include "methodology/model/root/audit_method.h"
#include "platform/archive/archive.h"
#include "platform/system/files.h"
#include "practice/people/countries/countries_form.h"
#include "stress/earlier_copy.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/file_size_limit.h"
#include "util/databases/backup/backup_dialogs.h"
#include "util/databases/backup/log_window.h"
#include "util/databases/database_list.h"
#include "util/databases/offline/offline_data_list.h"
#include "util/procs/compression.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>

#include <gmock/gmock.h>

#include <iostream>
#include <map>

// A disk that fills up while the program writes a file or a folder: each time the user is told, and what was there
// before is there still, byte for byte, with nothing left beside it. How much room is left is drawn for each run, from
// a byte to nearly what the write needs, so that runs meet a writer at other points of its file: the seed comes from
// QUENLEY_CRASH_SEED, or else from the clock, and a failure names it.

namespace quenley::test {
namespace {

using testing::HasSubstr;

quint64 chosenSeed()
{
    bool given = false;
    const quint64 seed = qEnvironmentVariable("QUENLEY_CRASH_SEED").toULongLong(&given);
    return given ? seed : quint64(QDateTime::currentMSecsSinceEpoch());
}

const quint64 kSeed = chosenSeed();
/// For SCOPED_TRACE at the start of each test, so that a failure names the seed.
const std::string kSeedNote = "QUENLEY_CRASH_SEED=" + std::to_string(kSeed);

/// The room left on a disk that fills up during a write of `needed` bytes or more: a byte at the least, and short of
/// what the write needs by a sixteenth at the most, for a file written again may come out a few bytes shorter.
rlim_t roomBelow(qint64 needed)
{
    static QRandomGenerator random(quint32(kSeed ^ (kSeed >> 32)));
    const qint64 most = std::max<qint64>(1, needed - needed / 16);
    const rlim_t room = rlim_t(1 + random.bounded(quint64(most)));
    std::cout << "Room left " << room << " of " << needed << " bytes (" << kSeedNote << ")" << std::endl;
    return room;
}

/// Bytes that no compression shrinks below the room left.
QByteArray noise(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

struct Target
{
    explicit Target(const QString& name) : path(folder.filePath(name)) { replaceFile(path, old); }

    /// As it was, and alone in its folder.
    void expectUntouched() const
    {
        EXPECT_EQ(readFile(path), old);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    }

    QTemporaryDir folder;
    QString path;
    const QByteArray old = "The version that the auditor signed.\n";
};

class SaveToFile : public FilesFixture
{
protected:
    SaveToFile()
    {
        RegisterFilePlugins();
        RegisterFileItems();
        const Value cash =
            db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'B.1' and AUDIT_ID = :A", {{"A", auditID}});
        const Value paper =
            db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                      "ITEM_NAME) values (:A, :S, -1, 'sitFile', 'B14', 'Confirmation') returning ITEM_ID",
                      {{"A", auditID}, {"S", cash}});
        db.execute("insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_TYPE, FILE_DATA) "
                   "values (:I, :A, 'confirmation.bin', 'aftCustom', :DATA)",
                   {{"I", paper}, {"A", auditID}, {"DATA", CompressStream(content)}});
    }

    void saveTo(const QString& path)
    {
        ui.expectFile(path);
        ui.expectMessage("already exists", "Yes");
        UiDriver::action(*paper("B.1", "B14").PopupMenu(), "miItemSaveToFile").trigger();
        ui.settle();
    }

    const QByteArray content = noise(256 * 1024, 14);
};

TEST_F(SaveToFile, APaperThatDoesNotFitSaysSoAndLeavesTheOldFile)
{
    SCOPED_TRACE(kSeedNote);
    services.restart("ANNA");
    const Target target("confirmation.bin");
    {
        const FileSizeLimit full(roomBelow(content.size()));
        ui.expectError(QString("Cannot write \"%1\": the disk is full.").arg(target.path));
        saveTo(target.path);
        ui.verify();
    }
    target.expectUntouched();

    saveTo(target.path);
    EXPECT_EQ(readFile(target.path), content);
}

TEST(DiskFull, AnExportThatDoesNotFitSaysSoAndLeavesTheOldFile)
{
    SCOPED_TRACE(kSeedNote);
    TestApp app(TestApp::Server);
    // Names that no compression shrinks much.
    app.database().execute("execute block as declare n int = 0; begin while (n < 676) do begin"
                           " insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values"
                           " (ascii_char(65 + :n / 26) || ascii_char(65 + mod(:n, 26)), 'Country ' || :n || ' ' ||"
                           " uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid())); n = n + 1; end end");
    auto& countries = app.open<TNomCountriesFormEdit>("acNomCountries");
    const auto exportTo = [&](const QString& path, const char* type) {
        app.ui.expectFile(path, type);
        if (QFileInfo::exists(path))
            app.ui.expectMessage("already exists", "Yes");
        app.ui.trigger(countries, "acExport");
    };
    // Each format that a list exports to, by the file type that the user picks. First exports to other files start
    // what the formats need, such as the office, before the disk is full, and tell how big each file is.
    // The name has the extension that the type gives the file.
    const std::pair<const char*, const char*> formats[] = {{"countries.xml", "XML"},   {"countries.xlsx", "XLSX"},
                                                           {"countries.xls", "XLS"},   {"semicolons.txt", "CSV"},
                                                           {"countries.html", "HTML"}, {"tabs.txt", "TAB"}};
    QTemporaryDir elsewhere;
    std::map<QString, qint64> sizes;
    for (const auto& [name, type] : formats) {
        exportTo(elsewhere.filePath(name), type);
        sizes[name] = QFileInfo(elsewhere.filePath(name)).size();
        ASSERT_GT(sizes[name], 4096) << name;
    }
    for (const auto& [name, type] : formats) {
        SCOPED_TRACE(name);
        const Target target(name);
        const rlim_t room = roomBelow(sizes[name]);
        {
            const FileSizeLimit full(room);
            app.ui.expectError(QString("Cannot write \"%1\": the disk is full.").arg(target.path));
            exportTo(target.path, type);
            app.ui.verify();
        }
        target.expectUntouched();

        exportTo(target.path, type);
        EXPECT_GT(QFileInfo(target.path).size(), qint64(room));
        app.ui.verify();
    }
}

/// The length of a database file up to its last byte that is not zero. The engine extends a file ahead of the pages it
/// writes, by a sixteenth of its size, and gives that up on a disk that has no room for it: the pages it extends by and
/// has not written yet read as zeros.
qint64 writtenLength(const QString& path)
{
    const QByteArray bytes = readFile(path);
    qint64 length = bytes.size();
    while (length > 0 && bytes[length - 1] == 0)
        --length;
    return length;
}

/// An offline copy that an earlier program made, brought up to this build's schema when it is opened, on a disk that
/// fills up meanwhile: the user is told, the copy stays as it was with its work and opens, and the next open brings it
/// up whole.
TEST(DiskFull, AnOfflineCopyBroughtUpOnAFullDiskStaysAsItWasAndIsBroughtUpAtTheNextOpen)
{
    SCOPED_TRACE(kSeedNote);
    QTemporaryDir folder;
    // How much a bring-up writes past the copy's end, not what the engine extends the file by ahead of its writes.
    const ConnectionOptions measured{.database = folder.filePath("measured.fdb"), .user = "SYSDBA"};
    writeAnEarlierCopy(measured.database);
    const qint64 size = QFileInfo(measured.database).size();
    {
        Connection opened(measured);
        TOfflineCopySchema::BringUp(opened);
    }
    const qint64 growth = writtenLength(measured.database) - size;
    ASSERT_GT(growth, 4096);

    // Beside the room drawn, three eighths of what it writes: there the disk refuses the pages of a table that the
    // engine has given a number after one whose pages it could take back, which left the copy never to be brought up.
    for (const rlim_t room : {roomBelow(growth), rlim_t(growth * 3 / 8)}) {
        SCOPED_TRACE(room);
        const ConnectionOptions copy{.database = folder.filePath(QString("copy %1.fdb").arg(room)), .user = "SYSDBA"};
        writeAnEarlierCopy(copy.database);
        ASSERT_EQ(QFileInfo(copy.database).size(), size);
        {
            Connection opened(copy);
            const FileSizeLimit full(rlim_t(size) + room);
            try {
                TOfflineCopySchema::BringUp(opened);
                ADD_FAILURE() << "brought up on a full disk";
            } catch (const std::exception& error) {
                EXPECT_THAT(error.what(), HasSubstr("write")) << "the user is told why";
            }
        }
        Connection reopened(copy);
        EXPECT_EQ(stateOfTheCopy(reopened), asTheEarlierProgramLeftIt());
        EXPECT_NO_THROW(TOfflineCopySchema::BringUp(reopened));
        EXPECT_EQ(stateOfTheCopy(reopened), broughtUpWhole());
    }
}

/// The size of the biggest file below a folder.
qint64 biggestFile(const QString& folder)
{
    qint64 biggest = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        biggest = std::max(biggest, QFileInfo(it.next()).size());
    return biggest;
}

/// Every file below a folder, by its path there, with the hash of its content.
QStringList folderContents(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files << QDir(folder).relativeFilePath(path) + ' ' +
                     QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1).toHex();
    }
    files.sort();
    return files;
}

/// The sample firm on its server, its engagement open as the administrator's.
class SampleFirmOnServer : public testing::Test
{
protected:
    SampleFirmOnServer()
    {
        app.databaseID = "firm";
        app.start();
        firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
        OpenEngagement(app, "Calder Mills Ltd");
    }

    TAuditDataMethod& engagement() { return dynamic_cast<TAuditDataMethod&>(*AuditApp->Audits().CurrentAudit()); }

    TestApp app{TestApp::Server, TestApp::NotStarted};
    SampleFirm firm;
    QTemporaryDir root;
};

TEST_F(SampleFirmOnServer, AnEngagementFileThatDoesNotFitSaysSoAndLeavesTheOldOne)
{
    SCOPED_TRACE(kSeedNote);
    const QString target = root.filePath("Calder Mills 2025");
    ASSERT_THAT(WriteAuditArchive(engagement(), {.Folder = target}, nullptr), testing::IsEmpty());
    const QStringList old = folderContents(target);
    ASSERT_GT(old.size(), 10);
    {
        // Less than the biggest of its files takes, which may be the first written or the last.
        const FileSizeLimit full(roomBelow(biggestFile(target)));
        try {
            WriteAuditArchive(engagement(), {.Folder = target}, nullptr);
            ADD_FAILURE() << "The engagement file was written whole on a full disk";
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr("stays as it was"));
            EXPECT_THAT(error.message().toStdString(), HasSubstr("\": the disk is full."));
        }
    }
    EXPECT_EQ(folderContents(target), old);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Calder Mills 2025"});

    EXPECT_THAT(WriteAuditArchive(engagement(), {.Folder = target}, nullptr), testing::IsEmpty());
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Calder Mills 2025"});
}

/// A package of offline data, and the portable file that carries it: on a full disk neither is made, no trace of the
/// package stays in the database, the folder of offline data or its list, and the portable file of the last time is
/// there as it was.
TEST_F(SampleFirmOnServer, AnOfflinePackageThatDoesNotFitSaysSoAndLeavesNoTrace)
{
    SCOPED_TRACE(kSeedNote);
    const QString base = VelServices->GetDBConnection().BaseOfflineFolder();
    ASSERT_TRUE(TOfflinePackageWriter::GetOfflineData("First", {firm.engagement}, root.filePath("first.qof")));
    const rlim_t room = roomBelow(QFileInfo(root.filePath("first.qof")).size());
    const Target portable("calder.qof");
    const auto traces = [&] {
        return QStringList{app.database().rows("select DATA_ID, DATA_NAME from CORE_OFFLINE_DATA order by 1").join(','),
                           readFile(base + kOfflineListFile), folderContents(base).join(',')};
    };
    const QStringList before = traces();
    {
        const FileSizeLimit full(room);
        try {
            TOfflinePackageWriter::GetOfflineData("Laptop", {firm.engagement}, portable.path);
            ADD_FAILURE() << "The package was made on a full disk";
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr("\": the disk is full."));
        }
    }
    portable.expectUntouched();
    EXPECT_EQ(traces(), before);

    EXPECT_TRUE(TOfflinePackageWriter::GetOfflineData("Laptop", {firm.engagement}, portable.path));
    EXPECT_GT(QFileInfo(portable.path).size(), qint64(room));
}

/// The firm's methodology exported as a package for another firm or database: on a full disk the user is told, and the
/// package of the last time is there as it was.
TEST_F(SampleFirmOnServer, AMethodologyPackageThatDoesNotFitSaysSoAndLeavesTheOldOne)
{
    SCOPED_TRACE(kSeedNote);
    const qint64 methodID = app.database().scalar("select min(STRUCTURE_ID) from AUDIT_STRUCTURES").toInt64();
    const std::unique_ptr<TAuditMethod> method = TAuditStructMethods::GetMethod(methodID);
    const QString first = root.filePath("first.brm");
    method->ExportMethod(first);
    const qint64 size = QFileInfo(first).size();
    ASSERT_GT(size, 4096);
    const Target target("methodology.brm");
    {
        const FileSizeLimit full(roomBelow(size));
        try {
            method->ExportMethod(target.path);
            ADD_FAILURE() << "The package was written whole on a full disk";
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr("\": the disk is full."));
        }
    }
    target.expectUntouched();

    // Each package carries the moment it was made, in its manifest and its entries' times, which may pack a byte
    // shorter or longer: what it holds besides the manifest is the same.
    method->ExportMethod(target.path);
    const QList<ArchiveFile> written = ArchiveReader(target.path).readAll();
    const QList<ArchiveFile> expected = ArchiveReader(first).readAll();
    ASSERT_FALSE(expected.empty());
    const auto names = [](const QList<ArchiveFile>& files) {
        QStringList names;
        for (const ArchiveFile& file : files)
            names << file.name;
        return names;
    };
    EXPECT_EQ(names(written), names(expected));
    EXPECT_TRUE(written.mid(1) == expected.mid(1)) << "the package written after the full disk holds other files";
}

TEST(DiskFull, ABackupThatDoesNotFitSaysSoAndLeavesTheLastOne)
{
    SCOPED_TRACE(kSeedNote);
    UiDriver ui;
    TestServer server;
    TestDatabase database(server);
    TDatabaseList list("Default");
    TDatabaseItem& entry = list.Add();
    const ConnectionOptions options = database.options();
    entry.LocalConnection = false;
    entry.ServerName = options.host;
    entry.Port = QString::number(options.port);
    entry.DatabaseName = options.database;
    entry.SetUserName(options.user);
    entry.SetPassword(options.password);
    entry.NoLogonDlg = true;

    const Target target("firm.fbk");
    const auto backUp = [&](const QString& outcome) {
        ui.expectDialog<TFDBackupDialog>([&](QWidget& dialog) {
            ui.type(dialog, "edFileName", target.path);
            ui.click(dialog, "Local computer");
            ui.expectDialog<TFDLogResult>([&](TFDLogResult& log) {
                EXPECT_THAT(log.Text().toStdString(), HasSubstr(outcome.toStdString()));
                ui.trigger(log, "acClose");
            });
            ui.trigger(dialog, "acBackup");
            // A backup that failed leaves its dialog open for another try.
            if (dialog.isVisible())
                ui.trigger(dialog, "acCancel");
        });
        return entry.BackupDatabase();
    };
    // The backup of even an empty database takes over ten megabytes.
    const rlim_t room = roomBelow(10 * 1024 * 1024);
    {
        const FileSizeLimit full(room);
        EXPECT_FALSE(backUp("The disk is full: the backup does not fit on it.\nProcess failed."));
        ui.verify();
    }
    target.expectUntouched();

    EXPECT_TRUE(backUp("Process completed."));
    EXPECT_GT(QFileInfo(target.path).size(), qint64(room));
}

} // namespace
} // namespace quenley::test
