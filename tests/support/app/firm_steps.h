#pragma once

#include "app/sample/sample_file.h"
#include "platform/system/folders.h"
#include "support/app/test_app.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>

namespace quenley {
class TAuditDataStepsForm;
class THREmployeesFormEdit;
} // namespace quenley

namespace quenley::test {

struct Auditor
{
    const char* login;
    const char* firstName;
    const char* lastName;

    QString name() const { return QString("%1 %2").arg(firstName, lastName); }
};

/// The sample firm's three auditors, whose methodology the firm starts from.
inline constexpr Auditor kPartner{"HARLOW", "Margaret", "Harlow"};
inline constexpr Auditor kManager{"OKAFOR", "Daniel", "Okafor"};
inline constexpr Auditor kAssistant{"NAIR", "Priya", "Nair"};

/// What a firm does through the windows to set itself up on an empty database on its server, and what its
/// administrator does with the database afterwards. Each step is the user's, and fails as the user would find it.
class FirmSteps
{
public:
    explicit FirmSteps(TestApp& app) : app(app), ui(app.ui), db(app.database()) {}

    void enterOrganisation(const QString& name);
    void employ(THREmployeesFormEdit& list, const Auditor& auditor);
    /// A login of the employee's own, with the write level of the areas in `writes` and the read level of those in
    /// `reads`.
    void giveAccount(THREmployeesFormEdit& list, const Auditor& auditor, const QStringList& writes,
                     const QStringList& reads = {});
    void addClient(const QString& name, const QString& vatID, const QString& email = {});
    /// Imports the method package, as Settings ▸ Library does it.
    void importMethodology(const QString& package);
    /// The leader gives the members full access to every section and all below it, in the engagement window's
    /// settings.
    void grantAccess(TAuditDataStepsForm& form, std::initializer_list<Auditor> members);
    /// Completes the client's engagement of that name from the list of all engagements.
    void completeEngagement(const QString& client, const QString& engagement);
    /// Stops the program, backs the database up from the logon dialog into `backup`, restores it as the new database
    /// `restored` and logs on to that one as `login`. The list of databases is kept in `configFolder`.
    void backUpAndRestore(const QString& backup, const QString& restored, const QString& configFolder,
                          const Auditor& login);

    qint64 employeeOf(const Auditor& auditor);

private:
    void chooseLevel(QWidget& form, const QString& code, const QString& level);

    TestApp& app;
    UiDriver& ui;
    TestDatabase& db;
};

/// A firm on an empty database on its server, with the sample firm's method package beside it to import, written by
/// the program as a user would write it.
class FirmOnServer : public testing::Test
{
protected:
    FirmOnServer()
    {
        const QString sample = folder.filePath("sample/Harlow.fdb");
        EXPECT_EQ(QProcess::execute(findProgram("quenley"), {"--samplefile=" + sample}), 0);
        package = SamplePackageOf(sample);
    }

    QTemporaryDir folder;
    QString package;
    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    FirmSteps steps{app};
};

} // namespace quenley::test
