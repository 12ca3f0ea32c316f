/*
 * Edits the access rights of an engagement's team, and the state flags, for one section, paper or
 * reference at a time. Two data sets share one transaction: the team's rows and the single row of
 * settings. The element's kind picks the variant of every statement, and ElementParams() supplies
 * the IDs that go with it. Edits are posted into the transaction as the user moves between
 * elements, and become permanent only when Close() commits them. An embedded database has no team
 * part, so there only the settings remain.
 */
#include "engagement/views/settings_frame.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_elements.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"
#include "platform/widgets/actions/menus.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "ui/templates/data/data_set_list.h"

#include <QLabel>
#include <QLayout>

namespace quenley {
namespace {

// One variant of each statement for every TACLItem, in its order. A reference shows the referenced paper's settings,
// found by the referring element (ID) and the paper (STEPITEM_ID).
const char kTeamOrder[] = "order by TEAM_LEADER desc, EMPLOYEE_FULLNAME";
const char kOfReference[] = "and STEPITEM_ID = :STEPITEM_ID";
// The position in the list is the kind. The third entry, for example, makes kTeam read from
// VIEW_ACL_IT_CHECKLIST_REF_ITEMS with the extra STEPITEM_ID condition and the team order, while
// the first leaves both of those empty.
const std::vector<Macros> kMemberKinds{
    {{"acl", "VIEW_ACL_STEPS"}, {"reference", ""}, {"order", ""}},
    {{"acl", "VIEW_ACL_STEP_ITEMS"}, {"reference", ""}, {"order", kTeamOrder}},
    {{"acl", "VIEW_ACL_IT_CHECKLIST_REF_ITEMS"}, {"reference", kOfReference}, {"order", kTeamOrder}},
    {{"acl", "VIEW_ACL_IT_PROGRAM_REF_ITEMS"}, {"reference", kOfReference}, {"order", kTeamOrder}}};
// `element` names the parameter passed first to the procedure. For the two kinds of reference it
// is the paper's STEPITEM_ID, so the right is written for the paper and not for the element that
// refers to it.
const std::vector<Macros> kMemberWrites{{{"set", "SET_ACL_STEP"}, {"element", "ID"}},
                                        {{"set", "SET_ACL_STEP_ITEM"}, {"element", "ID"}},
                                        {{"set", "SET_ACL_IT_CHECKLIST_REF_ITEM"}, {"element", "STEPITEM_ID"}},
                                        {{"set", "SET_ACL_IT_PROGRAM_REF_ITEM"}, {"element", "STEPITEM_ID"}}};

const Sql kTeam{"select ID, AUDIT_ID, EMPLOYEE_ID, EMPLOYEE_FULLNAME, ACCESS_LEVEL, ACTUAL_ACCESS_LEVEL, CAN_SAVE, "
                "TEAM_LEADER from %acl% where ID = :ID and AUDIT_ID = :AUDIT_ID %reference% %order%",
                kMemberKinds};
// Reads one member's row again after a write. It has to list the same columns as kTeam, since both
// feed the same fields.
const Sql kTeamRow{"select ID, AUDIT_ID, EMPLOYEE_ID, EMPLOYEE_FULLNAME, ACCESS_LEVEL, ACTUAL_ACCESS_LEVEL, CAN_SAVE, "
                   "TEAM_LEADER from %acl% where ID = :ID and AUDIT_ID = :AUDIT_ID %reference% "
                   "and EMPLOYEE_ID = :EMPLOYEE_ID %order%",
                   kMemberKinds};
// The closing 0 limits the write to the element itself; kSetRecursive differs from it only in
// passing 1, which carries the right to the subitems.
const Sql kSetMember{"execute procedure %set%(:%element%, :AUDIT_ID, :EMPLOYEE_ID, :ACCESS_LEVEL, :CAN_SAVE, 0)",
                     kMemberWrites};
const Sql kSetRecursive{"execute procedure %set%(:%element%, :AUDIT_ID, :EMPLOYEE_ID, :ACCESS_LEVEL, :CAN_SAVE, 1)",
                        kMemberWrites};

// Each variant renames its columns to ID, ACTIVE, VISIBLE, TBD and TBC, so one list of fields
// serves all kinds. Sections have no TBD and TBC: they read as constant zeros, and the sections'
// update leaves them out. Every variant ends in a where clause, because the AUDIT_ID condition is
// appended to it.
const Sql kSettings{"select %select% and AUDIT_ID = :AUDIT_ID",
                    {{{"select", "STEP_ID as ID, AUDIT_ID, STEP_ACTIVE as ACTIVE, STEP_VISIBLE as VISIBLE, "
                                 "cast(0 as smallint) as TBD, cast(0 as smallint) as TBC from TM_AUDIT_STEPS "
                                 "where STEP_ID = :ID"}},
                     {{"select", "ITEM_ID as ID, AUDIT_ID, ITEM_ACTIVE as ACTIVE, ITEM_VISIBLE as VISIBLE, "
                                 "ITEM_TBD as TBD, ITEM_TBC as TBC from TM_AUDIT_STEP_ITEMS where ITEM_ID = :ID"}},
                     {{"select", "ITEM_ID as ID, AUDIT_ID, ITEM_ACTIVE as ACTIVE, ITEM_VISIBLE as VISIBLE, "
                                 "ITEM_TBD as TBD, ITEM_TBC as TBC from VIEW_USER_AS_IT_CHK_REF_IT_SET "
                                 "where ITEM_ID = :ID and STEPITEM_ID = :STEPITEM_ID"}},
                     {{"select", "ITEM_ID as ID, AUDIT_ID, ITEM_ACTIVE as ACTIVE, ITEM_VISIBLE as VISIBLE, "
                                 "ITEM_TBD as TBD, ITEM_TBC as TBC from VIEW_USER_AS_IT_PRG_REF_IT_SET "
                                 "where ITEM_ID = :ID and STEPITEM_ID = :STEPITEM_ID"}}}};
// The flags set for a reference are the referenced paper's.
const Sql kWriteSettings{
    "%write%",
    {{{"write", "update TM_AUDIT_STEPS set STEP_ACTIVE = :ACTIVE, STEP_VISIBLE = :VISIBLE where STEP_ID = :ID "
                "and AUDIT_ID = :AUDIT_ID"}},
     {{"write", "update TM_AUDIT_STEP_ITEMS set ITEM_ACTIVE = :ACTIVE, ITEM_VISIBLE = :VISIBLE, ITEM_TBD = :TBD, "
                "ITEM_TBC = :TBC where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID"}},
     {{"write", "execute procedure SET_AS_CHECKLIST_REF_ACTIVE(:STEPITEM_ID, :AUDIT_ID, :ACTIVE, :VISIBLE, :TBD, "
                ":TBC)"}},
     {{"write", "execute procedure SET_AS_PROGRAM_REF_ACTIVE(:STEPITEM_ID, :AUDIT_ID, :ACTIVE, :VISIBLE, :TBD, "
                ":TBC)"}}}};

// The numbers are the values stored in ACCESS_LEVEL and ACTUAL_ACCESS_LEVEL, so a changed number
// would relabel existing rights.
std::vector<GridChoice> LevelChoices()
{
    return {{0, TAuditDataFrameSettings::tr("inherited"), icon("tree")},
            {1, TAuditDataFrameSettings::tr("none"), icon("lock")},
            {2, TAuditDataFrameSettings::tr("read"), icon("preview")},
            {3, TAuditDataFrameSettings::tr("full"), icon("edit")},
            {4, TAuditDataFrameSettings::tr("reviewer"), icon("permissions")}};
}

} // namespace

TAuditDataFrameSettings::TAuditDataFrameSettings()
    : FEmbedded(VelServices->GetDBConnection().Embedded()),
      FTransaction(VelDM->cnVel),
      ibdsPSettings(FTransaction),
      ibdsPTeam(FTransaction),
      acPACLInherited(this, "acPACLInherited", tr("Inherited"), "tree",
                      {.hint = tr("Inherited from parent"), .run = [this] { SetLevel(aalInherited); }}),
      acPACLNone(this, "acPACLNone", tr("No Access"), "lock",
                 {.hint = tr("No access do sections/working papers"), .run = [this] { SetLevel(aalDenied); }}),
      acPACLRead(this, "acPACLRead", tr("Read"), "preview",
                 {.hint = tr("Read only access do sections/working papers"), .run = [this] { SetLevel(aalRead); }}),
      acPACLFull(this, "acPACLFull", tr("Full"), "edit",
                 {.hint = tr("Full access to sections/working papers"), .run = [this] { SetLevel(aalFull); }}),
      acPACLController(this, "acPACLController", tr("Reviewer"), "permissions",
                       {.hint = tr("Full access do sections/working papers. Ability to mark working papers as "
                                   "checked."),
                        .run = [this] { SetLevel(aalController); }}),
      acPACLApplyRecursive(
          this, "acPACLApplyRecursive", tr("Selected user"), "users",
          {.hint = tr("Apply current user permissions to subitems"), .run = [this] { ApplyRecursive(); }}),
      acPACLApplyRecursiveAll(
          this, "acPACLApplyRecursiveAll", tr("All users"), "team",
          {.hint = tr("Apply permissions of all users to subitems"),
           .run =
               [this] {
                   // Asked first because the copy replaces the rights of the whole team on
                   // everything below the element.
                   if (!confirm(tr("Apply current permissions to all users  as permissions to all child sections and "
                                   "items?")))
                       return;
                   const WaitCursor wait;
                   // Kept so that the same member is the current row again after the loop.
                   const Value remembered = ibdsPTeam["EMPLOYEE_ID"];
                   // Posts a pending edit first, so that the copied rights include what was just
                   // changed in the grid.
                   ibdsPTeam.post();
                   // One call for each member, with that member's own level and save right. All of
                   // them run in the frame's transaction, so closing without saving undoes them
                   // together.
                   for (const Row& member : ibdsPTeam.rows())
                       FTransaction.execute(kSetRecursive.variant(FACLItem),
                                            ElementParams()
                                                .set("EMPLOYEE_ID", member["EMPLOYEE_ID"])
                                                .set("ACCESS_LEVEL", member["ACCESS_LEVEL"])
                                                .set("CAN_SAVE", member["CAN_SAVE"]));
                   ibdsPTeam.locate("EMPLOYEE_ID", remembered);
               },
           .enabled = [this] { return !FEmbedded && ibdsPTeam.isOpen() && !ibdsPTeam.isEmpty(); }})
{
    // Tests isOpen() before it reads the field, as the team stays closed while no element is
    // chosen.
    const Rule hasMember = [this] { return !FEmbedded && ibdsPTeam.isOpen() && !ibdsPTeam["EMPLOYEE_ID"].isNull(); };
    const std::vector<std::pair<Action*, int>> levels{{&acPACLInherited, aalInherited},
                                                      {&acPACLNone, aalDenied},
                                                      {&acPACLRead, aalRead},
                                                      {&acPACLFull, aalFull},
                                                      {&acPACLController, aalController}};
    for (auto [action, level] : levels) {
        action->enabledWhen(hasMember);
        // Exactly one level is checked for any stored value, as Inherited takes whatever lies
        // outside the range from aalDenied to aalController. By the numbers in LevelChoices(), 3
        // checks Full alone, while 0 or 5 checks Inherited. A closed team gives -1 and so checks
        // Inherited as well, though the action is then disabled.
        action->checkedWhen([this, level] {
            const int stored = ibdsPTeam.isOpen() ? ibdsPTeam["ACCESS_LEVEL"].toInt() : -1;
            return level == aalInherited ? stored < aalDenied || stored > aalController : stored == level;
        });
    }
    acPACLApplyRecursive.enabledWhen(hasMember);
    setHelpContext(*this, 201125);
    // Without the team's grid the frame is a few check boxes: it keeps to their height and leaves the rest of the
    // window to the sections and papers.
    if (FEmbedded)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The data sets need their statements before the first opening; SetACLItem() defines them
    // again only when the kind changes.
    Define();
}

// Sets the flag from outside the form. The change is posted into the transaction but not
// committed, and nothing happens while no settings row is loaded.
void TAuditDataFrameSettings::SetElementActive(bool active)
{
    if (!ibdsPSettings.isOpen() || ibdsPSettings.isEmpty())
        return;
    ibdsPSettings.edit();
    ibdsPSettings.set("ACTIVE", active ? 1 : 0);
    ibdsPSettings.post();
}

TAuditDataFrameSettings::~TAuditDataFrameSettings()
{
    // Both are closed here while the transaction they were built on still exists.
    ibdsPTeam.close();
    ibdsPSettings.close();
}

void TAuditDataFrameSettings::Define()
{
    const int kind = FACLItem;
    // EMPLOYEE_ID alone is the key, since ID and AUDIT_ID are the same in every row of one
    // element. Those two are hidden but must stay among the fields, as the update names them as
    // parameters. STEPITEM_ID is not a field: for references it is only among the parameters that
    // the set was opened with.
    ibdsPTeam.define({.select = kTeam.variant(kind),
                      .key = {"EMPLOYEE_ID"},
                      .update = kSetMember.variant(kind),
                      .refresh = kTeamRow.variant(kind)},
                     {Field{"ID", FieldType::BigInt}.readOnly().hidden(),
                      Field{"AUDIT_ID", FieldType::BigInt}.readOnly().hidden(),
                      Field{"EMPLOYEE_ID", FieldType::BigInt}.readOnly().hidden(),
                      Field{"EMPLOYEE_FULLNAME", tr("Name"), FieldType::String, 92}.readOnly(),
                      Field{"ACCESS_LEVEL", tr("Access"), FieldType::Integer},
                      Field{"ACTUAL_ACCESS_LEVEL", tr("Effective access"), FieldType::Integer}.readOnly(),
                      Field{"CAN_SAVE", tr("Save"), FieldType::Integer}.boolean(),
                      Field{"TEAM_LEADER", FieldType::Integer}.readOnly().hidden()});
    // At most one row is expected, the chosen element's. All six fields exist for every kind, even
    // where the form hides some of them.
    ibdsPSettings.define({.select = kSettings.variant(kind), .key = {"ID"}, .update = kWriteSettings.variant(kind)},
                         {Field{"ID", FieldType::BigInt}.readOnly().hidden(),
                          Field{"AUDIT_ID", FieldType::BigInt}.readOnly().hidden(),
                          Field{"ACTIVE", tr("Active item"), FieldType::Integer}.boolean(),
                          Field{"VISIBLE", tr("Visible item"), FieldType::Integer}.boolean(),
                          Field{"TBD", tr("To be completed"), FieldType::Integer}.boolean(),
                          Field{"TBC", tr("To be checked"), FieldType::Integer}.boolean()});
}

Layout TAuditDataFrameSettings::BuildLayout()
{
    auto* lbAccess = barCaption(tr("Access:"));
    lbAccess->setObjectName("lbAccess");
    MenuItems copyItems{Separator{tr("Set access level to subitems")}, MenuItem(&acPACLApplyRecursive),
                        MenuItem(&acPACLApplyRecursiveAll)};
    MenuItems bar{MenuItem(static_cast<QWidget*>(lbAccess)),
                  MenuItem(&acPACLInherited),
                  MenuItem(&acPACLNone),
                  MenuItem(&acPACLRead),
                  MenuItem(&acPACLFull),
                  MenuItem(&acPACLController),
                  SubMenu{tr("Copy access permissions"), "copy", copyItems}};
    // The level can be changed in the grid's Access column or with the bar's actions; both write
    // the same field. Effective access is read-only and comes from the database.
    Layout team = Column{ToolBar{std::move(bar)},
                         Grid{"dgUsers", ibdsPTeam}
                             .columns({GridColumn{"EMPLOYEE_FULLNAME"}.width(281).stretch(),
                                       GridColumn{"ACCESS_LEVEL"}.width(131).choices(LevelChoices()),
                                       GridColumn{"ACTUAL_ACCESS_LEVEL"}.width(126).choices(LevelChoices()),
                                       GridColumn{"CAN_SAVE"}.checkBox().titleIcon(icon("save")).title({})})
                             .updateOnly()
                             .rowSelect()
                             .remember({})
                             .style([](const GridCell& cell, CellStyle& style) {
                                 style.bold = cell.row["TEAM_LEADER"].toInt() == 1;
                             })}
                      .named("lcTeam")
                      .hidden(FEmbedded)
                      .stretch(3)
                      .flush();
    // TBD and TBC are offered for papers only. For a reference they stay hidden, yet its write
    // procedure still receives them, with the values that were read.
    Layout settings = Group{tr("Settings"),
                            Input{"ACTIVE"},
                            Input{"VISIBLE"},
                            Input{"TBD"}.visibleWhen([this] { return FACLItem == aiItem; }),
                            Input{"TBC"}.visibleWhen([this] { return FACLItem == aiItem; }),
                            Stretch{}}
                          .of(ibdsPSettings)
                          .named("lcSettings")
                          .visibleWhen([this] { return FSettingsShown; })
                          // With no element chosen, a question without a paper chosen among its references, there is
                          // nothing to set.
                          .enabledWhen([this] { return ibdsPSettings.isOpen() && !ibdsPSettings.isEmpty(); });
    // Below a bar of its own and beside the window's edges, as the lists above it are: its margins go to the team's
    // rows.
    return Across{team, settings}.flush();
}

// Builds a new set on each call, so callers may add a member's values to it. With ID 10, audit 5
// and paper 7, a section gives ID=10 and AUDIT_ID=5; a checklist reference gives STEPITEM_ID=7 as
// well, which its statements require.
Params TAuditDataFrameSettings::ElementParams() const
{
    Params params{{"ID", FID}, {"AUDIT_ID", FAuditID}};
    if (FACLItem == aiChecklistRef || FACLItem == aiProgramRef)
        params.set("STEPITEM_ID", FStepitemID);
    return params;
}

void TAuditDataFrameSettings::SetACLItem(TACLItem kind)
{
    // The same kind again does nothing, not even a refresh; after a change of the IDs alone,
    // RefreshItems() has to be called.
    if (kind == FACLItem)
        return;
    // Pending edits must go out while the data sets still hold the old kind's update statements,
    // which Define() replaces.
    ibdsPTeam.post();
    ibdsPSettings.post();
    FACLItem = kind;
    // The data sets take the other kind's statements; the transaction, and what it holds, stays.
    Define();
    // Reads at once with the IDs held now, so IDs that belong to the new kind should be set before
    // the kind is.
    RefreshItems();
}

void TAuditDataFrameSettings::Open()
{
    // Starts from the committed data: writes left over in a transaction that was never closed are
    // dropped.
    if (FTransaction.isActive())
        FTransaction.rollback();
    RefreshItems();
}

void TAuditDataFrameSettings::RefreshItems()
{
    const WaitCursor wait;
    // Null when the team is closed, in which case no row is looked for below.
    const Value remembered = ibdsPTeam.isOpen() ? ibdsPTeam["EMPLOYEE_ID"] : Value();
    // Posts before opening for other parameters, so the edits reach the element they were made for
    // and are not lost with the old rows.
    if (ibdsPTeam.isOpen())
        ibdsPTeam.post();
    if (ibdsPSettings.isOpen())
        ibdsPSettings.post();
    // A negative ID means that nothing is chosen; zero counts as an ID. A reference needs both of
    // its IDs: ID 12 with paper -1 closes both data sets, which disables the actions and the
    // settings.
    if (FID < 0 || ((FACLItem == aiChecklistRef || FACLItem == aiProgramRef) && FStepitemID < 0)) {
        ibdsPTeam.close();
        ibdsPSettings.close();
        return;
    }
    if (!FEmbedded)
        ibdsPTeam.open(ElementParams());
    // When the window does not show the settings, this set stays closed and SetElementActive() has
    // no effect.
    if (FSettingsShown)
        ibdsPSettings.open(ElementParams());
    // Keeps the same member current from one element to the next, where the new team includes that
    // member.
    if (!remembered.isNull())
        ibdsPTeam.locate("EMPLOYEE_ID", remembered);
}

// Ends the editing in a fixed order: pending edits are posted or cancelled, the data sets are
// closed, then the transaction is committed or rolled back. `alsoWrite` runs only when saving.
void TAuditDataFrameSettings::Close(bool save, const std::function<void(Transaction&)>& alsoWrite)
{
    if (save) {
        ibdsPTeam.post();
        ibdsPSettings.post();
        if (alsoWrite) {
            // The window's own writes join the same transaction after the frame's, so the commit
            // at the end covers both. An exception from `alsoWrite` leaves the method before that
            // commit, with the data sets still open.
            SaveScope scope(FTransaction, SaveScope::KeepOpen);
            alsoWrite(FTransaction);
        }
    } else {
        // Cancelling drops only what was not yet posted; the rollback below undoes what was.
        ibdsPTeam.cancel();
        ibdsPSettings.cancel();
    }
    ibdsPTeam.close();
    ibdsPSettings.close();
    // Nothing was read or written in a transaction that is not active, so there is nothing to end.
    if (!FTransaction.isActive())
        return;
    if (save)
        FTransaction.commit();
    else
        FTransaction.rollback();
}

bool TAuditDataFrameSettings::HasChanges() const
{
    // Covers both stages of an edit: already posted into the transaction, or still held unposted
    // in either data set.
    return FTransaction.hasWrites() || HoldsEdits(&ibdsPTeam) || HoldsEdits(&ibdsPSettings);
}

void TAuditDataFrameSettings::SetLevel(int level)
{
    // The team has to be open here, which the actions' enabling rule ensures; this repeats only
    // the other two of its conditions.
    if (FEmbedded || ibdsPTeam["EMPLOYEE_ID"].isNull())
        return;
    ibdsPTeam.edit();
    ibdsPTeam.set("ACCESS_LEVEL", level);
    // Runs kSetMember for this one member, without touching the subitems.
    ibdsPTeam.post();
    // The effective level is worked out by the database's view, so without reading the row again
    // the grid would go on showing the earlier one.
    ibdsPTeam.refreshRow();
}

void TAuditDataFrameSettings::ApplyRecursive()
{
    if (FEmbedded || ibdsPTeam["EMPLOYEE_ID"].isNull())
        return;
    const WaitCursor wait;
    // A pending edit of the row is written for the element itself before its values are passed on
    // to the subitems.
    ibdsPTeam.post();
    FTransaction.execute(kSetRecursive.variant(FACLItem), ElementParams()
                                                              .set("EMPLOYEE_ID", ibdsPTeam["EMPLOYEE_ID"])
                                                              .set("ACCESS_LEVEL", ibdsPTeam["ACCESS_LEVEL"])
                                                              .set("CAN_SAVE", ibdsPTeam["CAN_SAVE"]));
}

// Creates the frame at the first call and reuses it afterwards, so `settingsShown` counts only at
// that first call. The panel must already have a layout.
void PrepareSettingsFrame(TAuditDataFrameSettings*& frame, QWidget& panel, qint64 auditID, bool settingsShown)
{
    if (!frame) {
        frame = new TInstance<TAuditDataFrameSettings>;
        frame->setObjectName("aclf");
        frame->SetSettingsShown(settingsShown);
        // Adding the frame to the layout makes the panel its parent, and so its owner.
        panel.layout()->addWidget(frame);
        // Of the grid, which sets the flags in its own columns, an embedded file with no team leaves nothing: the
        // panel is then its bar alone, not a bar above an empty pane.
        frame->setVisible(frame->ShowsAnything());
    }
    // Done on every call, so that a frame made earlier follows the window to another engagement.
    frame->SetAuditID(auditID);
}

} // namespace quenley
