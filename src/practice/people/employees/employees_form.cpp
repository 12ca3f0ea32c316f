/*
 * Lists the staff above a set of detail tabs and keeps the tabs on the focused employee. The
 * constructor creates the frames the user has permission for; AfterOpenDatasets switches following
 * on, Follow then hands each frame the focused key, and BeforeCloseDatasets switches it off again.
 * The grid itself is read-only: New and Edit go through the HREmployees module and Delete runs its
 * own statement, after which the list is read again.
 */
#include "practice/people/employees/employees_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/people.h"
#include "core/rights/acl.h"
#include "platform/data/errors.h"
#include "platform/widgets/messages.h"

#include <QScopedValueRollback>

namespace quenley {
namespace {

// IS_EMPLOYED comes first and descending to agree with the descending group in MainGrid; the three
// names order the people inside each group.
const Sql kEmployees{"select EMPLOYEE_ID, EMPLOYEE_FIRSTNAME, EMPLOYEE_MIDDLENAME, EMPLOYEE_LASTNAME, EMPLOYEE_CODE, "
                     "EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_MOBILE, EMPLOYEE_MESSENGER, IS_EMPLOYED, POSITION_NAME "
                     "from VIEW_EMPLOYEE_WITH_POSITION order by IS_EMPLOYED desc, EMPLOYEE_FIRSTNAME, "
                     "EMPLOYEE_MIDDLENAME, EMPLOYEE_LASTNAME"};
const Sql kDeleteEmployee{"delete from VIEW_EMPLOYEE where EMPLOYEE_ID = :EMPLOYEE_ID"};

} // namespace

THREmployeesFormEdit::THREmployeesFormEdit()
    : TTemplateDBGridForm(
          {.Caption = tr("Employees"), .Icon = "users", .HelpContext = 400700, .Context = tr("Employees")}),
      acNew(this, "acNew", tr("New"), "add",
            {.run =
                 [this] {
                     // The new employee is the one whose positions and account are given next.
                     const qint64 added = AuditApp->HREmployees().NewEmployee();
                     // NewEmployee returns 0 when the dialog is not accepted, and the list then
                     // stays as it is. A key such as 57 makes AfterEdit reopen the list and focus
                     // row 57.
                     AfterEdit(added != 0, Value(added));
                 },
             .enabled = [] { return MayWrite("HR"); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.run =
                  [this] {
                      // The key is taken before the dialog opens and serves twice: to open the
                      // editor and to find the row again after the list is reopened.
                      const Value focused = ibdsMain["EMPLOYEE_ID"];
                      AfterEdit(AuditApp->HREmployees().EditEmployee(focused.toInt64()), focused);
                  },
              .enabled = [this] { return !ibdsMain.isEmpty(); }}),
      acDelete(this, "acDelete", tr("Delete"), "delete",
               {.run =
                    [this] {
                        if (!confirm(tr("Delete user?")))
                            return;
                        // The delete has a transaction of its own, apart from the one the list and
                        // tabs use. A refused delete leaves by the throw, before the commit and
                        // the refresh.
                        Transaction write(VelDM->cnVel);
                        try {
                            write.executeOnRow(kDeleteEmployee, {{"EMPLOYEE_ID", ibdsMain["EMPLOYEE_ID"]}});
                        } catch (const DatabaseError& error) {
                            // The message names the employee that the firm's records keep, as the other lists do.
                            throw error.ofRecord(FocusedName());
                        }
                        write.commit();
                        ibdsMain.refresh();
                    },
                .enabled = [this] { return !ibdsMain.isEmpty() && MayWrite("HR"); }})
{
    // The list only reads; the editor and Delete store their changes themselves.
    CommitAtOnce();
    ibdsMain.define(
        {.select = kEmployees},
        {Field{"EMPLOYEE_ID", tr("ID")}.hidden(), Field{"EMPLOYEE_FIRSTNAME", tr("First name")},
         Field{"EMPLOYEE_MIDDLENAME", tr("Middle name")}, Field{"EMPLOYEE_LASTNAME", tr("Last name")},
         Field{"POSITION_NAME", tr("Current position")}, Field{"EMPLOYEE_EMAIL", tr("e-mail")},
         Field{"EMPLOYEE_PHONE", tr("Phone")}, Field{"EMPLOYEE_MOBILE", tr("Mobile")},
         Field{"EMPLOYEE_MESSENGER", tr("Internet messenger")}, Field{"EMPLOYEE_CODE", tr("Code")},
         Field{"IS_EMPLOYED", tr("Employed"), FieldType::Integer}.choicesFrom({tr("Not employed"), tr("Employed")})});
    ibdsMain.setReadOnly(true);
    // A frame without permission is not created at all, so the layout and the methods that walk
    // DetailFrames need no further check of rights. The frames are all given the form's own
    // IBTransaction.
    for (const THREmployeesDetailFrameClass& frameClass : HREmployeesDetailFrames()) {
        if (!frameClass.Info.HasPermissions())
            continue;
        std::unique_ptr<THREmployeesFrameDetailsTemplate> frame = frameClass.Create(IBTransaction);
        // BuildLayout takes the page's name and title from these two properties, so they must be
        // set before the layout is built.
        frame->setObjectName("tsD" + frame->ClassName());
        frame->setWindowTitle(frameClass.Info.Caption);
        DetailFrames.push_back(std::move(frame));
    }
    // The handler is added here, but Follow returns at once until AfterOpenDatasets has set
    // FFollowing.
    ibdsMain.afterScroll.add([this] { Follow(); });
}

// Each part is trimmed and empty parts are skipped, so a missing middle name leaves one space
// between first and last name, not two. The result is empty if all three are.
QString THREmployeesFormEdit::FocusedName() const
{
    QStringList parts;
    for (const char* column : {"EMPLOYEE_FIRSTNAME", "EMPLOYEE_MIDDLENAME", "EMPLOYEE_LASTNAME"}) {
        if (const QString part = ibdsMain[column].toString().trimmed(); !part.isEmpty())
            parts << part;
    }
    return parts.join(' ');
}

Grid THREmployeesFormEdit::MainGrid()
{
    return TTemplateDBGridForm::MainGrid()
        .readOnly()
        .expanded()
        .onActivate(acEdit)
        .contextMenu({acNew, acEdit, acDelete})
        .columns(
            {"EMPLOYEE_FIRSTNAME", "EMPLOYEE_MIDDLENAME", "EMPLOYEE_LASTNAME", "POSITION_NAME",
             // An address cut short is no use to write to or to copy: it is as wide as its longest value.
             GridColumn{"EMPLOYEE_EMAIL"}.fitContent(), "EMPLOYEE_PHONE", "EMPLOYEE_MOBILE", "EMPLOYEE_MESSENGER",
             GridColumn{"EMPLOYEE_CODE"}.width(70),
             // The groups tell who is employed: the column would only repeat them, so it gives its room to the
             // others.
             GridColumn{"IS_EMPLOYED"}.grouped().hidden().sorted(Qt::DescendingOrder).groupText([](const Row& row) {
                 return row.text("IS_EMPLOYED");
             })});
}

Layout THREmployeesFormEdit::BuildLayout()
{
    // With no frame registered or permitted, the plain grid layout is used instead of a splitter
    // with an empty tab area.
    if (DetailFrames.empty())
        return TTemplateDBGridForm::BuildLayout();
    Tabs tabs;
    for (const auto& frame : DetailFrames)
        tabs.add(Page{frame->windowTitle(), Item{*frame}}.named(frame->objectName()));
    return Splitter{MainGrid(), tabs.named("pcDetails")}.vertical().flush();
}

std::vector<RibbonGroup> THREmployeesFormEdit::RibbonGroups()
{
    return {{"dxbEmployees", tr("Employees"), {ribbon::large(acNew), ribbon::large(acEdit), acDelete}},
            {"dxbButtons", tr("List"), {acPrintPreview, acExport, acPrintInEditor}}};
}

void THREmployeesFormEdit::AfterOpenDatasets()
{
    TTemplateDBGridForm::AfterOpenDatasets();
    // The base class has to open the list first, so that there is a row to follow. The direct call
    // to Follow gives the frames their first key, because scrolling before this point was ignored.
    FFollowing = true;
    Follow();
}

void THREmployeesFormEdit::BeforeCloseDatasets()
{
    // Following stops first, so that a scroll during closing cannot send the frames a new key. The
    // frames close their datasets before the base class closes the list they depend on.
    FFollowing = false;
    for (const auto& frame : DetailFrames) {
        if (frame->ActiveDataSets)
            frame->CloseDataSets();
    }
    TTemplateDBGridForm::BeforeCloseDatasets();
}

void THREmployeesFormEdit::Follow()
{
    if (!FFollowing)
        return;
    // Every frame receives the key, whether or not its tab is in front.
    for (const auto& frame : DetailFrames)
        frame->SetEmployeeID(ibdsMain["EMPLOYEE_ID"]);
}

void THREmployeesFormEdit::AfterEdit(bool saved, const Value& focused)
{
    if (!saved)
        return;
    // The edit may have changed a name or the employed state, and with it the row's place in the
    // order. The row is therefore found again by its key and not by its position.
    ReopenDatasets();
    ibdsMain.locate("EMPLOYEE_ID", focused);
}

} // namespace quenley
