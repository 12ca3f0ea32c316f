/*
 * Starts and stops the program's services inside a test, on a database made for it or handed to
 * it. Each start writes a configuration file that names this database, announces the answer to the
 * logon dialog and then runs the start-up. Registrations are recorded at construction and put back
 * at destruction, and the local profile lies in a temporary folder, so that one test leaves little
 * for the next to trip over.
 */
#include "support/services/test_services.h"

#include "app/startup/framework.h"
#include "core/database/logon.h"
#include "core/rights/acl_dm.h"
#include "core/services/process_state.h"
#include "platform/widgets/editors/choice_editors.h"
#include "support/sandbox.h"
#include "ui/templates/base/form_utils.h"
#include "util/databases/dialogs/logon_dialog.h"
#include "util/procs/command_line.h"

namespace quenley::test {
namespace {

// Stops in the reverse order of startProgram(), the audit part before the services it was started
// on.
void stopProgram()
{
    TFramework::StopAudit();
    TFramework::StopVel();
}

} // namespace

// The server is made before the database that is given it. The members are declared in that order
// too, so the database also goes first at the end.
TestServices::TestServices(Place place, Start start)
    : m_server(place == Server ? std::make_unique<TestServer>() : nullptr),
      m_database(m_server ? std::make_unique<TestDatabase>(*m_server) : std::make_unique<TestDatabase>())
{
    TFramework::Initialize();
    keepRegistrations();
    useFreshProfile();
    // A virtual call in a constructor does not reach a derived class. A class that overrides
    // startProgram() therefore passes NotStarted and calls start() once it is complete.
    if (start == AsAdministrator)
        this->start();
}

TestServices::TestServices(const ConnectionOptions& existing) : m_database(std::make_unique<TestDatabase>(existing))
{
    TFramework::Initialize();
    keepRegistrations();
    useFreshProfile();
}

TestServices::~TestServices()
{
    // The program stops while its registrations are still in place; only then are the recorded
    // ones put back.
    stopProgram();
    RestoreRegistrations(std::move(m_registered));
    registries::PropertySections() = std::move(m_sections);
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
}

void TestServices::keepRegistrations()
{
    // Taken after Initialize(), so what that call registers belongs to the state that is restored.
    m_registered = Registrations();
    m_sections = registries::PropertySections();
}

void TestServices::start(const QString& login, const std::function<void()>& thenExpect)
{
    m_login = login;
    // Each round is one start with its own logon. It ends when the program runs, repeats when the
    // program asked for a restart, and throws otherwise.
    for (bool first = true;; first = false) {
        ui.expectDialog<TFDLogonDialog>([this](TFDLogonDialog& dialog) {
            if (offlineCopy > 0)
                UiDriver::find<ComboEditor>(dialog, "icbOffline").setValue(offlineCopy);
            ui.trigger(dialog, "acLogin");
        });
        // Announced once, after the first logon's answer, so a repeated start expects the logon
        // dialog alone.
        if (first && thenExpect)
            thenExpect();
        // Cleared before each try, so that an earlier request cannot pass for one made by this
        // start and keep the loop going.
        RestartRequested = false;
        if (startWith(switches + QStringList{"--config=" + writeConfiguration(login)}))
            return;
        if (!RestartRequested)
            throw Error("The program did not start for " + login);
    }
}

bool TestServices::startWith(const QStringList& arguments)
{
    ProgramArguments() = QStringList{"quenley"} + arguments;
    const bool started = startProgram();
    // A start may fail halfway, with the first part already running, so both parts are stopped
    // before the failure is returned.
    if (!started)
        stopProgram();
    ui.settle();
    return started;
}

bool TestServices::startSampleAs(const QString& login)
{
    // The answer has to be announced first, since the dialog opens during the start below.
    ui.expectDialog<TFDLogonDialog>([this, login](QWidget& logon) {
        ui.type(logon, "edUser", login);
        ui.trigger(logon, "acLogin");
    });
    return startWith({"--sample", "--logon"});
}

void TestServices::stop()
{
    // Windows are closed while the services they use still run.
    closeWindows();
    ui.settle();
    stopProgram();
}

void TestServices::restart(const QString& login, const std::function<void()>& thenExpect)
{
    stop();
    start(login.isEmpty() ? m_login : login, thenExpect);
}

bool TestServices::startProgram()
{
    // The audit part is not tried when the first part fails to start.
    return TFramework::StartVel() && TFramework::StartAudit();
}

void TestServices::closeWindows()
{
    TFormUtils::CloseTemplateForms();
    TFormUtils::CloseRibbonForms();
}

qint64 TestServices::addUser(const QString& login, const std::map<QString, TACLType>& levels)
{
    // The login doubles as the first name, and the key that the insert returns ties the account to
    // this employee.
    const qint64 id = m_database
                          ->scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values (:LOGIN) returning EMPLOYEE_ID",
                                   {{"LOGIN", login}})
                          .toInt64();
    addAccount(id, login, levels);
    return id;
}

void TestServices::addAccount(qint64 employee, const QString& login, const std::map<QString, TACLType>& levels)
{
    TVelACLDM accounts(m_database->admin());
    // Only a server of the test's own gets a database user; otherwise just the levels and the
    // account are stored.
    if (m_server)
        accounts.UserCreate(login, TestServer::passwordOf(login));
    accounts.SaveLevels(employee, QMap(levels));
    accounts.StoreAccount(employee, login, uatFirebird);
}

void TestServices::useFreshProfile()
{
    // The counter gives each call an unused folder: the constructor takes profile1, the next call
    // profile2.
    const QString profile = m_folder.filePath(QString("profile%1").arg(++m_profiles));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(profile + "/config"));
    Sandbox::closeSampleMailIn(profile + "/config");
    qputenv("XDG_DATA_HOME", QFile::encodeName(profile + "/data"));
}

QString TestServices::writeConfiguration(const QString& login)
{
    const ConnectionOptions options = m_database->options(login);
    // A list apart from the program's global one, which reads this entry from the saved file
    // through --config.
    TDatabaseList list("Default");
    TDatabaseItem& entry = list.Add();
    entry.Name = "Test";
    entry.DatabaseID = databaseID;
    entry.DatabaseName = options.database;
    entry.LocalConnection = options.isEmbedded();
    entry.ServerName = options.host;
    // An embedded connection has no port, so the field stays empty instead of showing a number.
    entry.Port = options.isEmbedded() ? QString() : QString::number(options.port);
    entry.SetUserName(login);
    entry.SetPassword(options.password);
    entry.DefaultBackupOptions.BackupFolder = backupFolder;

    // The same file is overwritten at each start, so it holds the entry for the latest login.
    const QString file = m_folder.filePath("databases.xml");
    list.SaveToFile(file);
    return file;
}

void GivePackage(TestDatabase& db, qint64 employee, qint64 package, qint64 auditID)
{
    TVelACLDM(db.admin()).SaveLevels(employee, {{"OfflineData", aclWrite}});
    // The package row comes before the row that links it to the engagement by the same DATA_ID.
    db.execute("insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_TAKEN, DATA_STATUS, DATA_NAME) "
               "values (:D, :E, current_timestamp, 1, 'Laptop')",
               {{"D", package}, {"E", employee}});
    db.execute("insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (:D, :A)",
               {{"D", package}, {"A", auditID}});
}

} // namespace quenley::test
