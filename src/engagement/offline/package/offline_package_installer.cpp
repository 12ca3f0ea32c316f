#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/nomenclatures.h"
#include "core/modules/offline_data.h"
#include "core/modules/people.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/offline/package/offline_package.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/xml/offline_engagements.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "util/progress/progress_steps_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quenley {
namespace {

using namespace offline_package;

// The offline copy is opened as the database's administrator, who owns every object: these are his statements.
const Sql kLogTablesActive{"/* owner */ execute procedure LOG_TABLES_ACTIVE(:SET_ACTIVE)"};
const Sql kOfflineTriggersActive{
    "/* owner */ execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(:SET_ACTIVE, :TRIGGER_TYPE)"};
const Sql kUpdateGenerators{"/* owner */ execute procedure CORE_UPDATE_TABLE_GENERATORS(0)"};
const Sql kBecomeMember{
    "/* owner */ update EMPLOYEE set EMPLOYEE_ID = :EMPLOYEE_ID where EMPLOYEE_ID = :OLD_EMPLOYEE_ID"};
const Sql kWriteEmployee{
    "/* owner */ update or insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME, EMPLOYEE_MIDDLENAME, "
    "EMPLOYEE_LASTNAME, EMPLOYEE_SHIF, EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_MOBILE, EMPLOYEE_MESSENGER) "
    "values (:EMPLOYEE_ID, :EMPLOYEE_FIRSTNAME, :EMPLOYEE_MIDDLENAME, :EMPLOYEE_LASTNAME, :EMPLOYEE_CODE, "
    ":EMPLOYEE_EMAIL, :EMPLOYEE_PHONE, :EMPLOYEE_MOBILE, :EMPLOYEE_MESSENGER) matching (EMPLOYEE_ID)"};
const Sql kWriteAccount{"/* owner */ update or insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, "
                        "ACCOUNT_TYPE) values (:EMPLOYEE_ACCOUNT, :EMPLOYEE_ID, :ACCOUNT_TYPE) "
                        "matching (EMPLOYEE_ACCOUNT)"};
const Sql kUpdateActivation{"/* owner */ execute procedure UPDATE_AUDIT_ITEMS_ACTIVATION(:AUDIT_ID)"};
const Sql kInstalledPackage{"/* owner */ insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_TAKEN, "
                            "DATA_RETURNED, DATA_STATUS, DATA_NAME) values (0, :EMPLOYEE_ID, cast('now' as "
                            "timestamp), null, 0, :DATA_NAME)"};

/// The login of the database's administrator, under which the offline copy is opened.
constexpr auto kAdministratorLogin = "SYSDBA";

void RunCommitted(const Sql& sql, const Params& params = {})
{
    Transaction own(VelDM->cnVel);
    own.execute(sql, params);
    own.commit();
}

void SwitchChangeRecording(bool on)
{
    if (!on)
        RunCommitted(kLogTablesActive, {{"SET_ACTIVE", 0}});
    RunCommitted(kOfflineTriggersActive, {{"SET_ACTIVE", on ? 1 : 0}, {"TRIGGER_TYPE", 0}});
    RunCommitted(kOfflineTriggersActive, {{"SET_ACTIVE", on ? 1 : 0}, {"TRIGGER_TYPE", 1}});
    if (on)
        RunCommitted(kLogTablesActive, {{"SET_ACTIVE", 1}});
}

/// The team member whose database login the copy was opened with, in any letter case.
std::optional<TXMLEmployee> OfflineUser(const TXMLOfflineEngagements& list, const QString& login)
{
    for (const TXMLEmployee& employee : list.Employees().All())
        for (const TXMLEmployeeAccount& account : employee.Accounts().All())
            if (account.Account().compare(login, Qt::CaseInsensitive) == 0)
                return employee;
    return std::nullopt;
}

Params EmployeeParams(const TXMLEmployee& employee)
{
    return {{"EMPLOYEE_ID", employee.ID()},
            {"EMPLOYEE_FIRSTNAME", employee.FirstName()},
            {"EMPLOYEE_MIDDLENAME", employee.MiddleName()},
            {"EMPLOYEE_LASTNAME", employee.LastName()},
            {"EMPLOYEE_CODE", employee.Code()},
            {"EMPLOYEE_EMAIL", employee.Email()},
            {"EMPLOYEE_PHONE", employee.Phone()},
            {"EMPLOYEE_MOBILE", employee.Mobile()},
            {"EMPLOYEE_MESSENGER", employee.Messenger()}};
}

/// The team, with the administrator's login made the offline user's, so that the copy knows him as its employee.
qint64 InstallTeam(const TXMLOfflineEngagements& list)
{
    const std::optional<TXMLEmployee> user = OfflineUser(list, VelServices->GetDBConnection().OfflineUsername());
    if (!user)
        throw Error(TOfflinePackageInstaller::tr("Unknown user"));
    Transaction write(VelDM->cnVel);
    write.execute(kBecomeMember, {{"EMPLOYEE_ID", user->ID()}, {"OLD_EMPLOYEE_ID", VelServices->GetUser().GetID()}});
    for (const TXMLEmployee& employee : list.Employees().All()) {
        write.execute(kWriteEmployee, EmployeeParams(employee));
        for (const TXMLEmployeeAccount& account : employee.Accounts().All())
            if (account.Account().compare(kAdministratorLogin, Qt::CaseInsensitive) != 0)
                write.execute(kWriteAccount, {{"EMPLOYEE_ACCOUNT", account.Account()},
                                              {"EMPLOYEE_ID", employee.ID()},
                                              {"ACCOUNT_TYPE", int(account.Type())}});
    }
    write.execute(kWriteAccount,
                  {{"EMPLOYEE_ACCOUNT", kAdministratorLogin}, {"EMPLOYEE_ID", user->ID()}, {"ACCOUNT_TYPE", 0}});
    write.commit();
    VelServices->GetUser().Refresh();
    return user->ID();
}

class TInstallation
{
public:
    TInstallation(const QString& folder) : FFolder(folder), FProgress(TOfflinePackageInstaller::tr("Loading data"))
    {
        FProgress.show();
    }

    void Run(const TXMLOfflineEngagements& list)
    {
        const QString origin = list.Element().attribute(kDatabaseIDAttribute);
        if (!origin.isEmpty() && origin != VelServices->GetDBConnection().ID())
            throw Error(TOfflinePackageInstaller::tr("The offline data belong to another database."));
        FProgress.NewRootStep(TOfflinePackageInstaller::tr("Loading data"));
        FProgress.NewStep(TOfflinePackageInstaller::tr("Preparing"));
        SwitchChangeRecording(false);
        FProgress.NewStep(TOfflinePackageInstaller::tr("Nomenclatures"));
        if (HasModule<INomTickmarks>() && QFile::exists(Inbox() + kTickmarksFile))
            AuditApp->Get<INomTickmarks>().ImportFromRawFile(Inbox() + kTickmarksFile);
        if (HasModule<IHRWorkCalendar>())
            AuditApp->Get<IHRWorkCalendar>().CheckDefaultCalendar();
        const qint64 user = InstallTeam(list);
        FProgress.CompleteStepLeaf(true, TProgressStepsDialog::DoneImage, TProgressStepsDialog::DoneImage);

        for (const TXMLOfflineEngagement& item : list.All())
            InstallEngagement(item);

        FProgress.NewRootStep(TOfflinePackageInstaller::tr("Completing"));
        RunCommitted(kWriteAccount,
                     {{"EMPLOYEE_ACCOUNT", kAdministratorLogin}, {"EMPLOYEE_ID", user}, {"ACCOUNT_TYPE", 0}});
        RunCommitted(kUpdateGenerators);
        RunCommitted(
            kInstalledPackage,
            {{"EMPLOYEE_ID", user}, {"DATA_NAME", VelServices->GetDBConnection().OfflineName().left(kNameLength)}});
        SwitchChangeRecording(true);
        FProgress.CompleteStepLeaf(true, TProgressStepsDialog::DoneImage, TProgressStepsDialog::DoneImage);
    }

private:
    QString Inbox() const { return FFolder + kInbox + u'/'; }

    void InstallEngagement(const TXMLOfflineEngagement& item)
    {
        const qint64 auditID = item.ID();
        const QString folder = Inbox() + QString::number(auditID) + u'/';
        FProgress.NewRootStep(item.Name());
        if (!QFileInfo(folder).isDir()) {
            FProgress.CompleteStepLeaf(true, TProgressStepsDialog::FailedImage, TProgressStepsDialog::FailedImage);
            return;
        }
        IAuditDataOfflineRawFiles* raw =
            HasModule<IAuditDataOfflineRawFiles>() ? &AuditApp->Get<IAuditDataOfflineRawFiles>() : nullptr;
        if (raw) {
            Transaction write(VelDM->cnVel);
            raw->ImportEngagementRows(write, auditID, folder);
            write.commit();
        }
        FProgress.NewStep(TOfflinePackageInstaller::tr("Importing method"));
        TAuditStructMethods::ImportMethodFromFile(folder + kMethodFile, {}, auditID);

        FProgress.NewRootStep(TOfflinePackageInstaller::tr("Importing data"));
        FProgress.NewStep(TOfflinePackageInstaller::tr("Loading engagement"));
        IAuditDataMethods& audits = AuditApp->Audits();
        audits.CloseCurrent();
        audits.OpenAudit(auditID);
        if (raw) {
            Transaction write(VelDM->cnVel);
            raw->ImportEngagementData(write, auditID, folder, TOfflineDataProgress(&FProgress));
            write.commit();
        }
        RunCommitted(kUpdateActivation, {{"AUDIT_ID", auditID}});
        FProgress.NewStep(TOfflinePackageInstaller::tr("Cleaning up"));
        audits.CloseCurrent();
        FProgress.NewStep(TOfflinePackageInstaller::tr("Engagement imported"));
        // "Importing data", then the engagement's own step.
        FProgress.CompleteStepLeaf(true, TProgressStepsDialog::DoneImage, TProgressStepsDialog::DoneImage);
        FProgress.CompleteStepLeaf(true, TProgressStepsDialog::DoneImage, TProgressStepsDialog::DoneImage);
    }

    QString FFolder;
    TProgressStepsDialog FProgress;
};

void WriteMarker(const QString& folder)
{
    replaceFile(folder + kDisableMarker, QByteArray("disable"));
}

/// The Inbox stays as it was until the whole package is in, so that a failed installation can begin again.
void MarkInstalled(const QString& folder)
{
    removeFolder(folder + kInboxDone);
    if (!QDir(folder).rename(kInbox, kInboxDone))
        throw Error(TOfflinePackageInstaller::tr("Cannot rename %1 to %2.").arg(folder + kInbox, kInboxDone));
}

} // namespace

qint64 TOfflinePackageInstaller::OfflineUserID(const TXMLOfflineEngagements& list, const QString& login)
{
    const std::optional<TXMLEmployee> user = OfflineUser(list, login);
    return user ? user->ID() : -1;
}

bool TOfflinePackageInstaller::CheckDataInit()
{
    const QString folder = VelServices->GetDBConnection().OfflineFolder();
    if (folder.isEmpty() || !QFileInfo(folder + kInbox).isDir())
        return false;
    if (!QFile::exists(folder + kEngagementsFile)) {
        WriteMarker(folder);
        return true;
    }
    try {
        const xml::Document document = xml::Document::fromFile(folder + kEngagementsFile);
        TInstallation(folder).Run(GetOfflineEngagements(document));
        MarkInstalled(folder);
    } catch (...) {
        WriteMarker(folder);
        throw;
    }
    showInformation(tr("Restart the program."));
    VelServices->Restart();
    return true;
}

} // namespace quenley
