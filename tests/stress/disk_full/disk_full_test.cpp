#include "engagement/file_plugins/file_plugins.h"
#include "engagement/files/file_item.h"
#include "engagement/files/files_fixture.h"
#include "platform/system/files.h"
#include "practice/people/countries/countries_form.h"
#include "support/app/test_app.h"
#include "support/file_size_limit.h"
#include "util/databases/backup/backup_dialogs.h"
#include "util/databases/backup/log_window.h"
#include "util/databases/database_list.h"
#include "util/procs/compression.h"

#include <QDir>
#include <QRandomGenerator>

#include <gmock/gmock.h>

// A disk that fills up while the program writes a file: each time the user is told, and the file that was there
// before is there still, byte for byte, with nothing left beside it.

namespace quenley::test {
namespace {

using testing::HasSubstr;

constexpr rlim_t kRoomLeft = 32 * 1024;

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
    services.restart("ANNA");
    const Target target("confirmation.bin");
    {
        const FileSizeLimit full(kRoomLeft);
        ui.expectError("File too large");
        saveTo(target.path);
        ui.verify();
    }
    target.expectUntouched();

    saveTo(target.path);
    EXPECT_EQ(readFile(target.path), content);
}

TEST(DiskFull, AnExportThatDoesNotFitSaysSoAndLeavesTheOldFile)
{
    TestApp app(TestApp::Server);
    app.database().execute("execute block as declare n int = 0; begin while (n < 676) do begin"
                           " insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values"
                           " (ascii_char(65 + :n / 26) || ascii_char(65 + mod(:n, 26)), 'Country ' || :n ||"
                           " ' of the long name that every exported row repeats'); n = n + 1; end end");
    auto& countries = app.open<TNomCountriesFormEdit>("acNomCountries");
    const Target target("countries.xml");
    {
        const FileSizeLimit full(kRoomLeft);
        app.ui.expectFile(target.path, "XML");
        app.ui.expectMessage("already exists", "Yes");
        app.ui.expectError("File too large");
        app.ui.trigger(countries, "acExport");
        app.ui.verify();
    }
    target.expectUntouched();

    app.ui.expectFile(target.path, "XML");
    app.ui.expectMessage("already exists", "Yes");
    app.ui.trigger(countries, "acExport");
    EXPECT_THAT(readFile(target.path).toStdString(), HasSubstr("Country 675 of the long name"));
}

TEST(DiskFull, ABackupThatDoesNotFitSaysSoAndLeavesTheLastOne)
{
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
        });
        return entry.BackupDatabase();
    };
    {
        const FileSizeLimit full(kRoomLeft);
        EXPECT_FALSE(backUp("Process failed."));
        ui.verify();
    }
    target.expectUntouched();

    EXPECT_TRUE(backUp("Process completed."));
    EXPECT_GT(QFileInfo(target.path).size(), qint64(kRoomLeft));
}

} // namespace
} // namespace quenley::test
