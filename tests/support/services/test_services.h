#pragma once

#include "core/database/vel_dm.h"
#include "core/modules/registrations.h"
#include "core/services/vel_services.h"
#include "core/types/acl_types.h"
#include "support/database/test_database.h"
#include "support/database/test_server.h"
#include "support/ui/ui_driver.h"
#include "ui/settings/property_sections.h"

#include <functional>
#include <map>

namespace quenley::test {

/// The program's services, logged on to a database of the test's own, without features and without a main window:
/// child windows stand alone. A test registers the modules that it needs before it makes this object. What is
/// registered while it lives, of modules, engagement and paper parts, paper pages and file kinds, fakes in place of
/// real ones among them, is taken back when it goes.
///
///     TestServices services(TestServices::Server);
///     services.addUser("ANNA", {{"Nomenclatures", aclWrite}});
///     services.restart("ANNA");
class TestServices
{
public:
    enum Place { Embedded, Server };
    enum Start { AsAdministrator, NotStarted };

    explicit TestServices(Place place = Embedded, Start start = AsAdministrator);
    /// On a database that another process keeps, such as a test that runs this program as its child. Not started.
    explicit TestServices(const ConnectionOptions& existing);
    /// Stops the program without asking its windows.
    virtual ~TestServices();

    /// Logs on through the logon dialog. Throws when the program does not start. `thenExpect` announces the dialogs
    /// that come after the logon, while the program starts. A start that asks for a restart logs on again, as the
    /// program started anew would.
    void start(const QString& login = "SYSDBA", const std::function<void()>& thenExpect = {});
    /// As the user would, so open windows may ask their questions.
    void stop();
    /// Without a login, as the same user.
    void restart(const QString& login = {}, const std::function<void()>& thenExpect = {});
    /// Starts with just these switches. The test answers the dialogs.
    bool startWith(const QStringList& arguments);
    /// Starts on the sample firm and logs on to it through the logon dialog as that login.
    bool startSampleAs(const QString& login);

    /// An employee with that first name and login, and the grants for the levels given. Returns the employee's key.
    qint64 addUser(const QString& login, const std::map<QString, TACLType>& levels = {});
    /// The same for an employee who has no login yet.
    void addAccount(qint64 employee, const QString& login, const std::map<QString, TACLType>& levels = {});

    /// From the next start on the program finds none of its local files, as on another computer.
    void useFreshProfile();

    TestDatabase& database() { return *m_database; }
    TestServer& server() { return *m_server; }

    UiDriver ui;
    /// Further switches for start().
    QStringList switches;
    /// The database's ID in the list of databases, which names the folder of its offline copies.
    QString databaseID;
    /// The offline copy that start() chooses in the logon dialog; 0 for the database itself.
    int offlineCopy = 0;
    /// The database's default backup folder in the list of databases.
    QString backupFolder;

protected:
    virtual bool startProgram();
    virtual void closeWindows();

private:
    /// What is registered now, settings sections too, is what this object puts back when it goes.
    void keepRegistrations();
    QString writeConfiguration(const QString& login);

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<TestDatabase> m_database;
    QTemporaryDir m_folder;
    QString m_login;
    int m_profiles = 0;
    TRegistrations m_registered;
    TPropertySections m_sections;
};

/// Records on `db` what taking the engagement offline into the package `package` records on the server: the member's
/// right to work offline, saved as the permissions window saves it, and his package "Laptop" that carries the
/// engagement, whose returns he alone then merges.
void GivePackage(TestDatabase& db, qint64 employee, qint64 package, qint64 auditID);

} // namespace quenley::test
