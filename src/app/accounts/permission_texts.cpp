/*
 * Turns a permission code into the group, name and description that an administrator reads. The
 * lookup goes through one table, built at the first call and shared by all later ones. The
 * permissions form calls it for its calculated columns and takes one member of the result for
 * each, and its group commands compare the group texts found here. The texts only describe what a
 * permission gives and enforce nothing, so a change in what a code allows has to be followed here
 * by hand.
 */
#include "app/accounts/permission_texts.h"

#include <QHash>

namespace quenley {

// Looks the code up as it is spelled, case included: "HR" gives the group "Human Resources" and
// the name "HR: Edit employees", while "hr" finds no entry and falls through to the default. The
// result is returned by value, so a caller may keep or change it without touching the shared
// table. A code added to the database works without an entry here, but it is then listed under
// "Other" with its bare code as the name and no description.
TPermissionTexts TPermissionTexts::Of(const QString& code)
{
    // Filled once, so the translations are those in force at the first call; a translator
    // installed later does not change them. The keys are compared with ACL_SHIF and must stay
    // untranslated. Entries of one group must use the same group text, since the form groups by
    // that text and not by a separate key. Some descriptions quote another entry's name, such as
    // "HR: Edit employees" under Nomenclatures and Planning, so a renamed permission must be
    // changed there too. The order of entries has no effect, because a QHash keeps none.
    static const QHash<QString, TPermissionTexts> texts{
        {"Administration",
         {tr("Base"), tr("Base: Administration"),
          tr("Accounts and permissions, the database's parameters, and the settings that all users share: window "
             "layouts, the map's settings and the product list's.")}},
        {"AuditEdit",
         {tr("Engagements"), tr("Engagement: Manage engagements"),
          tr("Read shows every engagement's data and team; write also creates engagements and changes their data and "
             "team, and, with write on \"Work on engagements\", completes, copies and deletes any engagement, also "
             "one the employee is not on.")}},
        {"AuditMethods",
         {tr("Engagements"), tr("Engagement: Edit engagement approach"),
          tr("Changes an engagement's own copy of its approach: its sections and papers, and what a paper holds of "
             "it, its questions, procedures, objectives, conclusions and details. Unless the employee leads the team, "
             "Edit method is also needed on the employee's row of the team.")}},
        {"Audits",
         {tr("Engagements"), tr("Engagement: Work on engagements"),
          tr("Read lists every engagement and opens those on whose team the employee stands, to work on the papers "
             "as the access to each allows; write also records findings, risks and controls, misstatements and "
             "adjustments, samples and materiality, and completes, copies and deletes engagements. Completing or "
             "deleting one takes full access at its top as well, only the team leader, the manager and the partner "
             "lock and unlock an engagement, a copy takes read access to all its papers, completing the papers in "
             "one's name takes the right to change each of them, and a locked engagement is neither changed nor "
             "deleted.")}},
        {"Contractors",
         {tr("Clients"), tr("Clients: Access to all clients"),
          tr("Read shows every client; write also adds, changes and deletes clients.")}},
        {"ContractorsTasks",
         {tr("Tasks"), tr("Tasks: View client tasks"), tr("Shows the tasks of a client among the client's details.")}},
        {"HR",
         {tr("Human Resources"), tr("HR: Edit employees"),
          tr("Read shows the employees, their positions and their leave, and offers under Settings the firm's "
             "countries, currencies, tickmarks, audit universe, structures and processes, whose changes take "
             "\"Nomenclature: Base nomenclatures\" at write level; write also changes the employees.")}},
        {"Messaging",
         {tr("Messaging"), tr("Messaging: Send Email messages"),
          tr("Read shows the message queue; write also composes and sends messages.")}},
        {"Methods",
         {tr("Engagements"), tr("Engagement: Library of approaches"),
          tr("Read opens the library of approaches; write also edits, imports and deletes them.")}},
        {"Nomenclatures",
         {tr("Nomenclatures"), tr("Nomenclature: Base nomenclatures"),
          tr("Everybody sees the shared lists, such as countries and currencies; write changes them. The "
             "countries, currencies, tickmarks, audit universe, structures and processes are offered under Settings "
             "to whoever also has \"HR: Edit employees\".")}},
        {"NomenclaturesMerge",
         {tr("Base"), tr("Base: Merge nomenclatures"),
          tr("Merges duplicate records, such as two entries for one client.")}},
        {"OfflineData",
         {tr("Engagements"), tr("Engagement: Work offline"),
          tr("Takes engagements offline and brings the work back.")}},
        {"Organisation",
         {tr("Nomenclatures"), tr("Nomenclature: Edit company details"),
          tr("Everybody sees the firm's details, offices and departments; write changes them.")}},
        {"PMEvents", {tr("Events"), tr("Events: Event management"), tr("Keeps the employee's own events.")}},
        {"PMEventsAll",
         {tr("Events"), tr("Events: Event management - Company"),
          tr("Read shows the events of the whole company; write also changes them.")}},
        {"PMEventsDepartment",
         {tr("Events"), tr("Events: Event management - Department"),
          tr("Read shows the events of the employee's department; write also changes them.")}},
        {"PMEventsOffice",
         {tr("Events"), tr("Events: Event management - Office"),
          tr("Read shows the events of the employee's office; write also changes them.")}},
        {"PMEventsOfficeDepart",
         {tr("Events"), tr("Events: Event management - Office department"),
          tr("Read shows the events of the employee's department in the employee's office; write also changes them.")}},
        {"PMTasks", {tr("Tasks"), tr("Tasks: Task management"), tr("Keeps the employee's own tasks.")}},
        {"PMTasksAll",
         {tr("Tasks"), tr("Tasks: Task management - Company"),
          tr("Read shows the tasks of the whole company; write also changes them.")}},
        {"PMTasksDepartment",
         {tr("Tasks"), tr("Tasks: Task management - Department"),
          tr("Read shows the tasks of the employee's department; write also changes them.")}},
        {"PMTasksOffice",
         {tr("Tasks"), tr("Tasks: Task management - Office"),
          tr("Read shows the tasks of the employee's office; write also changes them.")}},
        {"PMTasksOfficeDepart",
         {tr("Tasks"), tr("Tasks: Task management - Office department"),
          tr("Read shows the tasks of the employee's department in the employee's office; write also changes them.")}},
        {"Planning",
         {tr("Planning"), tr("Planning: Strategic planning"),
          tr("Read shows the risk factors, their prioritisation, the assessments and the strategic and yearly plans; "
             "write also changes them. The audit universe that they plan on is one of the firm's lists (see \"HR: "
             "Edit employees\").")}},
        {"ReportTemplates",
         {tr("Base"), tr("Base: Report templates"),
          tr("Everybody prints with the report templates; write designs them.")}},
        {"SMISpecifications",
         {tr("Base"), tr("Base: Import specifications"),
          tr("Everybody imports with the stored specifications; write, with write on \"Base: Report templates\", "
             "changes them.")}},
        {"TSOfficeContrReps",
         {tr("Timesheet"), tr("Timesheet: Office clients' timesheet reports"),
          tr("Reports on the time spent on the clients of the employee's office.")}},
        {"TSOfficeMateReps",
         {tr("Timesheet"), tr("Timesheet: Office colleagues' timesheet reports"),
          tr("Reports on the time of the colleagues in the employee's office.")}},
        {"TSProjectReps",
         {tr("Timesheet"), tr("Timesheet: Engagement timesheet reports"),
          tr("Reports on the time recorded on the engagements that the employee leads.")}},
        {"Timesheet",
         {tr("Timesheet"), tr("Timesheet: Enter timesheets"),
          tr("Read shows the employee's own timesheets; write also enters them.")}},
        {"TimesheetInvoicing",
         {tr("Timesheet"), tr("Timesheet: Invoicing"),
          tr("Write marks timesheet records as invoiced and records the invoice.")}},
        {"TimesheetReports",
         {tr("Timesheet"), tr("Timesheet: All timesheet reports"), tr("Reports on the time of all employees.")}},
    };
    // The default is built at each call, found or not, so unlike the table it follows the current
    // translation. For an unknown code "Xyz" it yields the group "Other", the name "Xyz" and an
    // empty description. All unknown codes therefore share one group, and a command on the current
    // group changes them together. An empty code also lands there, with an empty name.
    return texts.value(code, {tr("Other"), code, {}});
}

} // namespace quenley
