/*
 * Plays logons against databases of differing versions and checks which questions, refusals and
 * updates follow. A test sets the stored version, adds scripts that each lead from one version to
 * the next, prepares the replies in the order the dialogs appear, and then logs on. The outcome is
 * read from the logon's result, the version left in the parameters and the marks that scripts
 * insert, whose order shows what ran and when.
 */
#include "journeys/database_update/update_fixture.h"
#include "platform/data/errors.h"
#include "platform/data/statement_hook.h"
#include "util/databases/backup/backup_dialogs.h"
#include "util/databases/backup/log_window.h"
#include "util/progress/progress_steps_dialog.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const QString kMustUpdate = "To work with this database, you must update it.";
const QString kMayUpdate = "The database can be updated to a newer version.";
const QString kNoBackup = "No backup created.";

class DatabaseUpdate : public UpdateFixture
{
protected:
    using UpdateFixture::UpdateFixture;

    // Capturing by value gives the steps their own copy of the file name, so they do not depend on
    // the caller's string. Both dialogs belong to one step: the backup dialog, and its log, which
    // is dismissed.
    void backUpTo(const QString& file)
    {
        then([=, this] {
            ui.expectDialog<TFDBackupDialog>([=, this](TFDBackupDialog& dialog) {
                ui.type(dialog, "edFileName", file);
                ui.trigger(dialog, "acBackup");
            });
            ui.expectDialog<TFDLogResult>([](TFDLogResult& log) { log.reject(); });
        });
    }
};

// Selects TestServices::Server for the tests that open a second connection as ANNA and check her
// rights in the database itself.
class DatabaseUpdateOnServer : public DatabaseUpdate
{
protected:
    DatabaseUpdateOnServer() : DatabaseUpdate(TestServices::Server) {}
};

TEST_F(DatabaseUpdateOnServer, TheAdministratorUpdatesAfterABackupAndResumesAfterAFailure)
{
    services.addUser("ANNA", {{"Contractors", aclRead}});
    // With the right taken away, the count at the end of the test can succeed only if the update
    // has granted it again.
    db.execute("revoke all on CRM_CONTRACTORS from ANNA");
    setSystemParam("DB_VERSION", "2.5.3.38");
    setSystemParam("DB_UPDATED", "01.02.2024");
    addScript("Version 2.5.3", "Quenley", "2.5.3.38", "2.5.3.39",
              {"create procedure ADD_MARK (NAME varchar(20)) as begin insert into MARKS (NAME) values (:NAME); end",
               "execute procedure ADD_MARK('first')"});
    // LATE does not exist yet, so the second statement fails after the mark is inserted. The error
    // text counts statements from 0 and calls it Query: 1.
    addScript("Version 2.5.4", "Quenley", "2.5.3.39", "2.5.4.1", {mark("second"), "delete from LATE"});
    // A script without statements still moves the version on, here to 2.5.4.10.
    addScript("Version 2.5.4", "Quenley", "2.5.4.1", "2.5.4.10");

    expectRefusal("Log in as administrator to update the database.", "ANNA");

    answer(kMustUpdate, "Yes");
    backUpTo(folder.filePath("before.fbk"));
    then([this] {
        ui.expectDialog([this](QWidget& question) {
            // The progress window is still open while the question is asked, so it can be captured
            // from inside this handler.
            ui.screenshot(*ui.windows<TProgressStepsDialog>().at(0), "database_update_progress");
            EXPECT_THAT(question.findChild<QLabel*>("qt_msgbox_label")->text().toStdString(),
                        testing::HasSubstr("Module: Quenley\nVersion: 2.5.3.39 - 2.5.4.1\nQuery: 1\n"));
            ui.click(question, "No");
        });
    });
    EXPECT_FALSE(logOn());
    EXPECT_GT(QFileInfo(folder.filePath("before.fbk")).size(), 0);
    // The version advances script by script: the first script is complete, the second is not. The
    // update date stays as it was, because the whole run did not finish.
    EXPECT_EQ(systemParam("DB_VERSION"), "2.5.3.39");
    EXPECT_EQ(systemParam("DB_UPDATED"), "01.02.2024");

    db.execute("create table LATE (ID integer)");
    answer(kMustUpdate, "Yes");
    declineBackup();
    answer(kNoBackup, "Yes");
    EXPECT_TRUE(logOn());
    // The interrupted script starts again from its first statement, and the mark from the failed
    // attempt was kept, so second appears twice.
    EXPECT_THAT(marks(), ElementsAre("first", "second", "second"));
    EXPECT_EQ(systemParam("DB_VERSION"), "2.5.4.10");
    EXPECT_THAT(systemParam("DB_UPDATED").toStdString(), testing::MatchesRegex("[0-9]{2}.[0-9]{2}.[0-9]{4}"));
    EXPECT_NE(systemParam("DB_UPDATED"), "01.02.2024");

    EXPECT_TRUE(logOn("ANNA"));
    Connection anna(db.options("ANNA"));
    EXPECT_EQ(anna.defaultTransaction().scalar(SqlText::dynamic("select count(*) from CRM_CONTRACTORS")), 0);
}

/// The renewal of the permissions is an update's last step. Cut off, it is made at the next logon of an administrator,
/// and until then a user is told why a function may be refused.
TEST_F(DatabaseUpdateOnServer, PermissionsThatAnUpdateLeftUnrenewedAreRenewedAtTheNextAdministratorsLogon)
{
    services.addUser("ANNA", {{"Contractors", aclRead}});
    db.execute("revoke all on CRM_CONTRACTORS from ANNA");
    setSystemParam("DB_VERSION", "2.5.4.2");
    addScript("Version 2.5.4", "Quenley", "2.5.4.2", "2.5.4.10", {mark("after")});
    // Opens a new connection on each call and turns a database error into false; other exceptions
    // pass through and fail the test.
    const auto annaReads = [&] {
        try {
            Connection anna(db.options("ANNA"));
            anna.defaultTransaction().scalar(SqlText::dynamic("select count(*) from CRM_CONTRACTORS"));
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    };
    {
        // The hook is registered with this object, whose life ends with the block, because the
        // later logons must run without the simulated failure.
        const QObject cutting;
        beforeEachStatement().add(&cutting, [](const SqlText& sql) {
            if (sql.text().contains("ACL_UPDATE_ALL_USERS"))
                throw Error("The server went away.");
        });
        answer(kMayUpdate, "Yes");
        declineBackup();
        answer(kNoBackup, "Yes");
        expectRefusal("The server went away.");
    }
    // The scripts were finished before the cut, so the version is already the new one and cannot
    // tell that the permissions are still outstanding.
    EXPECT_EQ(systemParam("DB_VERSION"), "2.5.4.10");
    EXPECT_FALSE(annaReads());

    answer("The permissions were not renewed after the database's last update", "OK");
    // The notice does not keep ANNA out, but her logon does not renew anything either: only the
    // administrator's logon below does.
    EXPECT_TRUE(logOn("ANNA"));
    EXPECT_FALSE(annaReads());

    EXPECT_TRUE(logOn());
    EXPECT_TRUE(annaReads());
    EXPECT_TRUE(logOn("ANNA")) << "told again once renewed";
}

TEST_F(DatabaseUpdate, AnOptionalUpdateCanBePutOffAndAFailingStatementSkipped)
{
    services.addUser("ANNA");
    setSystemParam("DB_VERSION", "2.5.4.2");
    // The first statement is not valid SQL. Answering Yes to its error goes on to the next one, so
    // the mark after is inserted and the version still reaches 2.5.4.10.
    addScript("Version 2.5.4", "Quenley", "2.5.4.2", "2.5.4.10", {"nonsense", mark("after")});

    answer(kMayUpdate, "Cancel");
    EXPECT_FALSE(logOn());
    answer(kMayUpdate, "No");
    EXPECT_TRUE(logOn());
    answer(kMayUpdate, "Yes");
    declineBackup();
    // No to going on without a backup ends the logon before a script runs, whereas No to the
    // update itself lets the user in.
    answer(kNoBackup, "No");
    EXPECT_FALSE(logOn());
    answer(kMayUpdate, "Yes");
    expectRefusal("Log in as administrator to update the database.", "ANNA");
    EXPECT_THAT(marks(), IsEmpty());

    db.admin().close();
    answer(kMayUpdate, "Yes");
    backUpTo(folder.filePath("before.fbk"));
    answer("Error in update", "Yes");
    EXPECT_TRUE(logOn());
    db.admin().open(db.options());
    EXPECT_THAT(marks(), ElementsAre("after"));
    EXPECT_EQ(systemParam("DB_VERSION"), "2.5.4.10");
}

// The default backup's folder is gone: that is told, and the user decides as after any backup that was not made.
TEST_F(DatabaseUpdate, ADefaultBackupThatCannotBeginIsNoBackupAndTheUserDecides)
{
    setSystemParam("DB_VERSION", "2.5.4.2");
    addScript("Version 2.5.4", "Quenley", "2.5.4.2", "2.5.4.10", {mark("after")});
    // No folder of this name has been created, which is what makes the default backup fail at its
    // start.
    services.backupFolder = folder.filePath("gone");
    // Prepares the three replies up to the failure message, which is recognised by the folder's
    // name in it. The caller adds the reply that decides whether to go on.
    const auto defaultBackup = [this] {
        answer(kMayUpdate, "Yes");
        answer("Create database backup with default parameters?", "Yes");
        answer("gone/", "OK");
    };

    defaultBackup();
    answer(kNoBackup, "No");
    EXPECT_FALSE(logOn());
    EXPECT_THAT(marks(), IsEmpty());
    EXPECT_EQ(systemParam("DB_VERSION"), "2.5.4.2");

    defaultBackup();
    answer(kNoBackup, "Yes");
    EXPECT_TRUE(logOn());
    EXPECT_THAT(marks(), ElementsAre("after"));
    EXPECT_EQ(systemParam("DB_VERSION"), "2.5.4.10");
}

TEST_F(DatabaseUpdate, UpdateOnlyAsksNothingAndRunsTheFrameworksScriptsFirst)
{
    setSystemParam("DB_VERSION", "2.5.3.39");
    addScript("Version 2.5.4", "Quenley", "2.5.3.39", "2.5.4.10", {mark("product")});
    addScript("Version 2.5.4", "Vel", "1.0.0.0", "1.0.0.1", {mark("framework")});
    services.switches = {"--updateonly"};
    // With this switch the logon returns false even though the update succeeds, so success has to
    // be read from the marks. The framework's mark comes first although its script was added last.
    EXPECT_FALSE(logOn());
    EXPECT_THAT(marks(), ElementsAre("framework", "product"));

    addScript("Later", "Vel", "1.0.0.1", "1.0.0.2");
    EXPECT_FALSE(logOn());
    EXPECT_EQ(systemParam("VEL_VERSION"), "1.0.0.2");
}

TEST_F(DatabaseUpdate, UpdatingTheFrameworkAloneKeepsTheProductsPermissions)
{
    services.addUser("ANNA", {{"Audits", aclWrite}});
    addScript("Core", "Vel", "1.0.0.0", "1.0.0.1");
    // The index names the file and the archive supplies its content, so both entries are needed
    // for the framework's permission list to be found.
    index.ACLs.insert("Vel", "core.xml");
    files.append(ArchiveFile{"core.xml", R"(<ACLs><acl><Item Shif="Core" ACLn="1"/></acl></ACLs>)"});

    answer(kMayUpdate, "No");
    EXPECT_TRUE(logOn());
    EXPECT_EQ(systemParam("VEL_VERSION"), "1.0.0.0");

    answer(kMayUpdate, "Yes");
    EXPECT_TRUE(logOn());
    EXPECT_EQ(systemParam("VEL_VERSION"), "1.0.0.1");
    EXPECT_EQ(db.scalar("select count(*) from ACL where ACL_SHIF = 'Core'"), 1);
    // The new Core entry has been added, while ANNA's write permission on the product's Audits
    // remains.
    EXPECT_THAT(db.rows("select ACL_SHIF, USERACL_TYPE from ACL_USERS"), ElementsAre("Audits|W"));
}

TEST_F(DatabaseUpdate, AMissingScriptStopsAtTheLastCompletedVersion)
{
    setSystemParam("DB_VERSION", "2.5.4.1");
    addScript("Version 2.5.4", "Quenley", "2.5.4.1", "2.5.4.2");
    addScript("Version 2.5.4", "Quenley", "2.5.4.2", "2.5.4.3");
    // Removes the file of the script just added, the step to 2.5.4.3. The step before it can still
    // run, so the version ends at 2.5.4.2.
    files.removeLast();
    addScript("Version 2.5.4", "Quenley", "2.5.4.3", "2.5.4.10");
    services.switches = {"--updateonly"};
    expectRefusal("lacks the script Scripts\\Quenley2.5.4.3.xml");
    EXPECT_EQ(systemParam("DB_VERSION"), "2.5.4.2");
}

TEST_F(DatabaseUpdate, UnsuitableDatabasesAreRefused)
{
    // 2.5.40 has only three parts; its third, 40, puts it above the 2.5.4 versions.
    for (const char* version : {"2.5.5.1", "2.5.40"}) {
        setSystemParam("DB_VERSION", version);
        answer("The database version is newer than supported.", "No");
        EXPECT_FALSE(logOn());
    }
    setSystemParam("DB_VERSION", "2.3.5.0");
    expectRefusal("The database version is not supported and cannot be updated.");
    db.execute("delete from CORE_PARAMETERS where PARAM_NAME = 'DB_VERSION'");
    expectRefusal("The database version is not supported and cannot be updated.");
    // DB_VERSION is still missing here, yet the refusal concerns the application, so that is
    // checked ahead of the version.
    setSystemParam("APPLICATION", "quenley");
    expectRefusal("The database is not for this application.");
}

TEST_F(DatabaseUpdate, ADatabaseWithoutParametersIsRefused)
{
    // The table goes last, since it cannot be dropped while a view or procedure still depends on
    // it.
    for (const char* object : {"view VIEW_CORE_PARAMETERS", "procedure CORE_UPDATE_PARAM", "table CORE_PARAMETERS"})
        db.execute(QString("drop ") + object);
    expectRefusal("Invalid database structure.");
}

} // namespace
} // namespace quenley::test
