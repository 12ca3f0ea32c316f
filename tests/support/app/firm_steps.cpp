/*
 * Carries a firm through its setup and upkeep by working the program's own windows, with the
 * database read directly only to look up an employee's key and the file's name. Nearly every step
 * has the same shape: the answer to a dialog is registered first, then the command that opens that
 * dialog is triggered, so the answer is ready when the dialog appears. Employees must exist before
 * they get accounts, and accounts before access is granted, since the key is found through the
 * login.
 */
#include "support/app/firm_steps.h"

#include "app/accounts/add_account_form.h"
#include "app/accounts/permissions_form.h"
#include "engagement/lifecycle/all_audits_form.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/views/settings_frame.h"
#include "engagement/views/steps_form.h"
#include "methodology/structure/dialogs/method_import_form.h"
#include "methodology/structure/library/methods_form.h"
#include "platform/grid/view/grid_view.h"
#include "practice/crm/clients/client_form.h"
#include "practice/crm/clients/clients_form.h"
#include "practice/crm/organisation/organisation_form.h"
#include "practice/people/employees/employee_form.h"
#include "practice/people/employees/employees_form.h"
#include "support/app/database_tools.h"
#include "support/grid/grid_driver.h"
#include "util/databases/backup/backup_dialogs.h"
#include "util/databases/dialogs/database_edit_dialog.h"
#include "util/databases/dialogs/database_list_dialog.h"
#include "util/databases/dialogs/logon_dialog.h"

#include <QDir>
#include <QTreeWidget>

namespace quenley::test {

void FirmSteps::enterOrganisation(const QString& name)
{
    ui.expectDialog<TCRMOrganisationFormEdit>([&](TCRMOrganisationFormEdit& form) {
        ui.type(form, "ORGANISATION_NAME", name);
        ui.click(form, "Save");
    });
    app.trigger("acNomOrganisations");
}

void FirmSteps::employ(THREmployeesFormEdit& list, const Auditor& auditor)
{
    ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
        ui.type(editor, "EMPLOYEE_FIRSTNAME", auditor.firstName);
        ui.type(editor, "EMPLOYEE_LASTNAME", auditor.lastName);
        ui.click(editor, "Save");
    });
    ui.trigger(list, "acNew");
}

void FirmSteps::giveAccount(THREmployeesFormEdit& list, const Auditor& auditor, const QStringList& writes,
                            const QStringList& reads)
{
    // The row is found by first name alone, so the auditors in one list need different first
    // names. Both account commands below work on the row selected here.
    GridDriver(list, "dgMainGrid").select("EMPLOYEE_FIRSTNAME", auditor.firstName);
    ui.click(list, "User accounts");
    ui.expectDialog<TVelACLFormUserAccountAdd>([&](QWidget& form) {
        ui.type(form, "cbAccountType", "Firebird");
        ui.type(form, "edtUser", auditor.login);
        ui.type(form, "edPassword", TestServer::passwordOf(auditor.login));
        ui.type(form, "edConfirmPassword", TestServer::passwordOf(auditor.login));
        ui.trigger(form, "acSave");
    });
    ui.trigger(list, "acAccountAdd");
    // Registered only after the account has been added, because the permissions belong to that new
    // account.
    ui.expectDialog<TVelACLFormUserAccountPermissions>([&](QWidget& form) {
        for (const QString& code : writes)
            chooseLevel(form, code, "W");
        for (const QString& code : reads)
            chooseLevel(form, code, "R");
        ui.trigger(form, "acSave");
    });
    ui.trigger(list, "acAccountPermissions");
}

// Sets one permission as the keyboard would: the row is located by its code, the column is built
// from the level, and Space is pressed in that cell. With code "X" and level "W" the key lands in
// column ACL_W of the row whose ACL_SHIF is "X".
void FirmSteps::chooseLevel(QWidget& form, const QString& code, const QString& level)
{
    auto& grid = ui.find<DataGrid>(form);
    if (!grid.dataSet()->locate("ACL_SHIF", code))
        throw Error("No permission " + code);
    grid.setCurrentColumn(&grid.column("ACL_" + level));
    // The key goes to whatever has the focus, so the grid's view takes it, and pending events are
    // settled, before Space is pressed.
    grid.view().setFocus();
    ui.settle();
    ui.press(form, "Space");
}

void FirmSteps::addClient(const QString& name, const QString& vatID, const QString& email)
{
    auto& clients = app.open<TCRMContractorsFormList>("acNomCustomers");
    ui.expectDialog<TCRMContractorsFormContractor>([&](TCRMContractorsFormContractor& editor) {
        ui.type(editor, "CONTRACTOR_NAME", name);
        ui.type(editor, "CONTRACTOR_VATID", vatID);
        // An empty address leaves the editor's field untouched instead of typing nothing into it.
        if (!email.isEmpty())
            ui.type(editor, "CONTRACTOR_EMAIL", email);
        ui.trigger(editor, "acSave");
    });
    ui.trigger(clients, "acAdd");
    clients.close();
}

void FirmSteps::importMethodology(const QString& package)
{
    auto& methods = app.open<TAuditStructMethodsForm>("acAuditStructures");
    // The file and the dialog's confirmation are both arranged before acImportMethod, which asks
    // for them while it runs.
    ui.expectFile(package);
    ui.expectDialog<TAuditStructMethodsImportForm>(
        [&](TAuditStructMethodsImportForm& dialog) { ui.trigger(dialog, "acOK"); });
    ui.trigger(methods, "acImportMethod");
    methods.close();
}

void FirmSteps::grantAccess(TAuditDataStepsForm& form, std::initializer_list<Auditor> members)
{
    ui.trigger(form, "acEditPropertiesMode");
    // Permissions() is a pointer that can be null, so it is checked once, after the switch to the
    // settings, before the loop dereferences it.
    if (!form.Permissions())
        throw Error("The engagement's settings show no permissions");
    // Only top-level sections are visited; the recursive action carries each member's rights down
    // to what lies below them.
    for (int i = 0; i < form.Sections().topLevelItemCount(); ++i) {
        form.Sections().setCurrentItem(form.Sections().topLevelItem(i));
        TAuditDataFrameSettings& panel = *form.Permissions();
        for (const Auditor& member : members) {
            // Locating the member also makes that row of the team current, and the two actions
            // that follow apply to it. Full access has to be set before it is applied recursively,
            // or the old rights would be passed down.
            if (!panel.Team().locate("EMPLOYEE_ID", employeeOf(member)))
                throw Error(QString("%1 is not in the team").arg(member.login));
            ui.trigger(panel, "acPACLFull");
            ui.trigger(panel, "acPACLApplyRecursive");
        }
    }
    // One save at the end covers all sections and members.
    ui.trigger(form, "acPSave");
}

void FirmSteps::completeEngagement(const QString& client, const QString& engagement)
{
    auto& all = app.open<TAuditDataMethodsAllAudits>("acAllAudits");
    GridDriver(all, "grContractors").select("CONTRACTOR_NAME", client);
    // The list of engagements follows the selected client, so the client is chosen first.
    GridDriver(all, "grAudits").select("AUDIT_NAME", engagement);
    ui.expectDialog<TAuditDataMethodsCompleteAudit>(
        [&](TAuditDataMethodsCompleteAudit& dialog) { ui.trigger(dialog, "acComplete"); });
    ui.trigger(all, "acCompleteAudit");
    all.close();
}

void FirmSteps::backUpAndRestore(const QString& backup, const QString& restored, const QString& configFolder,
                                 const Auditor& login)
{
    app.stop();
    // Builds the handler for either tool dialog. Backup and restore share the same file, so what
    // the first writes is what the second reads.
    const auto runTool = [&](const QString& command) { return RunDatabaseTool(ui, backup, command); };
    // The handlers nest as the dialogs do: logon opens the list, and the list opens the entry.
    // Each inner one is registered inside the outer one, just before the trigger that needs it.
    // They run during app.startWith() below, so the locals they capture by reference are still
    // alive.
    ui.expectDialog<TFDLogonDialog>([&](QWidget& logon) {
        ui.expectDialog<TFDDatabaseListDialog>([&](QWidget& list) {
            ui.expectDialog<TFDDatabaseEditDialog>([&](QWidget& entry) {
                ui.type(entry, "icbConnection", "Network (connect to a database server)");
                ui.type(entry, "edServer", app.server().host());
                ui.type(entry, "edPort", QString::number(app.server().port()));
                ui.type(entry, "edDatabase", db.fileName());
                ui.expectDialog<TFDBackupDialog>(runTool("acBackup"));
                ui.trigger(entry, "acBackup");
                // The entry that named the source database for the backup is now pointed at the
                // new one, with server and port kept. The restore writes there, and the saved
                // entry leads the logon there too.
                ui.type(entry, "edName", "Restored");
                ui.type(entry, "edDatabase", restored);
                ui.expectDialog<TFDRestoreDialog>(runTool("acRestore"));
                ui.trigger(entry, "acRestore");
                ui.trigger(entry, "acSave");
            });
            ui.trigger(list, "acNew");
            ui.trigger(list, "acClose");
        });
        ui.trigger(logon, "acDatabase");
        ui.type(logon, "edUser", login.login);
        ui.type(logon, "edPassword", TestServer::passwordOf(login.login));
        ui.trigger(logon, "acLogin");
    });
    if (!app.startWith({"--config=" + QDir(configFolder).filePath("Databases.xml")}))
        throw Error("The program does not start on the restored database");
}

// Goes from the login to the employee's key through EMPLOYEE_ACCOUNTS, which is how grantAccess()
// finds a member in the team.
qint64 FirmSteps::employeeOf(const Auditor& auditor)
{
    return db
        .scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :LOGIN", {{"LOGIN", auditor.login}})
        .toInt64();
}

} // namespace quenley::test
