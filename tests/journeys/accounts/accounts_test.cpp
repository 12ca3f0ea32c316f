/*
 * Drives the windows that give employees a login and permission levels, and compares what they
 * show and store with what the database server then allows. A test first queues the work for the
 * dialog or message it expects, then calls the manager or triggers an action, and the queued work
 * runs when that dialog opens. The fixture holds the application, the database and one employee to
 * whom accounts are added. Switching the user means restarting the application under another
 * login, while refusal() asks the server directly on a connection of its own, past all windows.
 */
#include "app/accounts/add_account_form.h"
#include "app/accounts/permission_texts.h"
#include "app/accounts/permissions_form.h"
#include "app/accounts/select_account_form.h"
#include "core/rights/acl.h"
#include "core/rights/acl_dm.h"
#include "core/rights/acl_users.h"
#include "platform/data/errors.h"
#include "platform/data/statement_hook.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/files.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/theme/theme.h"
#include "practice/people/currencies/currencies_form.h"
#include "support/app/test_app.h"
#include "support/sandbox.h"
#include "support/ui/look_checks.h"
#include "ui/dialogs/set_password_dialog.h"
#include "ui/dialogs/user_details_form.h"
#include "util/databases/dialogs/logon_dialog.h"
#include "util/procs/command_line.h"

#include <QPlainTextEdit>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Kind = DatabaseError::Kind;
using TPermissionsForm = TVelACLFormUserAccountPermissions;

class Accounts : public testing::Test
{
protected:
    // Looked up anew on each call, so that no test keeps a reference to the service across
    // app.restart().
    static IVelACLUsers& manager() { return VelServices->Get<IVelACLUsers>(); }

    // Adds an account to the employee through the dialog. An empty password stands for a type that
    // takes none: the password box must then be disabled, as for "Windows", and enabled when one
    // is given, as for "Firebird".
    void addAccount(const QString& type, const QString& name, const QString& password = {})
    {
        ui.expectDialog<TVelACLFormUserAccountAdd>([&](QWidget& form) {
            // The type goes in first, because the state of the password box checked below depends
            // on it.
            ui.type(form, "cbAccountType", type);
            ui.type(form, "edtUser", name);
            EXPECT_EQ(ui.find(form, "edPassword").isEnabled(), !password.isEmpty());
            if (!password.isEmpty()) {
                ui.type(form, "edPassword", password);
                ui.type(form, "edConfirmPassword", password);
            }
            ui.trigger(form, "acSave");
        });
        // This call opens the dialog and returns after it has closed, so the handler above may
        // capture the arguments by reference. A fatal assertion leaves only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(manager().AddAccount(employee));
    }

    // Returns the manager's own answer: true after a save, false when the save was refused and the
    // window then cancelled.
    bool editPermissions(const std::function<void(QWidget&)>& work)
    {
        ui.expectDialog<TPermissionsForm>(work);
        return manager().EditUserPermissions(employee);
    }

    // Puts the grid on the row of a permission code and gives it the keyboard, so that a key press
    // or a command for the current row acts there.
    void focus(QWidget& form, const QString& code, const QString& column = "ACL_NAME")
    {
        auto& grid = ui.find<DataGrid>(form);
        grid.dataSet()->locate("ACL_SHIF", code);
        grid.setCurrentColumn(&grid.column(column));
        grid.view().setFocus();
        ui.settle();
    }

    // Sets a level by keyboard. The column name is built from the level's letter: "HR" with "R"
    // goes to the cell ACL_R in the row HR, and Space chooses it. Nothing is stored before the
    // window's acSave.
    void chooseLevel(QWidget& form, const QString& code, const QString& level)
    {
        focus(form, code, "ACL_" + level);
        ui.press(form, "Space");
    }

    void setPassword(const QString& password)
    {
        // Only queues the answer; the caller opens the dialog afterwards. The password is captured
        // by value because the handler runs when this function has long returned.
        ui.expectDialog<TVelDialogSetPassword>([=, this](QWidget& dialog) {
            ui.type(dialog, "edPass", password);
            ui.type(dialog, "edCheck", password);
            ui.trigger(dialog, "acOk");
        });
    }

    /// How the server answers the statement under that login; nothing when it runs it.
    std::optional<Kind> refusal(const QString& login, const QString& password, const QString& sql)
    {
        ConnectionOptions options = db.options();
        // The quotes make the server take the login exactly as written. Without them Firebird
        // folds a user name to upper case, and "anna" would be looked up as ANNA.
        options.user = '"' + login + '"';
        options.password = password;
        try {
            // Both halves can throw: connecting, which the tests see as LoginRefused, and
            // executing, which they see as NoPermission. The connection is a temporary that ends
            // with this line.
            Connection(options).defaultTransaction().execute(SqlText::dynamic(sql));
            return std::nullopt;
        } catch (const DatabaseError& error) {
            return error.kind();
        }
    }

    // Returns the levels of all users, not only the employee's, as "code|level" sorted by code,
    // for example "HR|R". Users made with app.addUser() appear here too.
    QStringList levels() { return db.rows("select ACL_SHIF, USERACL_TYPE from ACL_USERS order by 1"); }
    // Counts the grants in Firebird's own system table, so it shows what the server enforces and
    // not what the application's tables say. The case of the login must match.
    int privilegesOf(const QString& login)
    {
        return db.scalar("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = :LOGIN", {{"LOGIN", login}})
            .toInt();
    }

    // Members are initialised in this order, and it must stay so: ui and db refer into app, and
    // employee is inserted through db.
    TestApp app{TestServices::Server};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const qint64 employee =
        db.scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Anna') returning EMPLOYEE_ID").toInt64();
};

// Follows one account from no level at all, through read level on HR, to a password changed by its
// owner and a fresh logon with it.
TEST_F(Accounts, ANewAccountGetsWhatItsLevelsAllowAndNoMore)
{
    // app.restart() is given only a login, so the account takes the password that TestServer holds
    // for that name.
    const QString password = TestServer::passwordOf("Anna");
    addAccount("Firebird", "Anna", password);
    app.restart("Anna");
    EXPECT_FALSE(ui.action(app.mainWindow(), "acNomCurrencies").isVisible());

    app.restart("SYSDBA");
    EXPECT_TRUE(editPermissions([this](QWidget& form) {
        chooseLevel(form, "HR", "R");
        ui.screenshot(form, "user_permissions");
        ui.trigger(form, "acSave");
    }));
    EXPECT_THAT(levels(), ElementsAre("HR|R"));

    // Reading is granted by HR at "R". The loop then tries a delete on the same table, a read of a
    // table outside that level, and a permission procedure called with "W" for HR.
    EXPECT_EQ(refusal("Anna", password, "select * from EMPLOYEE_POSITIONS"), std::nullopt);
    for (const char* sql : {"delete from EMPLOYEE_POSITIONS", "select * from CRM_CONTRACTORS",
                            "execute procedure ACL_UPDATE_ACL_USERS('HR', 2, 'W')"})
        EXPECT_EQ(refusal("Anna", password, sql), Kind::NoPermission) << sql;

    app.restart("Anna");
    EXPECT_EQ(VelServices->GetUser().GetID(), employee);
    // Read level opens the list but leaves saving disabled. The delete sent directly shows that
    // the server refuses the change as well, so the window is not the only barrier.
    auto& list = app.open<TNomCurrencyFormEdit>("acNomCurrencies");
    EXPECT_FALSE(ui.isEnabled(list, "acSave"));
    EXPECT_EQ(refusal("Anna", password, "delete from VIEW_NOM_CURRENCY"), Kind::NoPermission);

    // The dialogs nest: the password dialog is queued while the details window is open, just
    // before the action that opens it. The apostrophe in a'b checks that a quote survives the
    // change, since the logon below uses it.
    ui.expectDialog<TVelACLFormUserDetails>([this](QWidget& details) {
        setPassword("a'b");
        ui.trigger(details, "acChangePassword");
        ui.trigger(details, "acClose");
    });
    app.trigger("acServiceUserDetails");
    app.stop();

    // The first attempt triggers the login with nothing typed and must bring an error; the dialog
    // then comes again and accepts the new password. The three expectations are queued in the
    // order in which they occur.
    ui.expectDialog<TFDLogonDialog>([this](QWidget& logon) { ui.trigger(logon, "acLogin"); });
    ui.expectError("password");
    ui.expectDialog<TFDLogonDialog>([this](QWidget& logon) {
        ui.type(logon, "edPassword", "a'b");
        ui.trigger(logon, "acLogin");
    });
    ASSERT_TRUE(app.startWith(ProgramArguments().mid(1)));
    EXPECT_EQ(VelServices->GetUser().GetName(), "Anna");
}

// One sequence in which each step builds on the one before: unlinking "anna" must leave the login
// on the server, or it could not be linked again and finally dropped.
TEST_F(Accounts, LoginsAreLinkedUnlinkedAndDropped)
{
    const QString anyQuery = "select * from VIEW_CORE_PARAMETERS";
    addAccount("Firebird", "anna", "first");
    addAccount("Windows", "FIRM\\A.BERG");
    setPassword("second");
    EXPECT_TRUE(manager().ChangePassword("anna"));
    EXPECT_EQ(refusal("anna", "first", anyQuery), Kind::LoginRefused);
    EXPECT_EQ(refusal("anna", "second", anyQuery), std::nullopt);

    // Makes sure there is something to revoke; otherwise the zero expected after unlinking would
    // prove nothing.
    EXPECT_GT(privilegesOf("FIRM\\A.BERG"), 0);
    for (const char* login : {"FIRM\\A.BERG", "anna"}) {
        // The answer "No" must change nothing, which the second pass through the question shows:
        // unlinking still has a link to remove.
        ui.expectMessage("Remove link to username?", "No");
        EXPECT_FALSE(manager().UnlinkAccount(login));
        ui.expectMessage("Remove link to username?", "Yes");
        EXPECT_TRUE(manager().UnlinkAccount(login));
        EXPECT_EQ(privilegesOf(login), 0);
    }

    db.execute("insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID) values ('gone', 1)");
    // Both names are offered in the list, but only one has a login on the server, so linking
    // returns false for "gone" and true for "anna".
    for (const auto& [login, onServer] : {std::pair{"gone", false}, {"anna", true}}) {
        ui.expectDialog<TVelACLFormSelectAccount>([&](QWidget& form) {
            ASSERT_TRUE(ui.find<DataGrid>(form).dataSet()->locate("USER_NAME", login));
            ui.screenshot(form, "select_account");
            ui.press(form, "F5");
        });
        EXPECT_EQ(manager().LinkAccount(employee), onServer);
    }
    EXPECT_EQ(refusal("anna", "second", anyQuery), std::nullopt);

    // The lookup ignores case and surrounding blanks: " ANNA " finds the login anna.
    EXPECT_TRUE(TVelACLDM(VelDM->cnVel).UserExists(" ANNA "));
    EXPECT_TRUE(manager().DeleteUser("anna", uatFirebird));
    EXPECT_FALSE(TVelACLDM(VelDM->cnVel).UserExists("anna"));
    EXPECT_EQ(refusal("anna", "second", anyQuery), Kind::LoginRefused);
    ui.expectMessage("gone");
    EXPECT_TRUE(manager().DeleteUser("gone", uatFirebird)) << "a login that the server no longer has is no failure";
    EXPECT_THAT(db.rows("select EMPLOYEE_ACCOUNT from EMPLOYEE_ACCOUNTS"), ElementsAre("SYSDBA"));
}

// Left to the server, the login of an employee deleted would keep what his levels had granted, with no employee
// standing for it and no window showing it: only an administrator deletes such an employee, and his logins lose their
// privileges with him.
TEST_F(Accounts, AnEmployeeWithALoginGoesOnlyByAnAdministratorAndTakesItsPrivilegesAlong)
{
    const QString clients = "select * from CRM_CONTRACTORS";
    // The same statement is run twice, so the outcome depends on who runs it: BORIS is refused
    // although he holds HR at write level, and the test database's own connection succeeds.
    const QString remove = "delete from VIEW_EMPLOYEE where EMPLOYEE_ID = " + QString::number(employee);
    addAccount("Firebird", "anna", "secret");
    editPermissions([this](QWidget& form) {
        chooseLevel(form, "Contractors", "R");
        ui.trigger(form, "acSave");
    });
    app.addUser("BORIS", {{"HR", aclWrite}});

    Connection boris(db.options("BORIS"));
    EXPECT_THAT(
        [&] { boris.defaultTransaction().execute(SqlText::dynamic(remove)); },
        testing::Throws<DatabaseError>(testing::Property(&DatabaseError::exceptionKey, "NotAllowedToRemoveUser")));
    EXPECT_EQ(db.rows("select EMPLOYEE_ACCOUNT from EMPLOYEE_ACCOUNTS where EMPLOYEE_ID = :E", {{"E", employee}}),
              QStringList{"anna"});
    EXPECT_EQ(refusal("anna", "secret", clients), std::nullopt);

    db.execute(remove);
    EXPECT_EQ(privilegesOf("anna"), 0);
    // NoPermission, not LoginRefused: the login can still connect, and only its privileges went
    // with the employee.
    EXPECT_EQ(refusal("anna", "secret", clients), Kind::NoPermission);
}

TEST_F(Accounts, APasswordGivesAnAccountWithoutItsLoginOnThisServerTheLoginAgain)
{
    // As after a restore onto another server: the account is there, the server has no login of that name.
    db.execute("insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE) values ('NAIR', :ID, 0)",
               {{"ID", employee}});
    // RDB$DATABASE is a Firebird system table that every login may read, so the answer depends on
    // the login and password alone.
    const QString anyQuery = "select 1 from RDB$DATABASE";
    EXPECT_EQ(refusal("NAIR", "nair's", anyQuery), Kind::LoginRefused);

    setPassword("nair's");
    EXPECT_TRUE(manager().ChangePassword("NAIR"));
    EXPECT_EQ(refusal("NAIR", "nair's", anyQuery), std::nullopt);

    // The first change had to create the login; this one finds it there and has to replace its
    // password, which the old one being refused confirms.
    setPassword("renewed");
    EXPECT_TRUE(manager().ChangePassword("NAIR"));
    EXPECT_EQ(refusal("NAIR", "nair's", anyQuery), Kind::LoginRefused);
    EXPECT_EQ(refusal("NAIR", "renewed", anyQuery), std::nullopt);
}

// Each step mends the previous mistake and leaves exactly one other, so every message can be
// traced to a single cause. The final cancel makes AddAccount() return false.
TEST_F(Accounts, TheAddAccountWindowStaysOpenOnBadInput)
{
    ui.expectDialog<TVelACLFormUserAccountAdd>([this](QWidget& form) {
        const auto expectRefusal = [&](const QString& message) {
            ui.expectError(message);
            ui.trigger(form, "acSave");
        };
        EXPECT_FALSE(ui.isEnabled(form, "acSave"));
        ui.screenshot(form, "add_account");
        ui.type(form, "edtUser", QString(32, 'a'));
        ui.type(form, "cbAccountType", "Firebird");
        expectRefusal("must not exceed 31 characters");
        ui.type(form, "edtUser", "");
        expectRefusal("No username entered.");
        ui.type(form, "cbAccountType", "Windows");
        ui.find(form, "edtUser").setFocus();
        // Typed key by key so that the box can filter: the underscore and the semicolon are
        // dropped, the backslash is kept. The same name is refused once the type changes to
        // "Firebird".
        ui.typeKeys(form, "_FIRM\\anna;");
        EXPECT_EQ(ui.text(form, "edtUser"), "FIRM\\anna");
        ui.type(form, "cbAccountType", "Firebird");
        expectRefusal("not a valid username");
        ui.type(form, "edtUser", "anna");
        expectRefusal("No password entered.");
        ui.type(form, "edPassword", "secret");
        expectRefusal("Passwords do not match.");
        ui.trigger(form, "acCancel");
    });
    EXPECT_FALSE(manager().AddAccount(employee));
}

TEST_F(Accounts, EachAccountWindowReadsWholeInBothPalettesAndHasItsHelp)
{
    addAccount("Firebird", "anna", "anna's");
    // Builds a handler for a window. The name is copied into it because it runs later, and closing
    // without saving leaves the accounts unchanged for the second palette.
    const auto look = [this](const QString& name) {
        return [this, name](QWidget& window) {
            ui.screenshot(window, QString("accounts_%1_%2").arg(Theme::instance().paletteName().toLower(), name));
            EXPECT_THAT(lookFaults(window), IsEmpty()) << qPrintable(name);
            EXPECT_NE(helpContext(&window), 0) << qPrintable(name);
            // boundedTo() takes the smaller value of each dimension, so the sizes are equal only
            // if the window fits: 1400 x 700 would give 1366 x 700 and fail.
            EXPECT_EQ(window.size().boundedTo({1366, 768}), window.size()) << qPrintable(name);
            window.close();
        };
    };
    for (const char* palette : {"Default", "Dark"}) {
        Theme::instance().setPaletteName(palette);
        ui.expectDialog<TVelACLFormUserAccountAdd>(look("add"));
        EXPECT_FALSE(manager().AddAccount(employee));
        ui.expectDialog<TVelACLFormSelectAccount>(look("select"));
        EXPECT_FALSE(manager().LinkAccount(employee));
        ui.expectDialog<TPermissionsForm>(look("permissions"));
        manager().EditUserPermissions(employee);
        ui.expectDialog<TVelDialogSetPassword>(look("password"));
        EXPECT_FALSE(manager().ChangePassword("anna"));
    }
    // The theme is one instance for the whole process, so later tests would otherwise run in the
    // dark palette.
    Theme::instance().setPaletteName("Default");
}

TEST_F(Accounts, LevelsAreSetOnlyAsFarAsEachCodeAllows)
{
    editPermissions([this](QWidget& form) {
        ui.trigger(form, "acGrantAll");
        ui.trigger(form, "acCancel");
    });
    EXPECT_THAT(levels(), IsEmpty());

    // A level "N" leaves no row here. Granting the group raises each of its codes as far as it
    // goes: "W" for Timesheet and TimesheetInvoicing, "R" for the reports.
    editPermissions([this](QWidget& form) {
        chooseLevel(form, "Nomenclatures", "N");
        chooseLevel(form, "Organisation", "W");
        focus(form, "Timesheet");
        ui.trigger(form, "acGrantGroup");
        ui.trigger(form, "acSave");
    });
    // Capital letters sort before small ones on the server, which puts "TS..." before "Ti...".
    EXPECT_THAT(levels(), ElementsAre("Organisation|W", "TSOfficeContrReps|R", "TSOfficeMateReps|R", "TSProjectReps|R",
                                      "Timesheet|W", "TimesheetInvoicing|W", "TimesheetReports|R"));

    editPermissions([this](QWidget& form) {
        ui.trigger(form, "acRevokeAll");
        ui.trigger(form, "acSave");
    });
    // Revoked codes may remain as rows with "N", so these are filtered out. Organisation cannot go
    // below "R".
    EXPECT_THAT(db.rows("select ACL_SHIF, USERACL_TYPE from ACL_USERS where USERACL_TYPE <> 'N'"),
                ElementsAre("Organisation|R"));

    // Runs over the codes in the database, so a permission added there without a description fails
    // here.
    for (const QString& code : db.rows("select ACL_SHIF from ACL"))
        EXPECT_NE(TPermissionTexts::Of(code).Description, "") << qPrintable(code);
}

TEST_F(Accounts, TheFirmsListsAreOfferedByTheStaffsLevelWhichTheirTextsAndHelpName)
{
    // The lists that the staff keep are offered with "HR: Edit employees", and changed only with the nomenclatures'
    // write level: a partner given the second alone found no Tickmarks under Settings, and nothing said why.
    const QStringList lists{"acNomCountries", "acNomCurrencies", "acNomTickmarks", "acNomAuditUniverses"};
    app.addUser("ANNA", {{"Nomenclatures", aclWrite}, {"Planning", aclWrite}});
    app.restart("ANNA");
    for (const QString& name : lists)
        EXPECT_FALSE(UiDriver::action(app.mainWindow(), name).isVisible()) << qPrintable(name);
    app.addUser("BELLA", {{"Nomenclatures", aclWrite}, {"HR", aclRead}});
    app.restart("BELLA");
    for (const QString& name : lists)
        EXPECT_TRUE(UiDriver::action(app.mainWindow(), name).isVisible()) << qPrintable(name);

    app.restart("SYSDBA");
    QMap<QString, QString> described;
    editPermissions([&, this](QWidget& form) {
        for (const QString code : {"HR", "Nomenclatures", "Planning"}) {
            focus(form, code);
            // The text box follows the current row, hence the focus() before it. simplified()
            // turns line breaks and runs of blanks into single blanks, so the phrases below match
            // however the text wraps.
            described[code] = form.findChild<QPlainTextEdit*>()->toPlainText().simplified();
        }
        ui.trigger(form, "acCancel");
    });
    for (const char* list : {"countries", "currencies", "tickmarks", "audit universe"})
        EXPECT_TRUE(described["HR"].contains(list) && described["Nomenclatures"].contains(list)) << list;
    EXPECT_TRUE(described["HR"].contains("\"Nomenclature: Base nomenclatures\" at write level"));
    EXPECT_TRUE(described["Nomenclatures"].contains("\"HR: Edit employees\""));
    EXPECT_TRUE(described["Planning"].contains("\"HR: Edit employees\"")) << qPrintable(described["Planning"]);

    // The help page is held to the same wording, so renaming a permission means changing this page
    // too.
    const QString help = QString::fromUtf8(readFile(sourcePath("resources/help/400400.html"))).simplified();
    EXPECT_TRUE(help.contains("<b>Settings ▸ Tickmarks</b> is offered to whoever may read the employees (the "
                              "permission \"HR: Edit employees\")"));
    EXPECT_TRUE(help.contains("takes \"Nomenclature: Base nomenclatures\" at write level"));
}

// The engagements' level says what the server asks for completing and deleting an engagement besides write: full
// access at its top, which a member who only reads the engagement there lacks.
TEST_F(Accounts, TheEngagementsLevelSaysThatCompletingOrDeletingTakesFullAccessAtTheTop)
{
    QString described;
    editPermissions([&, this](QWidget& form) {
        focus(form, "Audits");
        described = form.findChild<QPlainTextEdit*>()->toPlainText().simplified();
        ui.trigger(form, "acCancel");
    });
    EXPECT_TRUE(described.contains("Completing or deleting one takes full access at its top")) << qPrintable(described);
}

TEST_F(Accounts, ASecondAdministratorManagesAccountsToo)
{
    app.addUser("BORIS", {{"Administration", aclWrite}});
    // Firebird needs both: the admin role lets BORIS manage logins, which are kept outside this
    // database, and RDB$ADMIN gives him an administrator's rights inside it.
    db.admin().defaultTransaction().executeVerbatim("alter user BORIS grant admin role");
    db.admin().defaultTransaction().executeVerbatim("grant RDB$ADMIN to BORIS");
    app.restart("BORIS");
    EXPECT_TRUE(VelServices->GetUser().IsDBOwner());

    addAccount("Firebird", "anna", "secret");
    editPermissions([this](QWidget& form) {
        chooseLevel(form, "Contractors", "R");
        ui.trigger(form, "acSave");
    });
    EXPECT_EQ(refusal("anna", "secret", "select * from CRM_CONTRACTORS"), std::nullopt);

    // Firebird records who granted a privilege, and a plain revoke by someone else leaves it in
    // place. This checks that SYSDBA can still take back what BORIS gave.
    app.restart("SYSDBA");
    editPermissions([this](QWidget& form) {
        chooseLevel(form, "Contractors", "N");
        ui.trigger(form, "acSave");
    });
    EXPECT_EQ(refusal("anna", "secret", "select * from CRM_CONTRACTORS"), Kind::NoPermission);
}

// When the server refuses to drop the login, the account is taken from its employee but the login stays on the
// server: the deletion said so only in the server's words, as if the login were merely gone already, and reported
// nothing to its caller, which showed the account as deleted.
TEST_F(Accounts, ALoginThatTheServerDoesNotDropIsToldAsStillThere)
{
    addAccount("Firebird", "anna", "secret");
    const QObject refusing;
    // Throws in place of the server's answer to "drop user" alone; all other statements run as
    // usual, so the account row and the privileges are really removed.
    beforeEachStatement().add(&refusing, [](const SqlText& sql) {
        if (sql.text().startsWith("drop user", Qt::CaseInsensitive))
            throw DatabaseError("unsuccessful metadata update\nDROP USER anna failed\nInsufficient privileges",
                                {.kind = DatabaseError::Kind::NoPermission, .codes = {335544351}});
    });

    ui.expectMessage("The account \"anna\" no longer belongs to its employee and holds no privileges, but the server "
                     "did not delete its login, which can still log on");
    EXPECT_FALSE(manager().DeleteUser("anna", uatFirebird));
    EXPECT_THAT(db.rows("select EMPLOYEE_ACCOUNT from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'anna'"), IsEmpty());
    // This query needs no privilege, so its success shows just that the login is still accepted.
    EXPECT_EQ(refusal("anna", "secret", "select * from RDB$DATABASE"), std::nullopt) << "the login is still there";
    EXPECT_EQ(privilegesOf("anna"), 0);
}

// Here BORIS has the permission to administer but neither of the server's admin roles, so he can
// open the window while his grants are refused.
TEST_F(Accounts, PermissionsThatCannotBeGrantedAreNotStored)
{
    app.addUser("BORIS", {{"Administration", aclWrite}});
    addAccount("Firebird", "anna", "secret");
    app.restart("BORIS");

    EXPECT_FALSE(editPermissions([this](QWidget& form) {
        chooseLevel(form, "Audits", "W");
        ui.expectError("");
        ui.trigger(form, "acSave");
        EXPECT_TRUE(form.isVisible());
        ui.trigger(form, "acCancel");
    }));
    // Only his own level is there and no "Audits|W": a level is stored together with its grants or
    // not at all.
    EXPECT_THAT(levels(), ElementsAre("Administration|W"));
}

} // namespace
} // namespace quenley::test
