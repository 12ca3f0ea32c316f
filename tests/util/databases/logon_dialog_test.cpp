/*
 * Drives the logon window, the database list, the entry editor and the tools' windows as a user
 * would, by the object names of their boxes and commands, and reads the outcome back from the
 * fixture's list. The answer to a window, message or error is registered first and the command
 * that raises it triggered after, so the code inside an expectDialog callback runs later than the
 * lines around it suggest. Callbacks nest where one window opens another. Windows are shown before
 * they are examined, since visibility, sizes and captions are checked as they stand on the screen.
 */
#include "platform/system/files.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/theme/theme.h"
#include "support/ui/look_checks.h"
#include "support/ui/ui_driver.h"
#include "util/databases/backup/create_database_dialog.h"
#include "util/databases/backup/log_window.h"
#include "util/databases/dialogs/credential_prompt.h"
#include "util/databases/dialogs/database_edit_dialog.h"
#include "util/databases/dialogs/database_list_dialog.h"
#include "util/databases/dialogs/logon_dialog.h"
#include "util/databases/list_fixture.h"
#include "util/databases/offline/offline_list_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTreeWidgetItemIterator>
#include <gmock/gmock.h>

namespace quenley::test {
namespace {

// Adds the driver of the windows to the list's fixture. As a member of the derived struct it is
// destroyed before the list and the temporary folder, and a test's own dialogs, being locals, go
// before all three.
struct Logon : ListFixture
{
    // The row is counted in the view from 0, and the view is sorted by name while the list keeps
    // the order of adding: with "Laptop" added before "Firm", row 0 is Firm although Firm is
    // (*list)[1]. A row that does not exist gives a null item, which leaves nothing selected.
    void select(QWidget& dialog, int row)
    {
        auto& view = ui.find<QTreeWidget>(dialog);
        view.setCurrentItem(view.topLevelItem(row));
    }

    UiDriver ui;
};

/// The captions of the window's fields, as shown, without their mnemonics.
std::vector<QString> labels(QWidget& window)
{
    std::vector<QString> texts;
    // A label counts as visible only when its window and every parent up to it are shown, so for a
    // window not yet shown the result is empty. The text is copied before the mnemonics go, as
    // remove() changes the string it is called on; it takes out every "&", a doubled one as well.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible())
            texts.push_back(QString(label->text()).remove('&'));
    return texts;
}

TEST_F(Logon, AFirstUserConfiguresAndCreatesAStandaloneDatabase)
{
    // The folder does not exist yet and the file's name is not ASCII, so creating the database has
    // to cope with both.
    const QString file = folder.filePath("new folder/Одит.fdb");
    restart();
    TFDLogonDialog logon(*list);
    ui.show(logon);

    // Three callbacks deep: the list opens the editor, and the editor opens the creation window.
    // With an empty list there is nothing to edit, so only acNew leads on.
    ui.expectDialog<TFDDatabaseListDialog>([&](QWidget& databases) {
        EXPECT_FALSE(ui.isEnabled(databases, "acEdit"));
        ui.expectDialog<TFDDatabaseEditDialog>([&](QWidget& entry) {
            EXPECT_FALSE(ui.isShown(entry, "edServer"));
            ui.type(entry, "edName", "My audits");
            ui.type(entry, "edDatabase", file);
            ui.expectDialog<TFDCreateDatabaseDialog>([&](QWidget& create) {
                ui.screenshot(create, "database_create");
                ui.expectMessage("Create database?", "Yes");
                ui.trigger(create, "acCreate");
            });
            // The database is created while its entry is still being edited; saving the entry is a
            // step of its own.
            ui.trigger(entry, "acCreate");
            ui.trigger(entry, "acSave");
        });
        ui.trigger(databases, "acNew");
        ui.trigger(databases, "acClose");
    });
    ui.trigger(logon, "acDatabase");
    ui.screenshot(logon, "logon");

    // The first login has no username and must leave the window open, since the next lines type
    // one and log in with Return.
    ui.expectMessage("Please enter username.");
    ui.trigger(logon, "acLogin");
    ui.type(logon, "edUser", "SYSDBA");
    ui.press(logon, "Return");
    ASSERT_EQ(logon.result(), QDialog::Accepted);

    // The test itself does not call Save, so finding the entry after a reload proves that the
    // windows wrote it. The star shows that the only entry became the default.
    restart();
    EXPECT_EQ(names(), "My audits*");
    list->DefaultDatabase()->SetUserName(logon.LoginName());
    // Opening a connection proves that the file is a real database at the path typed, more than
    // its mere existence would.
    EXPECT_NO_THROW(Connection(list->DefaultDatabase()->GetConnectionOptions()));
}

// Zeta is added first and is thus the default. Choosing alpha fills in its user at once, but the
// star moves only with acLogin, so a choice that is abandoned leaves the default as it was.
TEST_F(Logon, ShowsTheDefaultEntryAndChangesItOnlyOnLogin)
{
    add("Zeta").SetUserName("zoe");
    add("alpha").SetUserName("ana");
    TFDLogonDialog logon(*list);
    ui.show(logon);
    EXPECT_THAT(labels(logon), testing::IsSupersetOf({"Database:", "Account type:", "Username:", "Password:"}));
    // The box is sorted without regard to case: by character code "Z" comes before "a", and Zeta
    // would be first.
    EXPECT_EQ(ui.find<QComboBox>(logon, "cbDatabases").itemText(0), "alpha");
    EXPECT_EQ(ui.text(logon, "cbDatabases") + logon.LoginName(), "Zetazoe");

    ui.type(logon, "cbDatabases", "alpha");
    EXPECT_EQ(logon.LoginName(), "ana");
    EXPECT_EQ(names(), "Zeta* alpha");

    // Windows authentication needs no username, so the box is hidden and LoginName() is empty
    // although alpha's entry has "ana".
    ui.trigger(logon, "acWindows");
    EXPECT_FALSE(ui.isShown(logon, "edUser"));
    ui.trigger(logon, "acLogin");
    EXPECT_EQ(names(), "Zeta alpha*");
    EXPECT_TRUE(logon.IsWindowsAuth());
    EXPECT_EQ(logon.LoginName(), "");
}

TEST_F(Logon, EntriesAreEditedCopiedAndDeleted)
{
    add("Laptop");
    add("Firm", clAllUsers).SetPassword("kept");
    TFDDatabaseListDialog databases(*list);
    ui.show(databases);
    // The default entry is chosen as the list opens.
    EXPECT_TRUE(ui.isEnabled(databases, "acBackup"));
    // Runs one command on the view's first row, fills in a server's entry and leaves by the given
    // button. Row 0 is Firm until a copy exists; "Copy of Firm" then sorts before it.
    const auto edit = [&](const QString& command, const QString& button, const QString& caption) {
        select(databases, 0);
        ui.expectDialog<TFDDatabaseEditDialog>([&](QWidget& entry) {
            EXPECT_EQ(entry.windowTitle(), caption);
            ui.type(entry, "icbConnection", "Network (connect to a database server)");
            ui.type(entry, "edServer", "srv");
            ui.type(entry, "edPort", "3051");
            ui.screenshot(entry, "database_edit");
            ui.trigger(entry, button);
        });
        ui.trigger(databases, command);
    };

    edit("acNew", "acCancel", "Database");
    edit("acEdit", "acCancel", "Database: Firm");
    // Both rounds typed a server and cancelled; Firm is still local, so the editor does not write
    // to the entry while it is being filled in.
    EXPECT_TRUE((*list)[1].LocalConnection);
    // Typed with its port, as the server's clients take it, the server's name is the server's and the port its own.
    select(databases, 0);
    ui.expectDialog<TFDDatabaseEditDialog>([&](QWidget& entry) {
        ui.type(entry, "icbConnection", "Network (connect to a database server)");
        ui.type(entry, "edServer", "localhost/3051");
        ui.type(entry, "edPort", "");
        ui.trigger(entry, "acSave");
    });
    ui.trigger(databases, "acEdit");
    EXPECT_EQ((*list)[1].ServerName + '|' + (*list)[1].Port, "localhost|3051");

    edit("acEdit", "acSave", "Database: Firm");
    edit("acCopy", "acSave", "Database: Copy of Firm");
    EXPECT_EQ(names(), "Laptop* Firm Copy of Firm");
    // The copy's password was not typed in any window: it came over from Firm with the rest of the
    // entry.
    EXPECT_EQ((*list)[1].ServerAndPort() + u' ' + (*list)[2].Password(), "srv/3051 kept");
    // A server's entry names the server and its port before the file, a file of this computer only the file.
    QStringList shown;
    for (QTreeWidgetItemIterator row(&ui.find<QTreeWidget>(databases)); *row; ++row)
        shown << (*row)->text(0) + ": " + (*row)->text(1);
    const QString firm = folder.filePath("Firm.fdb");
    EXPECT_EQ(shown, QStringList({"Copy of Firm: srv/3051:" + firm, "Firm: srv/3051:" + firm,
                                  "Laptop: " + folder.filePath("Laptop.fdb")}));
    ui.screenshot(databases, "database_list");

    // A deletion is asked first, since the list is saved as the dialog closes: No keeps the entry.
    select(databases, 1);
    // The view now reads Copy of Firm, Firm, Laptop, so row 1 is Firm, which is (*list)[1] too.
    ui.expectMessage("Delete the entry \"Firm\" from the list of databases?", "No");
    ui.trigger(databases, "acDelete");
    ui.verify();
    EXPECT_EQ(names(), "Laptop* Firm Copy of Firm");
    // The row is not selected again: after No, the same entry is still the current one.
    ui.expectMessage("Delete the entry \"Firm\" from the list of databases?", "Yes");
    ui.trigger(databases, "acDelete");
    EXPECT_EQ(names(), "Laptop* Copy of Firm");
}

// The database ID names the folder of a database's offline copies. An entry copied for another database, such as one
// to restore a backup beside the first, takes an ID of its own: with the first's, both would offer the same offline
// copies, and a return prepared from the one would be merged into the other. A second entry for the same database
// keeps the ID, and with it the copies.
TEST_F(Logon, ACopyForAnotherDatabaseTakesADatabaseIDOfItsOwn)
{
    add("Firm").DatabaseID = "HF";
    TFDDatabaseListDialog databases(*list);
    ui.show(databases);
    select(databases, 0);
    // Saved unchanged, the copy has Firm's file and so may share its ID.
    ui.expectDialog<TFDDatabaseEditDialog>([&](QWidget& entry) { ui.trigger(entry, "acSave"); });
    ui.trigger(databases, "acCopy");
    ASSERT_EQ(names(), "Firm* Copy of Firm");
    EXPECT_EQ((*list)[1].DatabaseID, "HF");

    // Row 1 is the original, as "Copy of Firm" sorts first.
    select(databases, 1);
    ui.expectDialog<TFDDatabaseEditDialog>([&](QWidget& entry) {
        ui.type(entry, "edName", "Firm restored");
        ui.type(entry, "edDatabase", folder.filePath("Restored.fdb"));
        // Name and file are changed but the ID is still the copied "HF", which Firm holds for
        // another file. The save is refused, and the editor stays open for the ID to be corrected.
        ui.expectError("\"Firm\" has the database ID \"HF\"");
        ui.trigger(entry, "acSave");
        // A failed ASSERT returns from this callback only; the test goes on after the command that
        // opened the window.
        ASSERT_TRUE(entry.isVisible()) << "saved with the database ID of another database";
        ui.screenshot(entry, "database_copy_id_taken");
        ui.type(entry, "edDatabaseID", "HFR");
        ui.trigger(entry, "acSave");
    });
    ui.trigger(databases, "acCopy");
    ASSERT_EQ(names(), "Firm* Copy of Firm Firm restored");
    EXPECT_EQ((*list)[2].DatabaseID, "HFR");
    EXPECT_NE((*list)[2].BaseOfflineFolder(), (*list)[0].BaseOfflineFolder());

    // The entry edited is no other database of its ID.
    select(databases, 2);
    ui.expectDialog<TFDDatabaseEditDialog>([&](QWidget& entry) {
        ui.type(entry, "edDatabase", folder.filePath("Moved.fdb"));
        ui.trigger(entry, "acSave");
    });
    ui.trigger(databases, "acEdit");
    EXPECT_EQ((*list)[2].DatabaseName, folder.filePath("Moved.fdb"));
}

TEST_F(Logon, ALevelThatCannotBeSavedTakesNoEntries)
{
    list->ProgramFolder = folder.filePath("missing/");
    // The list was made with a program folder that exists, so the levels are checked again once
    // the path leads nowhere.
    list->CheckConfigPermissions();

    TFDDatabaseEditDialog mine(add("Mine"));
    ui.show(mine);
    ui.type(mine, "icbLocation", "Application folder (usable when using a shared folder)");
    EXPECT_TRUE(ui.isShown(mine, "lbLocationError"));
    // The refusal leaves the entry untouched: its Location is still clUser although the box shows
    // the other level.
    ui.expectError("Selected config location is not available.");
    ui.trigger(mine, "acSave");
    EXPECT_TRUE(mine.isVisible());
    EXPECT_EQ((*list)[0].Location, clUser);

    TFDDatabaseEditDialog shipped(add("Shipped", clLocal));
    ui.show(shipped);
    // Both parts must be false: neither may the entry be saved nor its name be edited.
    EXPECT_FALSE(ui.isEnabled(shipped, "acSave") || ui.find(shipped, "edName").isEnabled());
    ui.screenshot(shipped, "database_edit_locked");
    shipped.close();

    // A copy of its entry is the user's own, which is saved.
    TFDDatabaseListDialog databases(*list);
    ui.show(databases);
    auto& entries = ui.find<QTreeWidget>(databases);
    // Searched by name at any depth, so the test does not rest on the row. With no match, value(0)
    // is null and nothing would be selected.
    entries.setCurrentItem(entries.findItems("Shipped", Qt::MatchStartsWith | Qt::MatchRecursive).value(0));
    ui.expectDialog<TFDDatabaseEditDialog>([&](QWidget& copy) {
        EXPECT_EQ(ui.text(copy, "icbLocation"), "Current user");
        ui.trigger(copy, "acSave");
    });
    ui.trigger(databases, "acCopy");
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ((*list)[2].Name, "Copy of Shipped");
    EXPECT_EQ((*list)[2].Location, clUser);
}

/// The room below the database editor's boxes.
DialogRoom RoomOf(QWidget& dialog)
{
    // The error's label counts as a box, though it is not one to type in, so that the room is
    // measured with it taken into account.
    static const QStringList boxes{"edName", "edDatabaseID", "icbConnection", "edServer",
                                   "edPort", "edDatabase",   "icbLocation",   "lbLocationError"};
    return roomBelowEditors(dialog, [](const QWidget& box) { return boxes.contains(box.objectName()); });
}

// The editor is as high as what it shows: a file of this computer, a server's name and port, or the error of a level
// that cannot be saved. What is shown after it opened makes it grow, and squeezes nothing; what is hidden again gives
// its room back.
TEST_F(Logon, TheDatabaseEditorIsAsHighAsWhatItShows)
{
    list->ProgramFolder = folder.filePath("missing/");
    list->CheckConfigPermissions();
    TDatabaseItem& server = add("Firm");
    server.LocalConnection = false;
    server.ServerName = "audit-server";
    // The room below the last box must be more than nothing and less than two lines of text. The
    // bounded size equals the size only if neither side is too large: 500 by 800 would become 500
    // by 768 and fail.
    const auto fits = [](QWidget& dialog, const char* shown) {
        SCOPED_TRACE(shown);
        const DialogRoom room = RoomOf(dialog);
        EXPECT_GT(room.belowTheEditors, 0);
        EXPECT_LT(room.belowTheEditors, 2 * dialog.fontMetrics().lineSpacing());
        EXPECT_EQ(room.squeezed, QStringList());
        EXPECT_EQ(dialog.size().boundedTo({1366, 768}), dialog.size());
    };

    TFDDatabaseEditDialog laptop(add("Laptop"));
    ui.show(laptop);
    EXPECT_FALSE(ui.isShown(laptop, "edServer"));
    fits(laptop, "a file of this computer");
    ui.type(laptop, "icbConnection", "Network (connect to a database server)");
    EXPECT_TRUE(ui.isShown(laptop, "edServer"));
    fits(laptop, "switched to a server");
    ui.type(laptop, "icbLocation", "Application folder (usable when using a shared folder)");
    EXPECT_TRUE(ui.isShown(laptop, "lbLocationError"));
    fits(laptop, "a level that cannot be saved");
    // Both changes are undone, so the editor must shrink as well as grow to pass the same limits
    // again.
    ui.type(laptop, "icbLocation", "Current user");
    ui.type(laptop, "icbConnection", "Standalone (work on your computer)");
    EXPECT_FALSE(ui.isShown(laptop, "edServer"));
    EXPECT_FALSE(ui.isShown(laptop, "lbLocationError"));
    fits(laptop, "back to a file of this computer");
    // A height that the user gives it holds while what it shows changes.
    const int chosen = laptop.height() + 60;
    laptop.resize(laptop.width(), chosen);
    ui.type(laptop, "icbConnection", "Network (connect to a database server)");
    ui.type(laptop, "icbConnection", "Standalone (work on your computer)");
    // Lets pending work on the layout finish, as a late change of height would otherwise go
    // unnoticed.
    UiDriver::settle();
    EXPECT_EQ(laptop.height(), chosen);

    // Here the server's boxes are shown from the start, so the opening height is tested and not
    // the growth.
    TFDDatabaseEditDialog firm(server);
    ui.show(firm);
    EXPECT_TRUE(ui.isShown(firm, "edServer"));
    fits(firm, "a server's entry");
}

TEST_F(Logon, CreatingReplacesAFileOnlyOnAnExplicitYesAndNeverAnOpenOne)
{
    TDatabaseItem& item = add("Work");
    item.SetUserName("SYSDBA");
    // Any content will do to make the file exist, and a known one shows whether it was touched.
    replaceFile(item.DatabaseName, "evidence");
    TFDCreateDatabaseDialog create(item);
    ui.show(create);
    // Two questions come in this order: whether to create at all, answered Yes, and whether to
    // replace the existing file, answered with the button given.
    const auto answer = [&](const QString& button) {
        ui.expectMessage("Create database?", "Yes");
        ui.expectMessage("already exists", button);
        ui.trigger(create, "acCreate");
    };

    answer("No");
    EXPECT_EQ(readFile(item.DatabaseName), "evidence");
    answer("Yes");
    EXPECT_EQ(create.result(), QDialog::Accepted);

    // Kept in a named variable so that the connection stays open during the next line; a temporary
    // would be closed at the end of its own statement.
    const Connection open(item.GetConnectionOptions());
    EXPECT_THROW(item.CreateLocalDatabaseFromFDB(item.DatabaseName), Error);
}

TEST_F(Logon, TheToolsWindowsReadWholeInBothPalettesAndHaveTheirHelp)
{
    TDatabaseItem& entry = add("Firm");
    entry.LocalConnection = false;
    entry.ServerName = "audit-server";
    entry.Port = "3051";
    entry.DatabaseID = "firm";
    QMap<QString, QString> login{{"user_name", "SYSDBA"}};
    for (const char* palette : {"Default", "Dark"}) {
        // The palette is set before the windows are built, and each pass builds them anew, so none
        // carries over the look of the other palette.
        Theme::instance().setPaletteName(palette);
        TFDCreateDatabaseDialog create(entry);
        TFDLogonLTDlg prompt(login);
        TFDOfflineDBListDialog offline(entry);
        TFDLogResult log(9103);
        log.AppendString("gbak:readied database audit-server/3051:/data/firm.fdb for backup");
        log.Flush();
        const std::pair<const char*, QDialog*> windows[] = {
            {"create", &create}, {"credentials", &prompt}, {"offline", &offline}, {"log", &log}};
        for (const auto& [name, window] : windows) {
            SCOPED_TRACE(name);
            ui.show(*window);
            ui.screenshot(*window, QString("tools_%1_%2").arg(QString(palette).toLower(), name));
            EXPECT_THAT(lookFaults(*window), testing::IsEmpty());
            EXPECT_NE(helpContext(window), 0);
            if (window == &prompt) {
                EXPECT_THAT(labels(prompt), testing::IsSupersetOf({"Username:", "Password:"}));
            }
            EXPECT_EQ(window->size().boundedTo({1366, 768}), window->size());
            window->close();
        }
    }
    // The theme is one object for the whole process, so the palette is put back for the tests that
    // run after this one.
    Theme::instance().setPaletteName("Default");
}

} // namespace
} // namespace quenley::test
