/*
 * Shows the methodologies of the database in a read-only grid and runs the commands that create,
 * edit, delete and import them. The commands take the current row's ID, leave the change to the
 * model or the editor, and then read the list again through ReopenAt, which also places the
 * cursor. A listener, held from constructor to destructor, does the same when a methodology
 * changes elsewhere. Closing the form also closes the editors that are MDI children.
 */
#include "methodology/structure/library/methods_form.h"

#include "methodology/model/root/audit_method.h"
#include "methodology/structure/dialogs/method_import_form.h"
#include "methodology/structure/dialogs/step_edit_form.h"
#include "methodology/structure/editor/steps_form.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"

#include <QApplication>

namespace quenley {
namespace {

const Sql kMethods{"select STRUCTURE_ID, STRUCTURE_SHIF, STRUCTURE_NAME, STRUCTURE_DESC from AUDIT_STRUCTURES"
                   " order by STRUCTURE_SHIF, STRUCTURE_NAME"};

} // namespace

TAuditStructMethodsForm::TAuditStructMethodsForm()
    : TTemplateDBForm({.Caption = tr("Library"),
                       .Icon = "methodology",
                       .HelpContext = 301000,
                       .Size = {100, 30},
                       .Permission = "Methods"})
{
    AskWhenClose = false;
    SaveChanges = false;
    fbdsMethods.define({.select = kMethods},
                       {Field{"STRUCTURE_ID", FieldType::BigInt}.hidden(), Field{"STRUCTURE_SHIF", tr("Code")},
                        Field{"STRUCTURE_NAME", tr("Name"), FieldType::String, 255},
                        Field{"STRUCTURE_DESC", tr("Short description"), FieldType::String, 4096}});
    // A methodology renamed in its editor is listed by its new name at once, and stays the current row.
    const auto follow = [this](QObject*, TVelListenersEventType event, int, QObject*) {
        // Changes that arrive while the data set is closed are passed over. CurrentID is evaluated
        // before ReopenAt starts, so the row is remembered before the rows are read again.
        if (event == leChange && fbdsMethods.isOpen())
            ReopenAt(CurrentID());
    };
    TAuditStructMethods::Listeners().SubscribeReference(this, follow);
}

TAuditStructMethodsForm::~TAuditStructMethodsForm()
{
    // The callback captures this form, so it must not stay subscribed once the form is gone.
    TAuditStructMethods::Listeners().UnSubscribe(this);
}

void TAuditStructMethodsForm::DoClose(TCloseAction& action)
{
    TTemplateDBForm::DoClose(action);
    // The methodologies' editors go with their list.
    const QWidgetList widgets = QApplication::allWidgets();
    // Only MDI children are closed; an editor standing in a window of its own stays open.
    for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
        if (auto* editor = dynamic_cast<TAuditStructStepsForm*>(*widget); editor && editor->IsMDIChild())
            editor->Close();
    }
}

Layout TAuditStructMethodsForm::BuildLayout()
{
    return Column{
        ToolBar{acNewMethod, acCloneMethod, acEditMethod, acDeleteMethod, Separator{}, acImportMethod}.named("Buttons"),
        Grid{dgMethods, fbdsMethods}
            .columns({GridColumn{"STRUCTURE_SHIF"}.width(100).sorted(Qt::AscendingOrder, 1),
                      GridColumn{"STRUCTURE_NAME"}.stretch().sorted(Qt::AscendingOrder, 2),
                      GridColumn{"STRUCTURE_DESC"}.stretch()})
            .readOnly()
            .rowSelect()
            .searchPanel()
            .navigator()
            .remember({})
            .onActivate(acEditMethod),
        Buttons{Stretch{}, acExit}.visibleWhen([this] { return !IsMDIChild(); })};
}

bool TAuditStructMethodsForm::HasMethod() const
{
    return CurrentID() > 0;
}

qint64 TAuditStructMethodsForm::CurrentID() const
{
    // An empty grid has no current row and gives -1, which HasMethod and the commands take as
    // nothing selected.
    const Row row = dgMethods.current();
    return row ? row["STRUCTURE_ID"].toId() : -1;
}

void TAuditStructMethodsForm::ReopenAt(qint64 id)
{
    // The rows are read first, since a record just created or imported can be located only
    // afterwards. An ID of 0 or below skips the search, so -1 means a plain refresh.
    ReopenDatasets();
    if (id > 0)
        fbdsMethods.locate("STRUCTURE_ID", id);
}

void TAuditStructMethodsForm::acNewMethodExecute()
{
    TInstance<TAuditStructStepEdit> form;
    form.HideMethodGroup();
    if (form.ShowModal() != mrOk)
        return;
    // Nothing is stored until the dialog is confirmed. The ID that NewMethod returns then makes
    // the new methodology the current row.
    const TStepDetails details = form.Details();
    ReopenAt(TAuditStructMethods::NewMethod(details.Shif, details.Name, details.Description));
}

void TAuditStructMethodsForm::acEditMethodExecute()
{
    if (const qint64 id = CurrentID(); id > 0) {
        EditMethod(id);
        ReopenAt(id);
    }
}

void TAuditStructMethodsForm::acDeleteMethodExecute()
{
    const qint64 id = CurrentID();
    if (id <= 0 || !confirm(tr("Delete selected method?")))
        return;
    TAuditStructMethods::DeleteMethod(id);
    // The deleted row can no longer be located, so no ID is passed on.
    ReopenAt(-1);
}

void TAuditStructMethodsForm::acImportMethodAccept()
{
    const QString fileName = askOpenFile(
        {.title = tr("Import method from file"), .filter = tr("Method file (*.brm)|*.brm|All Files (*.*)|*.*")});
    if (fileName.isEmpty())
        return;
    ReopenAt(TAuditStructMethods::ImportMethodFromFile(fileName, &TAuditStructMethodsImportForm::Confirm));
}

} // namespace quenley
