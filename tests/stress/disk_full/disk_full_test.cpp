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
#include "engagement/offline/merge/merge_fixture.h"
#include "engagement/offline/package/offline_package.h"
#include "engagement/offline/windows/return_form.h"
#include "methodology/model/root/audit_method.h"
#include "platform/archive/archive.h"
#include "platform/report/exports/exports.h"
#include "platform/report/preview/preview_window.h"
#include "platform/system/files.h"
#include "practice/people/countries/countries_form.h"
#include "stress/earlier_copy.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/file_size_limit.h"
#include "support/report/sample_ledger.h"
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

/// Every file of a folder, by its name, with its content.
std::map<QString, QByteArray> filesIn(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = readFile(QDir(folder).filePath(name));
    return files;
}

/// A report exported from its preview in each format that the preview offers, on a disk that fills up: the user is
/// told, and what the last export of the report, before it changed, wrote is there as it was, alone. A format of
/// pictures writes a file for each page: the pages of the last export are there, every one as it was, never some of
/// them replaced by the new export's.
TEST(DiskFull, AReportExportThatDoesNotFitSaysSoAndLeavesTheLastOne)
{
    SCOPED_TRACE(kSeedNote);
    UiDriver ui;
    SampleLedger ledger{120};
    const auto report = [&](const QString& caption) {
        return report::prepare(houseTemplate(QString(R"(<page>
            <table source='Invoices' caption='%1'>
              <group by='CITY' total='Subtotal'/>
              <column caption='Number' field='NUMBER'/><column caption='Issued' field='ISSUED'/>
              <column caption='Amount' field='AMOUNT' style='money' total='sum'/>
            </table></page>)")
                                                 .arg(caption)),
                               ledger.environment());
    };
    const report::Document before = report("Invoices (draft)"), now = report("Invoices");
    ASSERT_GT(now.pages.size(), 2u);
    report::PreviewWindow earlier{before}, window{now};
    QTemporaryDir folder, elsewhere;
    const auto exportAs = [&](report::PreviewWindow& from, const QString& into, const report::ExportFormat& format) {
        const QString path = QDir(into).filePath("report." + format.extension);
        ui.expectFile(path);
        if (QFileInfo::exists(path))
            ui.expectMessage("already exists", "Yes");
        ui.trigger(from, "acExport:" + format.key);
        ui.verify();
    };
    QRandomGenerator random{quint32(kSeed)};
    for (const report::ExportFormat& format : report::exportFormats()) {
        SCOPED_TRACE(format.key.toStdString());
        for (const QTemporaryDir* emptied : {&folder, &elsewhere})
            for (const QString& name : QDir(emptied->path()).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(emptied->filePath(name));
        // How big the new export's files are, written elsewhere.
        exportAs(window, elsewhere.path(), format);
        const std::map<QString, QByteArray> written = filesIn(elsewhere.path());
        ASSERT_FALSE(written.empty());
        qint64 biggest = 0;
        for (const auto& [name, content] : written)
            biggest = std::max(biggest, qint64(content.size()));
        exportAs(earlier, folder.path(), format);
        const std::map<QString, QByteArray> last = filesIn(folder.path());
        ASSERT_EQ(last.size(), written.size());
        // Beside a room below the biggest file, one in which the first page fits and a later one does not, where a
        // later one is bigger.
        std::vector<rlim_t> rooms{roomBelow(biggest)};
        const qint64 first = written.begin()->second.size();
        if (format.isPicture && biggest > first + 1)
            rooms.push_back(rlim_t(first + 1 + random.bounded(quint64(biggest - first - 1))));
        for (const rlim_t room : rooms) {
            SCOPED_TRACE(room);
            {
                const FileSizeLimit full(room);
                ui.expectError("\": the disk is full.");
                exportAs(window, folder.path(), format);
            }
            EXPECT_TRUE(filesIn(folder.path()) == last)
                << "the folder holds " << testing::PrintToString(QDir(folder.path()).entryList(QDir::Files));
        }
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
    qint64 smallest = biggestFile(target);
    for (QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        if (const qint64 size = QFileInfo(it.next()).size(); size > 16)
            smallest = std::min(smallest, size);
    // Less than the biggest of its files takes, which may be the first written or the last, and less than the smallest:
    // next to no room, which the first file written meets.
    for (const rlim_t room : {roomBelow(biggestFile(target)), roomBelow(smallest)}) {
        SCOPED_TRACE(room);
        {
            const FileSizeLimit full(room);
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
    }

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
    const qint64 packed = QFileInfo(root.filePath("first.qof")).size();
    // The firm's tickmarks are the first file that a package writes.
    QDirIterator tickmarks(base, {offline_package::kTickmarksFile}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(tickmarks.hasNext());
    const qint64 tickmarksSize = QFileInfo(tickmarks.next()).size();
    ASSERT_GT(tickmarksSize, 16);
    const Target portable("calder.qof");
    const auto traces = [&] {
        return QStringList{app.database().rows("select DATA_ID, DATA_NAME from CORE_OFFLINE_DATA order by 1").join(','),
                           readFile(base + kOfflineListFile), folderContents(base).join(',')};
    };
    const QStringList before = traces();
    // Beside the room drawn below the portable file, one below the tickmarks' file.
    for (const rlim_t room : {roomBelow(packed), roomBelow(tickmarksSize)}) {
        SCOPED_TRACE(room);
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
    }

    EXPECT_TRUE(TOfflinePackageWriter::GetOfflineData("Laptop", {firm.engagement}, portable.path));
    EXPECT_GT(QFileInfo(portable.path).size(), packed / 2);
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

/// Anna's return, prepared on her offline copy while its disk fills up: she is told, no half return waits to be
/// merged, and once there is room the next preparation brings the server all her work, of before and since.
class ReturnOnAFullDisk : public OfflineMergeFixture
{
protected:
    /// The engagements that the return window offers from the package.
    std::vector<qint64> offered()
    {
        for (const TPreparedPackage& prepared : PreparedPackages(offline.path() + '/'))
            if (prepared.ID == package)
                return prepared.Engagements;
        return {};
    }
};

TEST_F(ReturnOnAFullDisk, AReturnPreparedOnAFullDiskSaysSoAndTheNextOneBringsAllTheWork)
{
    SCOPED_TRACE(kSeedNote);
    workOffline();
    prepare();
    ASSERT_EQ(offered(), std::vector<qint64>{auditID});
    const QString packageFolder = offline.filePath(QString::number(package));
    // Since the return that waits: a note on B21, and a file on it that no compression shrinks.
    copy->execute("insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'Seen since')",
                  {{"I", b21}, {"A", auditID}});
    copy->execute("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) select FOLDER_ID, "
                  "'since.bin', :D from GET_FOLDER_ID_STEP_ITEM(:I, :A)",
                  {{"I", b21}, {"A", auditID}, {"D", CompressStream(noise(64 * 1024, 21))}});
    const QStringList waiting = folderContents(packageFolder);
    const qint64 listed = QFileInfo(listFile()).size();
    ASSERT_GT(biggestFile(packageFolder), listed);
    // On the full disk the copy is opened through the server, whose own scratch files, which the engine writes first,
    // do not fill up: the disk that fills up is the return's. Below the biggest file that a return writes, and below
    // its list of engagements, which is saved last, also where the return failed before it.
    copy->admin().close();
    ConnectionOptions served = db.options();
    served.database = copy->options().database;
    for (const rlim_t room : {roomBelow(64 * 1024), roomBelow(listed)}) {
        SCOPED_TRACE(room);
        Connection onServer(served);
        {
            const FileSizeLimit full(room);
            try {
                TAuditDataOfflineReturn::Prepare(onServer, offlineCopy(), {auditID});
                ADD_FAILURE() << "The return was prepared whole on a full disk";
            } catch (const Error& error) {
                EXPECT_THAT(error.message().toStdString(), HasSubstr("the disk is full"));
            }
        }
        // Nothing of a return that was cut waits, whole or in part, to be merged as if it were whole: the return that
        // waited is there as it was, or no longer offered.
        if (offered().empty()) {
            EXPECT_EQ(QDir(packageFolder + "/Outbox").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList{});
        } else {
            EXPECT_EQ(folderContents(packageFolder), waiting);
        }
    }
    copy->admin().open(copy->options());

    prepare();
    ASSERT_EQ(offered(), std::vector<qint64>{auditID});
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    std::vector<std::string> work;
    for (const QString& line : serverWork())
        work.push_back(line.toStdString());
    for (const char* line :
         {"B12|b12.txt|", "B21|b21.txt|", "B21|since.bin|", "note B11|Counted twice|", "note B21|Seen since|"})
        EXPECT_THAT(work, testing::Contains(testing::StartsWith(line)));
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
