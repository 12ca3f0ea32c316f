/*
 * Builds the windows of the lists that planning draws on: audit universes and their entities,
 * structures and process lists with their items, risk categories and control components. In the
 * universe, structure and process windows, Edit goes through IPlanningDialogs to a modal window
 * with the row's contents, whose changes are cached. Structures and process lists share one form
 * driven by a TOwnedListKind, and their items share another driven by column names. Categories and
 * components share a master-detail form that stores a master before a detail row is added.
 * TPlanningDialogs maps the interface's calls to the windows.
 */
#include "planning/universe/universe_forms.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/planning.h"
#include "planning/module/planning_lists.h"
#include "platform/data/tree_branches.h"
#include "platform/widgets/messages.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const Sql kUniverses{"select UNIVERSE_ID, UNIVERSE_CODE, UNIVERSE_NAME, UNIVERSE_DATE from NOM_AUDIT_UNIVERSE "
                     "order by UNIVERSE_CODE, UNIVERSE_NAME, UNIVERSE_DATE"};
// Selecting from the procedure runs the copy and returns the new universe's key, which
// CopyUniverse uses to move the focus to it.
const Sql kCopyUniverse{"select NEW_ID from COPY_AUDIT_UNIVERSE(:UNIVERSE_ID)"};
// Groups and entities come as one flat list; setTree joins them by ENTITY_ID and PARENT_ID.
const Sql kEntities{"select ENTITY_ID, ENTITY_CODE, ENTITY_NAME, PARENT_ID, IS_GROUP, UNIVERSE_ID "
                    "from NOM_AUDITED_ENTITIES where UNIVERSE_ID = :UNIVERSE_ID order by ENTITY_CODE, ENTITY_NAME"};
// "is not distinct from" takes two nulls as equal, so one statement serves both owners: contractor
// 12 gives that client's structures, and null gives those without a contractor. With "=" the null
// case would find no rows.
const Sql kStructures{"select STRUCTURE_ID, STRUCTURE_CODE, STRUCTURE_NAME, STRUCTURE_DATE, CONTRACTOR_ID "
                      "from NOM_AUDITEE_STRUCTURES where CONTRACTOR_ID is not distinct from :CONTRACTOR_ID "
                      "order by STRUCTURE_CODE, STRUCTURE_NAME"};
const Sql kCopyStructure{"select NEW_ID from NOM_AUDITEE_STRUCTURES_COPY(:ID, :NEW_NAME)"};
const Sql kProcessLists{"select PROCESSES_ID, PROCESSES_CODE, PROCESSES_NAME, PROCESSES_DATE, CONTRACTOR_ID "
                        "from NOM_AUDITEE_PROCESSES where CONTRACTOR_ID is not distinct from :CONTRACTOR_ID "
                        "order by PROCESSES_CODE, PROCESSES_NAME"};
const Sql kCopyProcessList{"select NEW_ID from NOM_AUDITEE_PROCESSES_COPY(:ID, :NEW_NAME)"};
// The parent's key is called :PARENT_ID here and in kProcesses, though the columns differ, because
// the shared items form sets its parameter by that one name.
const Sql kAuditees{"select AUDITEE_ID, AUDITEE_CODE, AUDITEE_NAME, STRUCTURE_ID from NOM_AUDITEES "
                    "where STRUCTURE_ID = :PARENT_ID order by AUDITEE_CODE, AUDITEE_NAME"};
const Sql kProcesses{"select PROCESS_ID, PROCESS_CODE, PROCESS_NAME, PROCESSES_ID from NOM_AUDITEE_PROCESS_ITEMS "
                     "where PROCESSES_ID = :PARENT_ID order by PROCESS_CODE, PROCESS_NAME"};
const Sql kCategories{"select CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME from VIEW_RISK_CATEGORIES "
                      "order by CATEGORY_NAME"};
const Sql kCategoryTypes{"select TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME from VIEW_RISK_CATEGORY_TYPES "
                         "where CATEGORY_ID = :CATEGORY_ID order by TYPE_NAME"};
const Sql kComponents{"select COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME from VIEW_CONTROL_COMPONENTS "
                      "order by COMPONENT_NAME"};
// The parameter bears the name of the master's key, COMPONENT_ID, while the column here is
// CONTROL_ID; the setMaster call for the principles names both.
const Sql kPrinciples{"select PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME from VIEW_CONTROL_PRINCIPLES "
                      "where CONTROL_ID = :COMPONENT_ID order by PRINCIPLE_NAME"};
const Sql kFocus{"select FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME from VIEW_CONTROL_FOCUS "
                 "where PRINCIPLE_ID = :PRINCIPLE_ID order by FOCUS_NAME"};

constexpr int kHelpContext = 600100;

// The dialogs are looked up when the command runs, so the kinds below, built at program start, can
// refer to this function before the module is registered.
bool EditAuditees(qint64 structureID)
{
    return AuditApp->Get<IPlanningDialogs>().NomAuditees(structureID);
}

bool EditProcesses(qint64 processesID)
{
    return AuditApp->Get<IPlanningDialogs>().NomAuditeeProcessItems(processesID);
}

// Holds what sets structures apart from process lists. The prefix STRUCTURE yields the column
// names, as in STRUCTURE_ID and STRUCTURE_NAME, so the select and the table must follow that
// pattern. The caption is only marked for translation here and translated when a window is built.
// The statements used stand above, since constants of one file are initialised in the order of
// their definition.
const TOwnedListKind kStructureKind{QT_TRANSLATE_NOOP("TAuditNomOwnedListForm", "Structures"),
                                    "tree",
                                    "STRUCTURE",
                                    "NOM_AUDITEE_STRUCTURES",
                                    "GEN_NOM_AUDITEE_STRUCTURES_ID",
                                    kStructures,
                                    kCopyStructure,
                                    EditAuditees};
// PROCESSES is the prefix of the list and PROCESS that of its items, so PROCESSES_ID is a list's
// key and PROCESS_ID the key of one item.
const TOwnedListKind kProcessesKind{QT_TRANSLATE_NOOP("TAuditNomOwnedListForm", "Processes"),
                                    "workflow",
                                    "PROCESSES",
                                    "NOM_AUDITEE_PROCESSES",
                                    "GEN_NOM_AUDITEE_PROCESSES_ID",
                                    kProcessLists,
                                    kCopyProcessList,
                                    EditProcesses};

} // namespace

// Copy stores a new universe, so it needs a row with a key and a window that is not read-only.
TAuditNomAuditUniversesForm::TAuditNomAuditUniversesForm()
    : TTemplateDBDxGridForm({.Caption = tr("Audit universe"),
                             .Icon = "map",
                             .HelpContext = kHelpContext,
                             .Context = tr("Audit universe"),
                             .Permission = "Nomenclatures"}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             EditRowCommand(ibdsMain, "UNIVERSE_ID",
                            [](qint64 universe) { AuditApp->Get<IPlanningDialogs>().NomAuditedEntities(universe); })),
      acCopy(this, "acCopy", tr("Copy"), "copy",
             {.run = [this] { CopyUniverse(); },
              .enabled = [this] { return HasKey(ibdsMain, "UNIVERSE_ID") && !ReadOnly; }})
{
    CommitAtOnce();
    ibdsMain.define(
        {.select = kUniverses, .writeTo = "NOM_AUDIT_UNIVERSE", .key = {"UNIVERSE_ID", "GEN_NOM_AUDIT_UNIVERSE_ID"}},
        {Field{"UNIVERSE_ID"}.hidden(), Field{"UNIVERSE_CODE", tr("Code")}.required().width(10),
         Field{"UNIVERSE_NAME", tr("Name")}, Field{"UNIVERSE_DATE", tr("Date"), FieldType::Date}});
}

// Activating a row opens its entities, so automatic editing is off and changing the row itself has
// to be started on purpose.
Grid TAuditNomAuditUniversesForm::MainGrid()
{
    return TTemplateDBDxGridForm::MainGrid()
        .columns({"UNIVERSE_CODE", GridColumn{"UNIVERSE_NAME"}.stretch(), "UNIVERSE_DATE"})
        .option(&GridOptions::autoEdit, false)
        .onActivate(acEdit)
        .contextMenu({acEdit, acCopy});
}

std::vector<RibbonGroup> TAuditNomAuditUniversesForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBDxGridForm::RibbonGroups();
    // Rows are changed where they stand (F2): the universe's "Edit", which opens its entities, is the only one.
    ribbon::remove(groups, &DataSetActions.acDSEdit);
    groups.insert(groups.begin(), {"dxbUniverse", tr("Audit universe"), {ribbon::large(acEdit), acCopy}});
    return groups;
}

// An edit still open in the grid is cancelled before the template closes the window, so that a
// half-filled row, such as a new one without its required code, does not stand in the way.
void TAuditNomAuditUniversesForm::DoClose(TCloseAction& action)
{
    dgMainGrid.cancel();
    TTemplateDBDxGridForm::DoClose(action);
}

// Copies the focused universe on the server, then reloads the list and moves to the copy. The post
// comes before the question, so an edit in progress stays stored even when the user declines to
// copy.
void TAuditNomAuditUniversesForm::CopyUniverse()
{
    // The procedure works on stored rows in a transaction of its own; without this post, the copy
    // would lack what the user has just typed.
    if (ibdsMain.isEditing())
        ibdsMain.post();
    if (!confirm(tr("Copy audit universe?")))
        return;
    // The procedure copies all or nothing; its failure reaches the user with nothing stored.
    Transaction write(VelDM->cnVel);
    const Value copy = write.scalar(kCopyUniverse, {{"UNIVERSE_ID", ibdsMain["UNIVERSE_ID"]}});
    // Must come before the refresh: until the commit the copy belongs to this transaction alone,
    // and locate could miss its row in the reloaded list.
    write.commit();
    ibdsMain.refresh();
    ibdsMain.locate("UNIVERSE_ID", copy);
}

// Edits the tree of one universe. Changes are cached in the window until saved, and universeID
// both selects the rows and is given to new ones. "Add below" is enabled only on a group, so this
// command never puts a row under a plain entity.
TAuditNomAuditedEntitiesForm::TAuditNomAuditedEntitiesForm(qint64 universeID)
    : TTemplateDBSDIGridForm({.Caption = tr("Audited entities"),
                              .Icon = "map",
                              .HelpContext = kHelpContext,
                              .Size = {100, 35},
                              .SDIForm = true,
                              .Permission = "Nomenclatures"}),
      acAddChild(
          this, "acAddChild", tr("Add below"), "add-child",
          {.hint = tr("A new entity below the focused group"),
           .run =
               [this] {
                   // Taken before the post and the append, because after the append the focus is
                   // on the new row. With group 7 in focus, the new row gets PARENT_ID 7.
                   const Value parent = ibdsMain["ENTITY_ID"];
                   // The group may itself be new or changed; posting it ends its edit before
                   // another row is added that refers to it.
                   if (ibdsMain.isEditing())
                       ibdsMain.post();
                   ibdsMain.append({{"PARENT_ID", parent}});
               },
           .enabled = [this] { return !ReadOnly && HasKey(ibdsMain, "ENTITY_ID") && ibdsMain["IS_GROUP"].toBool(); }})
{
    // IS_GROUP starts at 0, so a new row is a plain entity and "Add below" stays disabled on it
    // until the group box is ticked.
    ibdsMain.define({.select = kEntities,
                     .writeTo = "NOM_AUDITED_ENTITIES",
                     .key = {"ENTITY_ID", "GEN_NOM_AUDITED_ENTITIES_ID"},
                     .cached = true},
                    {Field{"ENTITY_ID"}.hidden(), Field{"ENTITY_CODE", tr("Code")}.width(10),
                     Field{"ENTITY_NAME", tr("Name")}, Field{"PARENT_ID", FieldType::BigInt}.hidden(),
                     Field{"IS_GROUP", tr("Group"), FieldType::Integer}.boolean().initially(0),
                     Field{"UNIVERSE_ID", FieldType::BigInt}.hidden().initially(universeID)});
    // The same key as the initial value of UNIVERSE_ID above, so rows added here belong to the
    // universe being shown.
    ibdsMain.setParam("UNIVERSE_ID", universeID);
    ibdsMain.setTree("ENTITY_ID", "PARENT_ID");
    // The database deletes a group's entities with it.
    removeBranchesAlong(ibdsMain);
}

Grid TAuditNomAuditedEntitiesForm::MainGrid()
{
    return TTemplateDBSDIGridForm::MainGrid()
        .columns({"ENTITY_CODE", GridColumn{"ENTITY_NAME"}.stretch(), GridColumn{"IS_GROUP"}.checkBox()})
        .expanded()
        .newItemRow()
        .contextMenu({acAddChild});
}

// Unlike the list windows, this one returns its own group alone and does not take over the
// template's groups.
std::vector<RibbonGroup> TAuditNomAuditedEntitiesForm::RibbonGroups()
{
    return {{"dxbEntities", tr("Audited entities"), {ribbon::large(acAddChild)}}};
}

// One window for both kinds and both owners. With a contractorID it stands alone with a size of
// its own; without one it is the organisation's docked window. The edit command keeps a reference
// to the kind, which must therefore outlive the window, as the constants above do. Its column name
// is built from the argument because it is needed while the members are still being set up; acCopy
// calls Column only later, when its state is asked for.
TAuditNomOwnedListForm::TAuditNomOwnedListForm(const TOwnedListKind& kind, std::optional<qint64> contractorID)
    : TTemplateDBDxGridForm({.Caption = tr(kind.Caption),
                             .Icon = kind.Icon,
                             .HelpContext = kHelpContext,
                             .Size = contractorID ? QSize{90, 30} : QSize{},
                             .SDIForm = contractorID.has_value(),
                             .Context = tr(kind.Caption),
                             .Permission = "Nomenclatures"}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             EditRowCommand(ibdsMain, QString(kind.Prefix) + "_ID", [&kind](qint64 list) { kind.EditItems(list); })),
      acCopy(
          this, "acCopy", tr("Copy"), "copy",
          {.run = [this] { CopyList(); }, .enabled = [this] { return HasKey(ibdsMain, Column("_ID")) && !ReadOnly; }}),
      FKind(kind)
{
    CommitAtOnce();
    // The organisation's lists stand docked in the main window, whose tab closes them; a client's stand alone.
    acClose.visibleWhen([this] { return !IsMDIChild(); });
    // Null stands for the organisation's own lists. This one value filters the rows, fills new
    // ones and is written again before a post, so the three cannot disagree.
    const Value client = contractorID ? Value(*contractorID) : Value();
    // Column can be used from here on, since FKind is set before the constructor's body runs.
    ibdsMain.define({.select = kind.Select, .writeTo = kind.Table, .key = {Column("_ID"), kind.Generator}},
                    {Field{Column("_ID")}.hidden(), Field{Column("_CODE"), tr("Code")}.required().width(10),
                     Field{Column("_NAME"), tr("Name")}.required(), Field{Column("_DATE"), tr("Date"), FieldType::Date},
                     Field{"CONTRACTOR_ID", FieldType::BigInt}.hidden().initially(client)});
    ibdsMain.setParam("CONTRACTOR_ID", client);
    // A row is the window's client's, or the organisation's, whatever it says.
    ibdsMain.beforePost.add([this, client] { ibdsMain.set("CONTRACTOR_ID", client); });
}

// Prefix STRUCTURE with suffix _CODE gives STRUCTURE_CODE; with the other kind the same call gives
// PROCESSES_CODE.
QString TAuditNomOwnedListForm::Column(const char* suffix) const
{
    return QString(FKind.Prefix) + suffix;
}

// Only columns common to both kinds are shown, so the grid needs no case for either.
Grid TAuditNomOwnedListForm::MainGrid()
{
    return TTemplateDBDxGridForm::MainGrid()
        .columns({Column("_CODE"), GridColumn{Column("_NAME")}.stretch(), Column("_DATE")})
        .onActivate(acEdit)
        .contextMenu({acEdit, acCopy});
}

std::vector<RibbonGroup> TAuditNomOwnedListForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBDxGridForm::RibbonGroups();
    // Rows are changed where they stand: the list's "Edit", which opens its auditees or processes, is the only one.
    ribbon::remove(groups, &DataSetActions.acDSEdit);
    groups.insert(groups.begin(), {"dxbList", tr(FKind.Caption), {ribbon::large(acEdit), acCopy}});
    return groups;
}

// Unlike the copy of a universe, this one takes a name: the kind's statement has :ID and
// :NEW_NAME. The braces tell the shared helper which statement to run, the name of its key
// parameter and the columns holding the key and the name.
void TAuditNomOwnedListForm::CopyList()
{
    CopyListRow(ibdsMain, {FKind.Copy, "ID", Column("_ID"), Column("_NAME")}, windowTitle());
}

// Adds only the kind. The separate type lets TInstance and ShowForm, which choose a window by its
// class, open structures and process lists as different windows.
TAuditNomAuditeeStructuresForm::TAuditNomAuditeeStructuresForm(std::optional<qint64> contractorID)
    : TAuditNomOwnedListForm(kStructureKind, contractorID)
{
}

TAuditNomAuditeeProcessesForm::TAuditNomAuditeeProcessesForm(std::optional<qint64> contractorID)
    : TAuditNomOwnedListForm(kProcessesKind, contractorID)
{
}

// Shared by auditees and process items. The prefix names the item's columns, so AUDITEE gives
// AUDITEE_ID, AUDITEE_CODE and AUDITEE_NAME; parent is the column holding the key of the list they
// belong to. The select must take :PARENT_ID. The caption is translated here, so callers mark it
// in the context of this class, not of their own.
TAuditNomListItemsForm::TAuditNomListItemsForm(const char* caption, const char* prefix, const char* parent,
                                               const char* table, const char* generator, const Sql& select,
                                               qint64 parentID)
    : TTemplateDBSDIGridForm({.Caption = tr(caption),
                              .Icon = "list",
                              .HelpContext = kHelpContext,
                              .Size = {90, 30},
                              .SDIForm = true,
                              .Permission = "Nomenclatures"}),
      FPrefix(prefix)
{
    // Changes are cached, so items are written when the window is saved rather than row by row. A
    // name is required, while the code may stay empty. The hidden parent column starts with
    // parentID, which ties new items to the list in view.
    ibdsMain.define({.select = select, .writeTo = table, .key = {FPrefix + "_ID", generator}, .cached = true},
                    {Field{FPrefix + "_ID"}.hidden(), Field{FPrefix + "_CODE", tr("Code")}.width(10),
                     Field{FPrefix + "_NAME", tr("Name")}.required(),
                     Field{parent, FieldType::BigInt}.hidden().initially(parentID)});
    ibdsMain.setParam("PARENT_ID", parentID);
}

// The parent column is left out, as it holds the same key in all rows shown.
Grid TAuditNomListItemsForm::MainGrid()
{
    return TTemplateDBSDIGridForm::MainGrid()
        .columns({FPrefix + "_CODE", GridColumn{FPrefix + "_NAME"}.stretch()})
        .newItemRow();
}

TAuditNomAuditeesForm::TAuditNomAuditeesForm(qint64 structureID)
    : TAuditNomListItemsForm(QT_TRANSLATE_NOOP("TAuditNomListItemsForm", "Auditees"), "AUDITEE", "STRUCTURE_ID",
                             "NOM_AUDITEES", "GEN_NOM_AUDITEES_ID", kAuditees, structureID)
{
}

// The item's prefix and the parent column differ by little, and both are plain strings: PROCESS
// names the item's columns, PROCESSES_ID the list it belongs to. Swapped, they would still compile
// but name the wrong columns.
TAuditNomAuditeeProcessItemsForm::TAuditNomAuditeeProcessItemsForm(qint64 processesID)
    : TAuditNomListItemsForm(QT_TRANSLATE_NOOP("TAuditNomListItemsForm", "Processes"), "PROCESS", "PROCESSES_ID",
                             "NOM_AUDITEE_PROCESS_ITEMS", "GEN_NOM_AUDITEE_PROCESSITEMS_ID", kProcesses, processesID)
{
}

// Base of the windows that edit a list together with the lists below it. It sets the common look,
// rights and commit mode; a derived constructor defines the data sets, ties them with setMaster
// and guards each detail with NeedsMaster, and its BuildLayout places the grids made here.
TAuditNomMasterDetailForm::TAuditNomMasterDetailForm(const QString& caption, const QString& icon)
    : TTemplateDBGridForm({.Caption = caption,
                           .Icon = icon,
                           .HelpContext = kHelpContext,
                           .Context = tr("Risk"),
                           .Permission = "Nomenclatures",
                           .ContextColor = QColor(255, 128, 0)}),
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit", AutoEditToggle(*this, false))
{
    CommitAtOnce();
}

// Automatic editing starts switched off, here and in DetailGrid; acAutoEdit in the ribbon is the
// user's switch for it.
Grid TAuditNomMasterDetailForm::MainGrid()
{
    return TTemplateDBGridForm::MainGrid().newItemRow().option(&GridOptions::autoEdit, false);
}

// Takes the same options as MainGrid, so that master and detail rows are added and edited in the
// same way.
Grid TAuditNomMasterDetailForm::DetailGrid(DataGrid& grid, DataSet& rows)
{
    return ListGrid(grid, rows).newItemRow().option(&GridOptions::autoEdit, false);
}

// Guards the adding of a detail row, which needs the key of its master. When a user types a new
// category and goes straight on to its types, the category is posted first and the type can then
// refer to its CATEGORY_ID. The hook holds a reference to the master, which must live as long as
// the detail set, and its own copy of the key's name.
void TAuditNomMasterDetailForm::NeedsMaster(DataSet& detail, DataSet& master, const QString& key)
{
    detail.beforeInsert.add([&master, key] {
        // A post that throws leaves the hook here, before the key is read, so no detail row is
        // begun under a master that was refused.
        if (master.isEditing())
            master.post();
        // After the post, an empty set or a null key means there is no master to refer to, and the
        // insert ends with Abort.
        if (master.isEmpty() || master[key].isNull())
            throw Abort();
    });
}

std::vector<RibbonGroup> TAuditNomMasterDetailForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    groups.insert(groups.begin(), {"dxbOptions", tr("Options"), {acAutoEdit}});
    return groups;
}

TAuditNomRiskCategoriesForm::TAuditNomRiskCategoriesForm() : TAuditNomMasterDetailForm(tr("Risk categories"), "risk")
{
    ibdsMain.define(
        {.select = kCategories, .writeTo = "VIEW_RISK_CATEGORIES", .key = {"CATEGORY_ID", "GEN_RISK_CATEGORIES_ID"}},
        {Field{"CATEGORY_ID"}.hidden(), Field{"CATEGORY_CODE", tr("Code")}.width(10),
         Field{"CATEGORY_NAME", tr("Name")}.required()});
    Types.define({.select = kCategoryTypes,
                  .writeTo = "VIEW_RISK_CATEGORY_TYPES",
                  .key = {"TYPE_ID", "GEN_RISK_CATEGORY_TYPES_ID"}},
                 {Field{"TYPE_ID"}.hidden(), Field{"CATEGORY_ID", FieldType::BigInt}.hidden(),
                  Field{"TYPE_CODE", tr("Code")}.width(10), Field{"TYPE_NAME", tr("Name")}.required()});
    // The key has the same name in both sets, so it is given once. setMaster ties the types to the
    // focused category; NeedsMaster adds what it takes to insert one.
    Types.setMaster(&ibdsMain, "CATEGORY_ID");
    NeedsMaster(Types, ibdsMain, "CATEGORY_ID");
}

Layout TAuditNomRiskCategoriesForm::BuildLayout()
{
    return Column{
        Splitter{Group{tr("Categories"), MainGrid().columns({"CATEGORY_CODE", GridColumn{"CATEGORY_NAME"}.stretch()})},
                 Group{tr("Category types"),
                       DetailGrid(grTypes, Types).columns({"TYPE_CODE", GridColumn{"TYPE_NAME"}.stretch()})}}}
        .flush();
}

// Three levels in a chain: a component has principles and a principle has focus rows. Principles
// is thus a detail of the first set and the master of the last.
TAuditNomControlComponentsForm::TAuditNomControlComponentsForm()
    : TAuditNomMasterDetailForm(tr("Control components"), "permissions")
{
    ibdsMain.define({.select = kComponents,
                     .writeTo = "VIEW_CONTROL_COMPONENTS",
                     .key = {"COMPONENT_ID", "GEN_CONTROL_COMPONENTS_ID"}},
                    {Field{"COMPONENT_ID"}.hidden(), Field{"COMPONENT_CODE", tr("Code")}.width(10),
                     Field{"COMPONENT_NAME", tr("Name")}.required()});
    Principles.define({.select = kPrinciples,
                       .writeTo = "VIEW_CONTROL_PRINCIPLES",
                       .key = {"PRINCIPLE_ID", "GEN_CONTROL_PRINCIPLES_ID"}},
                      {Field{"PRINCIPLE_ID"}.hidden(), Field{"CONTROL_ID", FieldType::BigInt}.hidden(),
                       Field{"PRINCIPLE_CODE", tr("Code")}.width(10), Field{"PRINCIPLE_NAME", tr("Name")}.required()});
    // The two names differ, so both are given: with component 3 in focus, the principles shown are
    // those whose CONTROL_ID is 3.
    Principles.setMaster(&ibdsMain, "COMPONENT_ID", "CONTROL_ID");
    NeedsMaster(Principles, ibdsMain, "COMPONENT_ID");
    Focus.define({.select = kFocus, .writeTo = "VIEW_CONTROL_FOCUS", .key = {"FOCUS_ID", "GEN_CONTROL_FOCUS_ID"}},
                 {Field{"FOCUS_ID"}.hidden(), Field{"PRINCIPLE_ID", FieldType::BigInt}.hidden(),
                  Field{"FOCUS_CODE", tr("Code")}.width(10), Field{"FOCUS_NAME", tr("Name")}.required()});
    // Focus hangs on Principles and not on ibdsMain, so moving to another component reaches the
    // focus rows through the principle then in focus.
    Focus.setMaster(&Principles, "PRINCIPLE_ID");
    // Only the principle is checked here; its component needs no check of its own, since a
    // principle could not be added in this window without one.
    NeedsMaster(Focus, Principles, "PRINCIPLE_ID");
}

Layout TAuditNomControlComponentsForm::BuildLayout()
{
    // Components take one side, and a nested splitter divides the other between principles and
    // their focus rows, following the chain of the data sets.
    return Column{
        Splitter{
            Group{tr("Components"), MainGrid().columns({"COMPONENT_CODE", GridColumn{"COMPONENT_NAME"}.stretch()})},
            Splitter{Group{tr("Principles"), DetailGrid(grPrinciples, Principles)
                                                 .columns({"PRINCIPLE_CODE", GridColumn{"PRINCIPLE_NAME"}.stretch()})},
                     Group{tr("Focus"),
                           DetailGrid(grFocus, Focus).columns({"FOCUS_CODE", GridColumn{"FOCUS_NAME"}.stretch()})}}
                .vertical()}}
        .flush();
}

namespace {

/// Opens the lists; a client's structures and process lists in a window of their own, the organisation's in the one
/// docked window.
class TPlanningDialogs : public IPlanningDialogs
{
public:
    // The test asks whether a contractor was given, not whether its key is nonzero, so any key,
    // even 0, opens a client's modal window.
    void NomAuditeeStructures(std::optional<qint64> contractorID) override
    {
        if (contractorID)
            TInstance<TAuditNomAuditeeStructuresForm>(contractorID).ShowModal();
        else
            TFormUtils::ShowForm<TAuditNomAuditeeStructuresForm>();
    }
    void NomAuditeeProcesses(std::optional<qint64> contractorID) override
    {
        if (contractorID)
            TInstance<TAuditNomAuditeeProcessesForm>(contractorID).ShowModal();
        else
            TFormUtils::ShowForm<TAuditNomAuditeeProcessesForm>();
    }
    // As in the two methods below, true means that the window was closed with mrOk, which lets a
    // caller tell a confirmed window from a cancelled one.
    bool NomAuditees(qint64 structureID) override
    {
        return TInstance<TAuditNomAuditeesForm>(structureID).ShowModal() == mrOk;
    }
    bool NomAuditedEntities(qint64 universeID) override
    {
        return TInstance<TAuditNomAuditedEntitiesForm>(universeID).ShowModal() == mrOk;
    }
    bool NomAuditeeProcessItems(qint64 processesID) override
    {
        return TInstance<TAuditNomAuditeeProcessItemsForm>(processesID).ShowModal() == mrOk;
    }
    void NomAuditUniverses() override { TFormUtils::ShowForm<TAuditNomAuditUniversesForm>(); }
    void NomRiskCategories() override { TFormUtils::ShowForm<TAuditNomRiskCategoriesForm>(); }
    void NomControlComponents() override { TFormUtils::ShowForm<TAuditNomControlComponentsForm>(); }
};

} // namespace

// Has to run before a command asks for IPlanningDialogs. The strategic plans' window tests
// HasModule for it and shows its Auditees and Universe commands only when the module is there.
void RegisterPlanningDialogs()
{
    RegisterModule<IPlanningDialogs, TPlanningDialogs>();
    // The entities' changes are cached, so this refusal and the next one arise when the window
    // saves, not when the row is removed or its group box ticked.
    FIBExceptionsList().RegisterException(
        "AuditedEntityIsUsedInAudit",
        QCoreApplication::translate("TAuditNomAuditedEntitiesForm",
                                    "An engagement audits this entity, or one below this group, so it cannot be "
                                    "deleted."));
    FIBExceptionsList().RegisterException(
        "AuditedEntityIsPlanned",
        QCoreApplication::translate("TAuditNomAuditedEntitiesForm",
                                    "The entity is assessed, planned or audited by an engagement, so it cannot be "
                                    "made a group."));
    // Universes are committed row by row, so here the refusal follows directly on the deletion.
    FIBExceptionsList().RegisterException(
        "AuditUniverseIsAssessed",
        QCoreApplication::translate("TAuditNomAuditUniversesForm",
                                    "The audit universe has risk assessments, so it cannot be deleted."));
}

} // namespace quenley
