/*
 * Offers the operations on workflow templates that other modules call: copying, moving between
 * groups, choosing one and making tasks from it. Making tasks goes from CreateWorkflow through
 * CreateWorkflows, which asks for the template and then for a title and description, to
 * GenerateForContractors, which calls a stored procedure once per contractor. The service keeps no
 * state between calls, and its writes commit after their last statement, so an exception leaves
 * nothing half stored. The settings page works differently: its catalogue of procedures is stored
 * row by row. RegisterWorkflows makes the service, the contractor actions, the settings page and
 * the texts of the server's exceptions known to the program.
 */
#include "practice/work/workflows/workflows.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/contractor_actions.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"
#include "practice/work/workflows/workflow_dialogs.h"
#include "practice/work/workflows/workflow_edit_form.h"
#include "practice/work/workflows/workflows_form.h"
#include "ui/options/properties_frame.h"
#include "ui/templates/base/form_utils.h"
#include "ui/templates/base/template_form.h"

#include <QCoreApplication>

namespace quenley {
namespace {

// Selecting from the procedure makes the copy and returns its key in one step, so the statement
// needs a transaction that is committed although it reads like a query.
const Sql kCopyWorkflow{"select WORKFLOW_ID from COPY_PM_WORKFLOW(:OLD_ID, :NEW_NAME)"};
// A null GROUP_ID is a valid value here and leaves the template without a group.
const Sql kMoveWorkflow{"update VIEW_PM_WORKFLOWS set GROUP_ID = :GROUP_ID where WORKFLOW_ID = :WORKFLOW_ID "
                        "returning WORKFLOW_ID"};
const Sql kCreateFromContractor{"select TASK_ID from WF_CREATE_FROM_CONTRACTOR(:WORKFLOW_ID, :CONTRACTOR_ID, :TITLE, "
                                ":DESCRIPTION)"};
const Sql kProcedures{"select PROCEDURE_NAME, PROCEDURE_TITLE, PROCEDURE_DESCRIPTION, PROCEDURE_IS_SYSTEM, "
                      "PROCEDURE_TYPE from VIEW_CP_PROCEDURES order by PROCEDURE_NAME"};
// Runs for one procedure at a time: the master link on PROCEDURE_NAME fills the parameter.
const Sql kParameters{"select PROCEDURE_NAME, PARAMETER_NAME, PARAMETER_INDEX, PARAMETER_TYPE "
                      "from VIEW_CP_PROCEDURE_PARAMETERS where PROCEDURE_NAME = :PROCEDURE_NAME "
                      "order by PARAMETER_INDEX"};

// Gives the free functions and the service class one translation context, "TPMWorkflows". The
// settings frame declares a context of its own, so inside it tr means another function.
QString tr(const char* text)
{
    return QCoreApplication::translate("TPMWorkflows", text);
}

class TPMWorkflows : public IPMWorkflows
{
public:
    void Show() override { TFormUtils::ShowForm<TPMWorkflowsForm>(); }

    // True after OK and false after a cancel; the list of templates reads its row again only on
    // true.
    bool EditWorkflow(qint64 workflowID) override
    {
        return TInstance<TPMWorkflowsEditForm>(workflowID).ShowModal() == mrOk;
    }

    // Returns the key of the copy, or null when the question for the name was cancelled. An empty
    // answer is not a cancel and still makes a copy.
    Value CopyWorkflow(qint64 workflowID, const QString& proposedName) override
    {
        const std::optional<QString> name = askText(tr("Copy workflow"), tr("New name"), proposedName);
        if (!name)
            return {};
        Transaction write(VelDM->cnVel);
        // A blank name goes to the procedure as null. Any other is cut to 60 characters, the width
        // of WORKFLOW_NAME in the list, so of a name of 70 characters the last 10 are dropped.
        // Trimming serves only the test for blank.
        const Value id =
            write.scalar(kCopyWorkflow, {{"OLD_ID", workflowID},
                                         {"NEW_NAME", name->trimmed().isEmpty() ? Value() : Value(name->left(60))}});
        write.commit();
        return id;
    }

    // Moves all the templates in one transaction: if one update fails, the commit is not reached
    // and none of them changes its group.
    void MoveWorkflowsToGroup(const Value& groupID, const QList<qint64>& workflowIDs) override
    {
        // Nothing selected means nothing to store, so no transaction is opened.
        if (workflowIDs.isEmpty())
            return;
        Transaction write(VelDM->cnVel);
        for (const qint64 id : workflowIDs)
            write.execute(kMoveWorkflow, {{"GROUP_ID", groupID}, {"WORKFLOW_ID", id}});
        write.commit();
    }

    // An empty optional means that the user cancelled, which keeps a cancel apart from any key.
    std::optional<qint64> SelectWorkflow(TWorkflowAvailableInModule module) override
    {
        TInstance<TPMWorkflowSelectForm> dialog(module);
        if (dialog.ShowModal() != mrOk)
            return std::nullopt;
        return dialog.Chosen();
    }

    // The result has one entry per value, in the same order, so a caller can match tasks to
    // contractors by position. After a cancelled dialog the entries are all null.
    QList<Value> CreateWorkflows(TWorkflowAvailableInModule module, const QList<qint64>& values) override
    {
        // Sized at once so that the early returns already have the right length: three contractors
        // and a cancel give three null values, not an empty list.
        QList<Value> roots(values.size());
        const std::optional<qint64> workflow = SelectWorkflow(module);
        if (!workflow)
            return roots;
        TInstance<TPMWorkflowNewForm> dialog;
        if (dialog.ShowModal() != mrOk || module != wfmContractors)
            return roots;
        // All the clients' tasks or, after an error, none of them.
        Transaction write(VelDM->cnVel);
        // The dialogs are closed by now, so the transaction is not held open while the user is
        // typing.
        roots = GenerateForContractors(write, *workflow, values, dialog.Title(), dialog.Description());
        write.commit();
        return roots;
    }

    // Makes the tasks for a single record and then opens the root task for editing, which the call
    // for several records does not do.
    Value CreateWorkflow(TWorkflowAvailableInModule module, qint64 value) override
    {
        // One value in gives a list of one even after a cancel, so front() always has an element
        // to return.
        const Value root = CreateWorkflows(module, {value}).front();
        // A null root means that no task was made. Without the tasks module the task is still
        // created and its key returned; it is just not opened.
        if (!root.isNull() && HasModule<ITasks>())
            AuditApp->Get<ITasks>().EditTask(root.toInt64());
        return root;
    }
};

// Asked both by the layout, which enables the lists, and by LoadSettings, which fills them, so
// that the two cannot disagree.
bool IsAdministrator()
{
    return MayAdministerFirm();
}

/// The catalogue of procedures that template events may run, with their parameters. Only an administrator with
/// write access sees and changes it; each change is stored as soon as it is posted.
class TPMWorkflowsPropertiesFrameSettings : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TPMWorkflowsPropertiesFrameSettings)

public:
    TPMWorkflowsPropertiesFrameSettings()
    {
        // The name typed by the user is itself the key, so no generator is given and the name is
        // required. A new procedure starts as not being a system one, and that mark cannot be
        // changed here.
        FProcedures.define({.select = kProcedures, .writeTo = "VIEW_CP_PROCEDURES", .key = {"PROCEDURE_NAME"}},
                           {Field{"PROCEDURE_NAME", tr("Name")}.required().width(31),
                            Field{"PROCEDURE_TITLE", tr("Title")}.width(60),
                            Field{"PROCEDURE_DESCRIPTION", tr("Description")}.width(255),
                            Field{"PROCEDURE_IS_SYSTEM", tr("System")}.boolean().readOnly().initially(false),
                            Field{"PROCEDURE_TYPE", tr("Type")}.required().choices(workflow_values::ProcedureTypes())});
        // A parameter is known by its procedure and its name together, so two procedures may have
        // parameters of the same name. PROCEDURE_NAME is hidden because it only repeats the
        // focused master row.
        FParameters.define({.select = kParameters,
                            .writeTo = "VIEW_CP_PROCEDURE_PARAMETERS",
                            .key = {"PROCEDURE_NAME;PARAMETER_NAME"}},
                           {Field{"PROCEDURE_NAME"}.hidden(), Field{"PARAMETER_INDEX", tr("№")},
                            Field{"PARAMETER_NAME", tr("Name")}.required().width(31),
                            Field{"PARAMETER_TYPE", tr("Type")}.choices(workflow_values::ParameterTypes())});
        FParameters.setMaster(&FProcedures, "PROCEDURE_NAME");
        // A parameter refers to its procedure by name. Posting the procedure first means that a
        // newly typed one is stored before the first parameter that points to it.
        FParameters.beforeInsert.add([this] { FProcedures.post(); });
    }

protected:
    Layout BuildLayout() override
    {
        return Column{
            // A procedure's name is an identifier that is never cut; its title and description share the rest,
            // on the lines they need. A procedure has few parameters, so the catalogue takes most of the height.
            Grid{"grProcedures", FProcedures}
                .navigator()
                .wrapText()
                .columns({GridColumn{"PROCEDURE_IS_SYSTEM"}.grouped().hidden(),
                          GridColumn{"PROCEDURE_NAME"}.fitContent(), GridColumn{"PROCEDURE_TITLE"}.stretch(),
                          GridColumn{"PROCEDURE_DESCRIPTION"}.width(120), GridColumn{"PROCEDURE_TYPE"}.width(80)})
                .caption(tr("Procedures"))
                .stretch(3),
            Grid{"grParameters", FParameters}
                .navigator()
                .columns({"PARAMETER_INDEX", GridColumn{"PARAMETER_NAME"}.stretch(), "PARAMETER_TYPE"})
                .caption(tr("Parameters"))}
            .enabledWhen(IsAdministrator);
    }

    void LoadSettings() override
    {
        // Opens the master before its detail, and only if they are still closed, so a repeated
        // call keeps what is on the screen. For other users the datasets stay closed.
        if (IsAdministrator() && !FProcedures.isOpen()) {
            FProcedures.open();
            FParameters.open();
        }
    }

    void SaveSettings() override
    {
        // Closed datasets mean that LoadSettings did not fill the page, so there is nothing to
        // store.
        if (!FProcedures.isOpen())
            return;
        // Stores a row that is still being edited in either list before both are closed.
        FParameters.post();
        FProcedures.post();
        // LoadSettings opens only closed datasets, so closing here makes the next visit to the
        // page read the catalogue again.
        FParameters.close();
        FProcedures.close();
    }

private:
    // Reading and writing have separate transactions: the first only reads, the second commits by
    // itself after each change. Both are declared before the datasets that are built on them,
    // since members are created in this order and destroyed in reverse.
    Transaction FRead{VelDM->cnVel, {.readOnly = true}};
    Transaction FWrite{VelDM->cnVel, {.autoCommit = true}};
    DataSet FProcedures{FRead, FWrite};
    DataSet FParameters{FRead, FWrite};
};

} // namespace

// Does not commit. An exception from one contractor ends the loop, and the caller must then let
// the whole transaction go.
QList<Value> GenerateForContractors(Transaction& transaction, qint64 workflowID, const QList<qint64>& contractorIDs,
                                    const Value& title, const Value& description)
{
    QList<Value> roots;
    roots.reserve(contractorIDs.size());
    for (const qint64 contractor : contractorIDs) {
        // The procedure runs once per list entry, so a contractor listed twice is passed to it
        // twice. An empty list gives an empty result.
        roots << transaction.scalar(kCreateFromContractor, {{"WORKFLOW_ID", workflowID},
                                                            {"CONTRACTOR_ID", contractor},
                                                            {"TITLE", title},
                                                            {"DESCRIPTION", description}});
    }
    return roots;
}

namespace workflow_values {

// The lists are built anew on each call, so their captions follow the translation in use at that
// moment. The words on the left are stored and must not be translated.
std::vector<Choice> Modules()
{
    return {{"Contractors", tr("Contractors")}, {"Engagements", tr("Engagements")}, {"Orders", tr("Orders")}};
}

// The numbers are what a template stores: an entry may change its caption or its place in the
// list, but not its number.
std::vector<Choice> EventTypes()
{
    return {{0, tr("Manual")}, {1, tr("On create")}, {2, tr("On change")}, {3, tr("On complete")}};
}

std::vector<Choice> ProcedureTypes()
{
    return {{"System", tr("System")}, {"Tasks", tr("Tasks")}};
}

std::vector<Choice> ParameterTypes()
{
    return {{"Task", tr("Task")}, {"Contractor", tr("Contractor")}};
}

std::vector<Choice> TaskStatuses()
{
    return {{0, tr("Planned")}, {1, tr("Open")},     {2, tr("In progress")}, {3, tr("Completed")},
            {4, tr("Waiting")}, {5, tr("Deferred")}, {6, tr("Cancelled")}};
}

std::vector<Choice> TaskPriorities()
{
    return {{0, tr("None")}, {1, tr("Low")}, {2, tr("Normal")}, {3, tr("High")}, {4, tr("Urgent")}};
}

std::vector<Choice> TaskTypes()
{
    return {{0, tr("Task")}, {1, tr("Issue")}, {2, tr("Request")}};
}

// "None" is a null value because 0 is already taken by Finish to Start.
std::vector<Choice> Relations()
{
    return {{Value(), tr("None")},
            {0, tr("Finish to Start")},
            {1, tr("Start to Start")},
            {2, tr("Finish to Finish")},
            {3, tr("Start to Finish")}};
}

std::vector<Choice> Visibilities()
{
    return {{0, tr("Default")}, {1, tr("Public")}, {2, tr("Private")}};
}

// Unlike in the relations, 0 means none here. From 1 on, the odd numbers count from a start and
// the even ones from an end: 3 is the parent task's start and 4 its end.
std::vector<Choice> OffsetTypes()
{
    return {{0, tr("None")},
            {1, tr("Owner start")},
            {2, tr("Owner end")},
            {3, tr("Parent task start")},
            {4, tr("Parent task end")},
            {5, tr("Previous task start")},
            {6, tr("Previous task end")}};
}

std::vector<Choice> DateSettingRules()
{
    return {{0, tr("On create")}, {1, tr("Planned only")}, {2, tr("Not started")}, {3, tr("Not completed")}};
}

std::vector<Choice> CharacteristicFilters()
{
    return {{0, tr("Products and services")}, {1, tr("Options")}, {2, tr("All")}};
}

} // namespace workflow_values

void RegisterWorkflows()
{
    RegisterModule<IPMWorkflows, TPMWorkflows>();
    // A function and not a stored result, so the right can be asked when an action is shown and
    // not just once at registration.
    const auto mayWrite = [] { return VelServices->GetUser().GetACL("PMTasks") == aclWrite; };
    auto& one = CRMContractorActions().Add(tr("New workflow"), [](qint64 contractorID) {
        AuditApp->PMWorkflows().CreateWorkflow(wfmContractors, contractorID);
    });
    one.Icon = "workflow";
    one.Visible = mayWrite;
    // The roots returned are not used: after making tasks for several contractors no task is
    // opened.
    auto& several = CRMContractorsActions().Add(tr("New workflows"), [](const QList<qint64>& contractorIDs) {
        AuditApp->PMWorkflows().CreateWorkflows(wfmContractors, contractorIDs);
    });
    several.Icon = "workflow";
    several.Visible = mayWrite;
    // QT_TRANSLATE_NOOP only marks the texts for translation and passes them on untranslated,
    // together with the context they belong to.
    RegisterPropFrame<TPMWorkflowsPropertiesFrameSettings>(
        "TPMWorkflowsPropertiesFrameSettings", QT_TRANSLATE_NOOP("TPMWorkflowsPropertiesFrameSettings", "Workflows"),
        QT_TRANSLATE_NOOP("TPMWorkflowsPropertiesFrameSettings", "General"));
    // The first argument is the name under which the database raises the exception and must match
    // it exactly; the second is what the user reads instead.
    FIBExceptionsList().RegisterException(
        "WorkflowProcedureMissing",
        tr("There is no procedure of that name in the database. A workflow event can run only a stored procedure "
           "that exists."));
    FIBExceptionsList().RegisterException(
        "WorkflowProcedureNotAction",
        tr("A workflow event cannot run that procedure. Events run only the program's own procedures and those that "
           "the database's owner has made available to workflows."));
    FIBExceptionsList().RegisterException(
        "WorkflowTaskRing", tr("A task cannot be placed under itself or under one of its own subtasks: the tasks "
                               "would wait for each other for ever."));
    FIBExceptionsList().RegisterException("WorkflowHasNoTasks", tr("The workflow has no tasks to make."));
    FIBExceptionsList().RegisterException("WorkflowTaskElsewhere",
                                          tr("A task can be placed only under a task of its own workflow."));
}

} // namespace quenley
