/*
 * Shows clients, the engagements of the selected client and the details and team of the selected
 * engagement, and runs the commands on them. Three read-only data sets form a chain in which the
 * current row of one decides what the next one holds. A command takes its id from the current row,
 * leaves the work to the engagement manager, then calls AfterCommand and reads the lists again
 * with the selection put back. Whether a command is enabled depends on the user's general rights,
 * the CAN_ columns of the row and the connection state. Deletion also asks the server, and
 * FMayDelete remembers that answer for one engagement.
 */
#include "engagement/lifecycle/all_audits_form.h"

#include "core/database/db_connection.h"
#include "core/modules/engagement_manager.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "engagement/lifecycle/audit_command_rights.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "ui/resources/audit_resources.h"

namespace quenley {
namespace {

const Macros kAllClients{{"clients", "1 = 1"}};
const Macros kOneClient{{"clients", "CONTRACTOR_ID = :CONTRACTOR_ID"}};
// The constructor picks the variant by its position in this list: 0 reads all clients, 1 only the
// one given as a parameter. The two macros must therefore keep their order.
const Sql kContractors{"select CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_UIC "
                       "from VIEW_AUDIT_CLIENTS where &clients order by CONTRACTOR_NAME",
                       {kAllClients, kOneClient}};
// CAN_ACT, CAN_CHANGE and CAN_LOCK have no field definition in the constructor, yet the right
// checks read them from the current row, so they must stay in the select.
const Sql kAudits{
    "select AUDIT_ID, ORGANISATION_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, AUDIT_PERIOD_FROM, "
    "AUDIT_PERIOD_TO, AUDIT_CONTRACTUAL_HOURS, AUDIT_CONTRACTUAL_AMOUNT, AUDIT_PREVIOUS_AUDITOR, "
    "AUDIT_PREVIOUS_PERIOD, AUDIT_START_DATE, AUDIT_NOTE, CONTRACTOR_ID, AUDIT_STEP_ID, "
    "AUDIT_PREVIOUS_ID, AUDIT_STAGE, AUDIT_FINISHED, STEP_NAME, AUDIT_IS_PROJECT, AUDIT_IS_PLANNED, "
    "AUDIT_HAS_METHOD, AUDIT_TYPE, PLANNED_HOURS, AUDITED_ENTITY, ANNUAL_PLAN, CAN_ACT, CAN_CHANGE, CAN_LOCK, "
    "CAN_READ_ALL "
    "from VIEW_AUDITS where CONTRACTOR_ID = :CONTRACTOR_ID "
    "order by AUDIT_PERIOD desc, AUDIT_SHIF, AUDIT_NAME"};
// A row when the user may delete the engagement, as the deletion judges him now.
const Sql kMayDelete{"select MAY_DELETE_ID from GET_MAY_DELETE_AUDIT(:AUDIT_ID)"};
const Sql kClientOfAudit{"select CONTRACTOR_ID from VIEW_AUDITS where AUDIT_ID = :AUDIT_ID"};
// Clients without engagements are passed over, so that the form does not open on an empty list. If
// the first client by name has none and the second has two, the second is returned.
const Sql kFirstClientWithAudits{"select first 1 C.CONTRACTOR_ID from VIEW_AUDIT_CLIENTS C "
                                 "where exists (select 1 from VIEW_AUDITS A where A.CONTRACTOR_ID = C.CONTRACTOR_ID) "
                                 "order by C.CONTRACTOR_NAME"};
// EMPLOYEE_ID is not shown in the grid; ReloadKeepingSelection needs it to find the selected
// member again.
const Sql kTeam{"select AUDIT_ID, EMPLOYEE_ID, EMPLOYEE_NAME, POSITION_NAME, SIGN_INITIALS, EMPLOYEE_CODE, "
                "TEAM_LEADER, EDIT_METHOD from VIEW_AUDIT_TEAM where AUDIT_ID = :AUDIT_ID order by EMPLOYEE_NAME"};

// New, delete, copy, complete and unlock are disabled while this holds. Opening an engagement does
// not ask for it.
bool Offline()
{
    return VelServices->GetDBConnection().IsOffline();
}

IAuditDataMethods& Audits()
{
    return AuditApp->Audits();
}

} // namespace

// A contractorID of zero or more limits the form to that client and makes it an SDI form; a
// negative one lists all clients. The command lambdas read the current row when they run, so they
// follow the selection.
TAuditDataMethodsAllAudits::TAuditDataMethodsAllAudits(qint64 contractorID)
    : TTemplateDBForm({.Caption = tr("All engagements"),
                       .Icon = "engagement",
                       .HelpContext = 100100,
                       .Size = {130, 40},
                       .SDIForm = contractorID >= 0}),
      FContractorID(contractorID),
      acNewAudit(
          this, "acNewAudit", tr("New"), "new",
          {.hint = tr("New audit"),
           .run =
               [this] {
                   Audits().New(fbdsContractors["CONTRACTOR_ID"].toId());
                   AfterCommand();
                   ReloadKeepingSelection();
               },
           .enabled =
               [this] { return !fbdsContractors.isEmpty() && !Offline() && AuditCommandRights::MayManageAudits(); }}),
      acEditAudit(this, "acEditAudit", tr("Edit"), "edit",
                  {.run =
                       [this] {
                           // No result is looked at here, unlike with deletion or copying, so the
                           // lists are read again even when the user changed nothing. New works
                           // the same way.
                           Audits().Edit(AuditID());
                           AfterCommand();
                           ReloadKeepingSelection();
                       },
                   .enabled = [this] { return HasAudit() && !Completed() && AuditCommandRights::MayManageAudits(); }}),
      acDeleteAudit(this, "acDeleteAudit", tr("Delete"), "delete",
                    {.run =
                         [this] {
                             // The lists are reopened only when DeleteAudit reports success; a
                             // refused or abandoned deletion leaves them as they are.
                             if (HasAudit() && Audits().DeleteAudit(AuditID())) {
                                 AfterCommand();
                                 ReopenKeepingSelection();
                             }
                         },
                     .enabled = [this] { return HasAudit() && !Completed() && !Offline() && MayDelete(); }}),
      acCopyAudit(this, "acCopyAudit", tr("Copy"), "copy",
                  {.run =
                       [this] {
                           // Copying asks for no CAN_CHANGE, unlike deletion and completion, but
                           // the engagement must have a method.
                           if (HasAudit() && HasMethod() && Audits().CopyAudit(AuditID())) {
                               AfterCommand();
                               ReopenKeepingSelection();
                           }
                       },
                   .enabled = [this] { return HasAudit() && HasMethod() && !Offline() && MayAct() && MayReadAll(); }}),
      acCompleteAudit(this, "acCompleteAudit", tr("Complete"), "complete",
                      {.run =
                           [this] {
                               if (HasAudit() && !Completed() && HasMethod() && Audits().CompleteAudit(AuditID())) {
                                   AfterCommand();
                                   ReopenKeepingSelection();
                               }
                           },
                       .enabled = [this] { return MayComplete(); },
                       .visible = [this] { return MayComplete(); }}),
      acUncompleteAudit(this, "acUncompleteAudit", tr("Unlock"), "unlock",
                        {.hint = tr("Unlock audit"),
                         .run =
                             [this] {
                                 if (HasAudit() && Audits().UnCompleteAudit(AuditID())) {
                                     AfterCommand();
                                     ReopenKeepingSelection();
                                 }
                             },
                         .enabled = [this] { return MayUnlock(); },
                         .visible = [this] { return MayUnlock(); }}),
      acSelectAudit(this, "acSelectAudit", tr("Open engagement"), "open",
                    {.shortcut = "Ctrl+O", .run = [this] { SelectAudit(); }, .enabled = [this] { return HasAudit(); }}),
      acClose(this, "acClose", tr("Close"), "close",
              {.run = [this] { Close(); }, .visible = [this] { return !IsMDIChild(); }})
{
    // The form's own data sets are read-only, so closing it has nothing to ask about or to store.
    AskWhenClose = false;
    SaveChanges = false;
    fbdsContractors.define({.select = kContractors.variant(contractorID >= 0 ? 1 : 0)},
                           {Field{"CONTRACTOR_ID", FieldType::BigInt}.hidden(), Field{"CONTRACTOR_NAME", tr("Client")},
                            Field{"CONTRACTOR_VATID", tr("VAT ID")}, Field{"CONTRACTOR_UIC", tr("UIC")}});
    // The parameter exists only in the one-client variant of the select, so it is set under the
    // same condition that chose the variant.
    if (contractorID >= 0)
        fbdsContractors.setParam("CONTRACTOR_ID", contractorID);
    fbdsAudits.define({.select = kAudits},
                      {Field{"AUDIT_ID", tr("ID"), FieldType::BigInt},
                       Field{"AUDIT_SHIF", tr("Code")},
                       Field{"AUDIT_NAME", tr("Name"), FieldType::String, 150},
                       Field{"AUDIT_PERIOD", tr("Financial year"), FieldType::Integer}.format("0"),
                       Field{"AUDIT_PERIOD_FROM", tr("Period start"), FieldType::Date},
                       Field{"AUDIT_PERIOD_TO", tr("Period end"), FieldType::Date},
                       Field{"AUDIT_CONTRACTUAL_HOURS", tr("Contracted hours")}.format("0.00"),
                       Field{"AUDIT_CONTRACTUAL_AMOUNT", tr("Contracted amount")}.money(),
                       Field{"AUDIT_PREVIOUS_AUDITOR", tr("Previous auditor name")},
                       Field{"AUDIT_PREVIOUS_PERIOD", tr("Previous financial year"), FieldType::Integer}.format("0"),
                       Field{"AUDIT_START_DATE", tr("Audit start"), FieldType::Date},
                       Field{"AUDIT_NOTE", tr("Note"), FieldType::Memo},
                       Field{"AUDIT_STAGE", tr("Stage"), FieldType::Integer}.choices(PickList<TContractState>()),
                       Field{"AUDIT_FINISHED", tr("Completed on"), FieldType::Date},
                       Field{"STEP_NAME", tr("Method")},
                       Field{"AUDIT_IS_PROJECT", tr("Project")}.boolean(),
                       Field{"AUDIT_IS_PLANNED", tr("Planned")}.boolean(),
                       Field{"AUDIT_HAS_METHOD", tr("Has method"), FieldType::Integer}.boolean(),
                       Field{"AUDIT_TYPE", tr("Audit type"), FieldType::Integer}.choices(PickList<TAuditType>()),
                       Field{"PLANNED_HOURS", tr("Planned hours"), FieldType::Integer},
                       Field{"AUDITED_ENTITY", tr("Audited entity")},
                       Field{"ANNUAL_PLAN", tr("Annual plan")}});
    // The master's current CONTRACTOR_ID fills the parameter of the same name in kAudits. The team
    // hangs on the engagements by AUDIT_ID in the same way, so moving to another client changes
    // both lists below it.
    fbdsAudits.setMaster(&fbdsContractors, "CONTRACTOR_ID");
    fbdsTeam.define({.select = kTeam}, {Field{"EMPLOYEE_NAME", tr("Name")}, Field{"POSITION_NAME", tr("Position")},
                                        Field{"SIGN_INITIALS", tr("Initials")}, Field{"EMPLOYEE_CODE", tr("Code")},
                                        Field{"TEAM_LEADER", tr("Leader"), FieldType::Integer}.boolean(),
                                        Field{"EDIT_METHOD", tr("Edit method")}.boolean()});
    fbdsTeam.setMaster(&fbdsAudits, "AUDIT_ID");
    for (DataSet* data : {&fbdsContractors, &fbdsAudits, &fbdsTeam})
        data->setReadOnly(true);
}

Layout TAuditDataMethodsAllAudits::BuildLayout()
{
    // The first match wins, so a planned engagement gets the draft colour even if it is also a
    // project or has a completion date. A row that matches none keeps the style it came with. The
    // values come from the data row, which is why the columns may be hidden in the grid.
    const auto rowColour = [](const GridCell& cell, CellStyle& style) {
        const Row& row = cell.row;
        if (row["AUDIT_IS_PLANNED"].toBool())
            style = TDMResources::cxsEngagementColorDraft();
        else if (row["AUDIT_IS_PROJECT"].toBool())
            style = TDMResources::cxsEngagementColorProject();
        else if (!row["AUDIT_FINISHED"].isNull())
            style = TDMResources::cxsEngagementColorCompleted();
    };
    // With one given client there is nothing to choose, so the list is hidden. Its data set is
    // still needed as the master of the engagements.
    const Layout clients =
        Grid{grContractors, fbdsContractors}
            .columns({GridColumn{"CONTRACTOR_NAME"}.stretch(), GridColumn{"CONTRACTOR_VATID"}.hidden(),
                      GridColumn{"CONTRACTOR_UIC"}.hidden()})
            .readOnly()
            .rowSelect()
            .searchPanel()
            .remember({})
            .hidden(FContractorID >= 0);
    // These inputs name columns only; their data set comes from the `of(fbdsAudits)` that closes
    // the surrounding column. The details therefore follow the selected engagement.
    const Layout information = Page{
        tr("Information"),
        Across{Column{Input{"AUDIT_PERIOD_FROM"}.readOnly().width(14), Input{"AUDIT_PERIOD_TO"}.readOnly().width(14),
                      Input{"AUDIT_START_DATE"}.readOnly().width(14), Input{"AUDIT_FINISHED"}.readOnly().width(14)},
               Column{Input{"AUDIT_CONTRACTUAL_AMOUNT"}.readOnly().width(16),
                      Input{"AUDIT_CONTRACTUAL_HOURS"}.readOnly().width(16), Input{"AUDIT_TYPE"}.readOnly().width(16),
                      Input{"PLANNED_HOURS"}.readOnly().width(16)},
               Stretch{}},
        Across{Input{"AUDIT_IS_PROJECT"}.readOnly(), Input{"AUDIT_IS_PLANNED"}.readOnly(), Stretch{}},
        Input{"AUDITED_ENTITY"}.caption(tr("Entity")).readOnly(),
        Input{"ANNUAL_PLAN"}.readOnly(),
        Group{tr("Previous"), Input{"AUDIT_PREVIOUS_AUDITOR"}.readOnly(), Input{"AUDIT_PREVIOUS_PERIOD"}.readOnly()}
            .hidden(),
        Stretch{}}.named("tsInformation");
    // This grid names its own data set, since the team's rows are not those of the engagements
    // around it.
    const Layout team =
        Page{tr("Team"), Grid{grTeam, fbdsTeam}
                             .columns({GridColumn{"EMPLOYEE_NAME"}.stretch(), GridColumn{"POSITION_NAME"},
                                       GridColumn{"SIGN_INITIALS"}, GridColumn{"EMPLOYEE_CODE"},
                                       GridColumn{"TEAM_LEADER"}.checkBox(), GridColumn{"EDIT_METHOD"}.checkBox()})
                             .readOnly()
                             .remember({})
                             .stretch(1)}
            .named("tsTeam");
    const Layout note = Page{tr("Note"), Input{"AUDIT_NOTE"}.memo().readOnly().noCaption().stretch(1)}.named("tsNote");
    // Moving to another row drops the remembered deletion answer, so returning to an engagement
    // asks the server afresh. Activating a row does the same as the open command.
    const Layout audits =
        Column{ToolBar{acNewAudit, acEditAudit, acDeleteAudit, acCopyAudit, Separator{}, acCompleteAudit,
                       acUncompleteAudit, Separator{}, acSelectAudit}
                   .named("tbAudits"),
               Grid{grAudits, fbdsAudits}
                   .columns({GridColumn{"AUDIT_STAGE"}.choices(ImagePickList<TContractState>()).width(110),
                             GridColumn{"AUDIT_SHIF"}.width(80).sorted(Qt::AscendingOrder, 3),
                             GridColumn{"AUDIT_NAME"}.stretch().sorted(Qt::AscendingOrder, 4),
                             GridColumn{"AUDIT_PERIOD"}.width(90).sorted(Qt::DescendingOrder, 2),
                             GridColumn{"STEP_NAME"}.width(160).sorted(Qt::AscendingOrder, 1),
                             GridColumn{"AUDIT_ID"}.hidden(), GridColumn{"AUDITED_ENTITY"}.hidden(),
                             GridColumn{"AUDIT_FINISHED"}.hidden(), GridColumn{"AUDIT_IS_PROJECT"}.checkBox().hidden(),
                             GridColumn{"AUDIT_IS_PLANNED"}.checkBox().hidden()})
                   .readOnly()
                   .rowSelect()
                   .remember({})
                   .style(rowColour)
                   .onActivate(acSelectAudit)
                   .onCurrentChanged([this] { FMayDelete.reset(); })
                   .contextMenu({acSelectAudit, Separator{}, acNewAudit, acEditAudit, acDeleteAudit, acCopyAudit,
                                 Separator{}, acCompleteAudit, acUncompleteAudit})
                   .stretch(2),
               Tabs{information, team, note}.named("tsDetails").stretch(1)}
            .stretch(3)
            .of(fbdsAudits);
    return Column{Splitter{clients, audits}.stretch(1),
                  Buttons{Stretch{}, acClose}.visibleWhen([this] { return !IsMDIChild(); })};
}

// The rights build on one another: MayChange requires MayAct, and MayDelete requires MayChange.
// With CAN_ACT 1 and CAN_CHANGE 0 the user may act but not change, and MayDelete answers no
// without a query.
bool TAuditDataMethodsAllAudits::MayAct() const
{
    return AuditCommandRights::MayWorkOnAudits() && fbdsAudits["CAN_ACT"].toInt() == 1;
}

bool TAuditDataMethodsAllAudits::MayChange() const
{
    return MayAct() && fbdsAudits["CAN_CHANGE"].toInt() == 1;
}

bool TAuditDataMethodsAllAudits::MayDelete()
{
    if (!MayChange())
        return false;
    const qint64 audit = AuditID();
    // The enabled check can run many times for one row, so the answer is kept together with its
    // engagement. After {7, true} is stored, another call for 7 sends no query, while a call for 8
    // asks and replaces the pair. The server returning no row means no.
    if (!FMayDelete || FMayDelete->first != audit)
        FMayDelete = {audit, !IBTransaction.scalar(kMayDelete, {{"AUDIT_ID", audit}}).isNull()};
    return FMayDelete->second;
}

// Serves as both the enabled and the visible condition of the command. It requires an open
// engagement and MayUnlock a completed one, so the two buttons are not shown together.
bool TAuditDataMethodsAllAudits::MayComplete() const
{
    return HasAudit() && !Completed() && HasMethod() && !Offline() && MayChange();
}

// Unlocking looks at CAN_LOCK instead of CAN_CHANGE, so a user who cannot change the engagement
// may still be able to unlock it.
bool TAuditDataMethodsAllAudits::MayUnlock() const
{
    return HasAudit() && Completed() && !Offline() && MayAct() && fbdsAudits["CAN_LOCK"].toInt() == 1;
}

void TAuditDataMethodsAllAudits::AfterConstruction()
{
    // The base class goes first, because finding a row needs data sets that are already open. A
    // form for one given client has no other client to look for.
    TTemplateDBForm::AfterConstruction();
    if (FContractorID < 0)
        OpenWhereTheUserWorks();
}

// Tries the engagement the user has open, then the first client by name that has engagements. If
// neither is found, the selection stays where it was.
void TAuditDataMethodsAllAudits::OpenWhereTheUserWorks()
{
    const qint64 current = Audits().CurrentAuditID();
    if (current > 0) {
        // The client is asked from the database because fbdsAudits holds only the engagements of
        // the client selected at the moment.
        const qint64 client = IBTransaction.scalar(kClientOfAudit, {{"AUDIT_ID", current}}).toId();
        // The client must be found first, since that brings its engagements into fbdsAudits, where
        // the next step searches. If the client is not in the list, the fallback below takes over.
        if (client > 0 && fbdsContractors.locate("CONTRACTOR_ID", client)) {
            fbdsAudits.locate("AUDIT_ID", current);
            return;
        }
    }
    const qint64 first = IBTransaction.scalar(kFirstClientWithAudits).toId();
    if (first > 0)
        fbdsContractors.locate("CONTRACTOR_ID", first);
}

void TAuditDataMethodsAllAudits::AfterCommand()
{
    // Only an embedded database makes the manager refresh here. The commands call this before they
    // read the lists again.
    if (VelServices->GetDBConnection().Embedded())
        Audits().Refresh();
}

// Rereads the engagements and the team but leaves the client list open, so its current row needs
// no restoring.
void TAuditDataMethodsAllAudits::ReloadKeepingSelection()
{
    const WaitCursor waiting;
    FMayDelete.reset();
    // Both ids are taken before the data sets close, as their current rows are lost then.
    const qint64 audit = AuditID();
    const qint64 member = fbdsTeam["EMPLOYEE_ID"].toId();
    // The detail closes before its master and opens after it, so the team is read for an
    // engagement that is already there.
    fbdsTeam.close();
    fbdsAudits.close();
    fbdsAudits.open();
    fbdsTeam.open();
    // The engagement is located before `member` is tested, so it is restored even when no member
    // was selected. If it is gone, the member is not searched for, because the team shown belongs
    // to another engagement.
    if (audit > 0 && fbdsAudits.locate("AUDIT_ID", audit) && member > 0)
        fbdsTeam.locate("EMPLOYEE_ID", member);
}

// Reopens the client list too, so the client has to be found again before the engagement, whose
// list depends on it. After a deletion the old id is no longer found and the selection stays where
// reopening left it.
void TAuditDataMethodsAllAudits::ReopenKeepingSelection()
{
    const qint64 client = fbdsContractors["CONTRACTOR_ID"].toId();
    const qint64 audit = AuditID();
    ReopenDatasets();
    if (client > 0 && fbdsContractors.locate("CONTRACTOR_ID", client) && audit > 0)
        fbdsAudits.locate("AUDIT_ID", audit);
}

void TAuditDataMethodsAllAudits::SelectAudit()
{
    if (!HasAudit())
        return;
    // An engagement without a method has nothing to open. The error comes before anything is
    // changed, and the form stays open for another choice.
    if (!HasMethod())
        throw Error(tr("Audit is planned"));
    Audits().EditAudit(AuditID());
    Audits().Save();
    // Reached only if opening and saving raised no error, so mrOk tells the caller of a modal form
    // that an engagement was opened. A form that is not modal stays open.
    if (IsModal())
        Close(mrOk);
}

} // namespace quenley
