#include "engagement/views/steps_grid_form.h"

#include "core/database/vel_dm.h"
#include "core/rights/element_access.h"
#include "engagement/common/data_set_helper.h"
#include "engagement/model/audit_data_step.h"
#include "engagement/views/access_look.h"
#include "engagement/views/item_commands.h"
#include "engagement/views/item_kind_choices.h"
#include "engagement/views/item_number.h"
#include "engagement/views/popup_menus.h"
#include "engagement/views/settings_frame.h"
#include "platform/data/changed_columns.h"
#include "platform/grid/grid.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/theme/icons.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/data/data_set_list.h"

#include <QLabel>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace quenley {
namespace {

/// The flags that properties mode edits in the grid, in place of the marks.
constexpr std::array kPropertyColumns{"ITEM_VISIBLE", "ITEM_ACTIVE", "ITEM_TBD", "ITEM_TBC"};
/// The marks that the flags stand in place of.
constexpr std::array kStateColumns{"HAS_COMMENT", "HAS_ATTACHMENTS", "ItemDone", "ItemCheck", "Attention"};

#define QUENLEY_GRID_COLUMNS                                                                                           \
    "S.IS_ITEM, S.ITEM_NO, S.ITEM_SHIF, S.ITEM_NAME, S.ITEM_DESC, S.ITEM_TYPE, S.ITEM_ACTIVE, S.ITEM_VISIBLE, "        \
    "S.COMPLETED, S.COMPLETED_ON, S.COMPLETED_BY, S.CHECKED, S.CHECKED_ON, S.CHECKED_BY, S.CHECKED_BY_MANAGER, "       \
    "S.CHECKED_BY_PARTNER, S.ACTUAL_ACCESS_LEVEL, "                                                                    \
    "S.CAN_SAVE, S.HAS_COMMENT, S.FOLDER_ID, S.DOCUMENT_NUMBER, S.NAMESPACE_ID, S.INACTIVE_COUNT, S.INVISIBLE_COUNT, " \
    "S.ITEM_TBD, S.ITEM_TBC, S.HAS_ATTACHMENTS "

// The procedure hands its rows out depth first, in the order of LINE, and the outer join keeps the order of its left
// side. Sorting them again would copy every row with its long description into the server's sort.
const Sql kGridItems{
    "select -S.PARENT_ID as PARENT_ID, iif(S.IS_ITEM = 1, S.ITEM_ID, -S.ITEM_ID) as ITEM_ID, " QUENLEY_GRID_COLUMNS
    ", coalesce(E.EXPANDED, :DEFAULT_EXPANDED) as EXPANDED "
    "from GET_USER_AUDIT_GRID_ITEMS(null, :AUDIT_ID, 0, :ONLY_VISIBLE, :ONLY_ACTIVE) S "
    "left join VIEW_USER_AUDIT_STEPS_TRSTATE E "
    "on E.STEP_ID = S.ITEM_ID and E.AUDIT_ID = :AUDIT_ID and S.IS_ITEM = 0"};
const Sql kGridItemRow{
    "select -S.PARENT_ID as PARENT_ID, iif(S.IS_ITEM = 1, S.ITEM_ID, -S.ITEM_ID) as ITEM_ID, " QUENLEY_GRID_COLUMNS
    ", coalesce(E.EXPANDED, 0) as EXPANDED "
    "from VIEW_USER_AUDIT_GRID_ITEMS S "
    "left join VIEW_USER_AUDIT_STEPS_TRSTATE E "
    "on E.STEP_ID = S.ITEM_ID and E.AUDIT_ID = S.AUDIT_ID and S.IS_ITEM = 0 "
    "where S.ITEM_ID = abs(:ITEM_ID) and S.IS_ITEM = :IS_ITEM and S.AUDIT_ID = :AUDIT_ID"};
#undef QUENLEY_GRID_COLUMNS

const Sql kUpdateGridItem{"execute procedure UPDATE_AS_AUDIT_GRID_ITEMS(:AUDIT_ID, abs(:ITEM_ID), :IS_ITEM, "
                          ":ITEM_SHIF, :ITEM_NAME, :ITEM_DESC, :DOCUMENT_NUMBER, :CHANGED_COLUMNS)"};
const Sql kUpdateGridProps{"execute procedure UPDATE_AS_AUDIT_GRID_ITEM_PROPS(:AUDIT_ID, abs(:ITEM_ID), :IS_ITEM, "
                           ":ITEM_VISIBLE, :ITEM_ACTIVE, :ITEM_TBD, :ITEM_TBC, :CHANGED_COLUMNS)"};
// What the grid writes of a row, in either mode: each procedure reads the names of its own.
const char* const kWrittenColumns[] = {"ITEM_SHIF",    "ITEM_NAME",   "ITEM_DESC", "DOCUMENT_NUMBER",
                                       "ITEM_VISIBLE", "ITEM_ACTIVE", "ITEM_TBD",  "ITEM_TBC"};
const Sql kStoreExpanded{"execute procedure UPDATE_USER_AD_AUDIT_STEP_STATE(:AUDIT_ID, :STEP_ID, :EXPANDED)"};
const Sql kEmployees{"select EMPLOYEE_ID, EMPLOYEE_NAME from VIEW_EMPLOYEE"};

bool IsItemRow(const Row& row)
{
    return row && row["IS_ITEM"].toBool();
}

/// The row's element ID as the database has it.
qint64 ElementID(const Row& row)
{
    const qint64 id = row["ITEM_ID"].toInt64();
    return IsItemRow(row) ? id : -id;
}

TAuditAccessLevel RowAccess(const Row& row)
{
    if (!EngagementAccessChecked())
        return aalController;
    return StoredAccessLevel(row["ACTUAL_ACCESS_LEVEL"].toInt());
}

/// Whether the paper's working state, its number among it, stands signed off for the user, as the server judges it:
/// a review mark, or a colleague's completion below a controller.
bool SignedOffRow(const Row& row)
{
    TReviewMarks marks;
    marks.Completed = {.Set = row["COMPLETED"].toBool(),
                       .By = row["COMPLETED_BY"].isNull() ? -1 : row["COMPLETED_BY"].toInt64()};
    marks.Checked.Set = row["CHECKED"].toBool();
    marks.CheckedByManager.Set = row["CHECKED_BY_MANAGER"].toBool();
    marks.CheckedByPartner.Set = row["CHECKED_BY_PARTNER"].toBool();
    return SignedOffFor(RowAccess(row), marks, CurrentEmployeeID());
}

Value AttentionNote(const Row& row)
{
    QStringList notes;
    if (row["ITEM_TBD"].toBool() && !row["COMPLETED"].toBool())
        notes << TAuditDataStepsGridForm::tr("The item must be completed.");
    if (row["ITEM_TBC"].toBool() && !row["CHECKED"].toBool())
        notes << TAuditDataStepsGridForm::tr("The item must be checked.");
    return notes.isEmpty() ? Value() : Value(notes.join("\r\n"));
}

} // namespace

TAuditDataStepsGridForm::TAuditDataStepsGridForm(IAuditDataMethod& method)
    : TTemplateForm({.Caption = tr("Engagement"), .Icon = "engagement", .HelpContext = 201100, .Size = {130, 34}}),
      FMethod(method),
      ibtItems(VelDM->cnVel, Transaction::ReadOnly),
      mtEmployees(ibtItems),
      // An edit in place is stored at once.
      mtItems(ibtItems, VelDM->cnVel.defaultTransaction()),
      lbAccess(new QLabel),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", [this] { ReloadItems(); }),
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit",
                 {.run =
                      [this] {
                          FAutoEdit = acAutoEdit.isChecked();
                          SetupEditing();
                      },
                  // The settings mode edits its columns by typing whatever the user chose, and the choice comes back
                  // after it: meanwhile the toggle switches nothing and shows the grid as it is.
                  .enabled = [this] { return !FEditProps; },
                  .visible = [this] { return TItemReviewRules::CanEditStructure(FMethod); },
                  .checked = [this] { return FEditProps || FAutoEdit; },
                  .toggle = true}),
      acWordWrap(this, "acWordWrap", tr("Wrap long lines"), "word-wrap", {.toggle = true, .on = true}),
      acCollapseAll(this, "acCollapseAll", tr("Collapse all"), "collapse-all",
                    [this] {
                        const Row current = mtItems.current();
                        dgItems.collapseAll();
                        if (current)
                            dgItems.setExpanded(current, true);
                    }),
      acExpandAll(this, "acExpandAll", tr("Expand all"), "expand-all", [this] { dgItems.expandAll(); }),
      Props(
          this, method, [this] { EnterEditPropMode(); }, [this](bool save) { LeaveEditPropMode(save); },
          [this] { return FEditProps; }),
      acClose(this, "acClose", tr("Close"), "close", [this] {
          if (!Props.LetGo(*this, HasPropertyChanges()))
              return;
          LeaveEditPropMode(false);
          mtItems.close();
          Close();
      })
{
    lbAccess->setObjectName("lbAccess");
    mtEmployees.define({.select = kEmployees}, {Field{"EMPLOYEE_ID", FieldType::Integer},
                                                Field{"EMPLOYEE_NAME", tr("Employee"), FieldType::String, 92}});
    const auto flag = [](const char* name, const QString& label) { return Field{name, label}.boolean().readOnly(); };
    mtItems.define(
        {.select = kGridItems, .update = kUpdateGridItem, .refresh = kGridItemRow},
        {Field{"PARENT_ID", FieldType::Integer}.readOnly(),
         Field{"ITEM_ID", FieldType::Integer}.readOnly(),
         Field{"IS_ITEM", FieldType::Boolean}.readOnly(),
         Field{"ITEM_NO", tr("№")}.readOnly().onGetText(ItemNumberText),
         Field{"ITEM_SHIF", tr("Code")},
         Field{"ITEM_NAME", tr("Name")}.required(),
         Field{"ITEM_DESC", tr("Description")},
         Field{"ITEM_TYPE", tr("Type")}.readOnly(),
         flag("ITEM_ACTIVE", tr("Active")),
         flag("ITEM_VISIBLE", tr("Visible")),
         flag("COMPLETED", tr("Completed")),
         Field{"COMPLETED_ON", tr("Completed on"), FieldType::DateTime}.readOnly(),
         Field{"COMPLETED_BY", tr("Completed by")}.readOnly().lookup(mtEmployees, "EMPLOYEE_ID", "EMPLOYEE_NAME"),
         flag("CHECKED", tr("Checked")),
         flag("CHECKED_BY_MANAGER", tr("Checked by manager")),
         flag("CHECKED_BY_PARTNER", tr("Checked by partner")),
         Field{"CHECKED_ON", tr("Checked on"), FieldType::DateTime}.readOnly(),
         Field{"CHECKED_BY", tr("Checked by")}.readOnly().lookup(mtEmployees, "EMPLOYEE_ID", "EMPLOYEE_NAME"),
         Field{"ACTUAL_ACCESS_LEVEL", FieldType::Integer}.readOnly(),
         flag("CAN_SAVE", tr("Save")),
         flag("HAS_COMMENT", tr("Comments")),
         Field{"FOLDER_ID", FieldType::Integer}.readOnly(),
         Field{"DOCUMENT_NUMBER", tr("Document number")},
         flag("ITEM_TBD", tr("TBD")),
         flag("ITEM_TBC", tr("TBC")),
         flag("HAS_ATTACHMENTS", tr("Attachments")),
         Field{"EXPANDED", FieldType::Boolean},
         Field{"Attention", tr("Attention"), FieldType::Boolean}.calculated(
             [](const Row& row) { return Value(!AttentionNote(row).isNull()); }),
         Field{"AttentionNote", FieldType::String, 255}.calculated(AttentionNote),
         Field{"ItemDone", tr("Completed"), FieldType::Integer}.calculated([](const Row& row) {
             return Value(row["COMPLETED"].toBool() ? 2 : row["ITEM_TBD"].toBool() ? 1 : 0);
         }),
         Field{"ItemCheck", tr("Checked"), FieldType::Integer}.calculated([](const Row& row) {
             return Value(row["CHECKED"].toBool() ? 2 : row["ITEM_TBC"].toBool() ? 1 : 0);
         })});
    // A row's save writes what the grid changed in it: a colleague's change of its other columns stays.
    mtItems.beforeWrite.add([this](const Change& change, Query& statement) {
        if (change.kind == ChangeKind::Update)
            statement.set(Params{{"CHANGED_COLUMNS", changedColumns(change.row, kWrittenColumns)}});
        // A row edited in place is written as the user leaves it; should the server refuse it, the user has been told,
        // and the close that finds it still pending gives it up rather than ask the server again.
        if (!FEditProps)
            FRefusedAtClose = TypedInPlace();
    });
    // The dates of the marks show as the user's short dates.
    const FieldType dates[] = {FieldType::DateTime};
    TDataSetHelper::SetShortDateFormats(mtItems, dates);
    mtItems.setTree("ITEM_ID", "PARENT_ID");

    const std::vector<GridChoice> doneChoices{
        {0, tr("Not completed")}, {1, tr("To be done"), icon("flag")}, {2, tr("Completed"), icon("complete")}};
    const std::vector<GridChoice> checkChoices{
        {0, tr("Not checked")}, {1, tr("To be checked"), icon("flag")}, {2, tr("Checked"), icon("approve")}};
    quenley::Grid{dgItems, mtItems}
        .columns({GridColumn{"ITEM_NAME"}.width(392), GridColumn{"ITEM_SHIF"}.width(68),
                  GridColumn{"DOCUMENT_NUMBER"}.width(103), GridColumn{"ITEM_DESC"}.width(315),
                  GridColumn{"ITEM_TYPE"}.width(150).choices(ItemKindChoices()),
                  GridColumn{"HAS_COMMENT"}
                      .title({})
                      .titleIcon(icon("comment"))
                      .titleHint(tr("Comments"))
                      .choices({{true, tr("With comment"), icon("comment")}, {false, tr("Without comment")}})
                      .iconOnly(),
                  GridColumn{"HAS_ATTACHMENTS"}
                      .title({})
                      .titleIcon(icon("attachment"))
                      .titleHint(tr("Attachments"))
                      .choices({{true, tr("With attachments"), icon("attachment")}, {false, tr("Without attachments")}})
                      .iconOnly(),
                  GridColumn{"ItemDone"}
                      .title({})
                      .titleIcon(icon("complete"))
                      .titleHint(tr("Completed"))
                      .choices(doneChoices)
                      .iconOnly(),
                  GridColumn{"ItemCheck"}
                      .title({})
                      .titleIcon(icon("approve"))
                      .titleHint(tr("Checked"))
                      .choices(checkChoices)
                      .iconOnly(),
                  GridColumn{"Attention"}
                      .title({})
                      .titleIcon(icon("warning"))
                      .titleHint(tr("Attention"))
                      .choices({{true, tr("Note"), icon("warning")}, {false, tr("Without notes")}})
                      .iconOnly(),
                  GridColumn{"ITEM_ACTIVE"}.hidden().checkBox(), GridColumn{"ITEM_VISIBLE"}.hidden().checkBox(),
                  GridColumn{"ITEM_TBD"}.hidden().checkBox(), GridColumn{"ITEM_TBC"}.hidden().checkBox(),
                  GridColumn{"COMPLETED_ON"}.width(80), GridColumn{"COMPLETED_BY"}.width(140),
                  GridColumn{"CHECKED_ON"}.width(80), GridColumn{"CHECKED_BY"}.width(93),
                  GridColumn{"ITEM_NO"}.width(43).align(Qt::AlignRight).sorted()})
        .filterRow()
        .navigator({&acRefresh})
        .updateOnly()
        .remember({})
        .style([](const GridCell& cell, CellStyle& style) {
            style.bold = !cell.row["IS_ITEM"].toBool();
            style.greyed = !(cell.row["ITEM_ACTIVE"].toBool() && cell.row["ITEM_VISIBLE"].toBool());
        })
        .cellHint([](const GridCell& cell) {
            return cell.is("Attention") ? cell.row["AttentionNote"].toString() : QString();
        })
        .canEdit([this](const GridCell& cell) {
            if (FEditProps)
                return cell.is("ITEM_VISIBLE") || cell.is("ITEM_ACTIVE") ||
                       (IsItemRow(cell.row) && (cell.is("ITEM_TBD") || cell.is("ITEM_TBC")));
            if (!TItemReviewRules::CanEditStructure(FMethod) || !FAutoEdit)
                return false;
            // As the server has it: the code, name and description need full access to the row's section or paper,
            // and a paper's number is its working state, which its sign-off keeps. A section has no number.
            if (!CanEditAt(RowAccess(cell.row)))
                return false;
            return !cell.is("DOCUMENT_NUMBER") || (IsItemRow(cell.row) && !SignedOffRow(cell.row));
        })
        .onActivate([this] { OpenCell(); })
        .onCurrentChanged([this] {
            ShowAccess();
            if (FEditProps)
                RefreshSettingsTarget();
        })
        .onContextMenu([this]() -> MenuItems {
            if (FEditProps)
                return {};
            const QPoint at = QCursor::pos();
            if (IAuditDataItem* item = CurrentItem())
                ShowItemMenu(*item, at, &dgItems, [this](int tag) {
                    if (TMenuTag::ChangesItemRow(tag))
                        RefreshCurrentRow();
                });
            else if (TAuditDataStep* step = CurrentStep())
                ShowStepMenu(*step, at, &dgItems, [this](int) { ReloadItems(); });
            return {};
        })
        .with([this](DataGrid& grid) {
            grid.handlers().startsExpanded = [this](const Row& row) {
                // The first opening shows what the user left open, and the top level; later ones open everything.
                return !FFirstLoad || row["EXPANDED"].toBool() || row["PARENT_ID"].isNull();
            };
            grid.handlers().expansionChanged = [this](const Row& row, bool expanded) {
                StoreExpandedState(row, expanded);
            };
        });
    // The rows follow the command also when a stored state is put back without running it.
    connect(&acWordWrap, &QAction::toggled, this, [this] { ApplyWordWrap(); });
    StoreChecked(acWordWrap);
    // What the user searched for among this engagement's rows comes back with it, and with no other.
    StoreValue(
        QString::number(FMethod.AuditID()) + "-Search", [this] { return dgItems.searchText(); },
        [this](const QString& text) { dgItems.setSearchText(text); });
    LoadEngagement();
}

TAuditDataStepsGridForm::~TAuditDataStepsGridForm()
{
    if (FEditProps) {
        mtItems.cancelUpdates();
        if (aclf)
            aclf->Close(false);
    }
    mtItems.close();
    ReleaseCaches();
}

Layout TAuditDataStepsGridForm::BuildLayout()
{
    return Column{Props.WithPanelBelow(Item{&dgItems}),
                  Across{ToolBar{&acRefresh, Separator{}, &Props.acEditPropertiesMode, Separator{}, &acAutoEdit,
                                 &acWordWrap, Separator{}, &acCollapseAll, &acExpandAll}
                             .iconsOnly(),
                         Stretch{}, Item{lbAccess}}
                      .named("StatusBar")}
        .flush();
}

void TAuditDataStepsGridForm::LoadEngagement()
{
    const WaitCursor wait;
    const DataGrid::Loading loading(dgItems);
    setWindowTitle(FMethod.Caption());
    FMethod.RootStep();
    SetupEditing();
    mtEmployees.open();
    mtItems.open(SelectParams());
    ApplyWordWrap();
    ShowAccess();
}

Params TAuditDataStepsGridForm::SelectParams() const
{
    // Properties mode lists hidden and inactive rows as well.
    const int only = FEditProps ? 0 : 1;
    return {{"DEFAULT_EXPANDED", AppProperties().MethodProperties.ExpandedByDefault ? 1 : 0},
            {"AUDIT_ID", FMethod.AuditID()},
            {"ONLY_VISIBLE", only},
            {"ONLY_ACTIVE", only}};
}

bool TAuditDataStepsGridForm::CloseQuery()
{
    // What is being typed counts as entered.
    dgItems.commitEditor();
    if (!TTemplateForm::CloseQuery() || !Props.LetGo(*this, HasPropertyChanges()))
        return false;
    // A code, name, description or number edited in place is written as it is when the user leaves its row. One that
    // the server refuses keeps the window open with it, once: were it refused at every close, as it is once the
    // engagement was completed meanwhile, the window could not be closed at all.
    if (FEditProps || !mtItems.isOpen() || mtItems.state() != DataSet::State::Edit)
        return true;
    const QStringList typed = TypedInPlace();
    if (FRefusedAtClose == typed) {
        mtItems.cancel();
        return true;
    }
    FRefusedAtClose = typed;
    mtItems.post();
    FRefusedAtClose.reset();
    return true;
}

QStringList TAuditDataStepsGridForm::TypedInPlace() const
{
    QStringList typed;
    for (const char* column : {"ITEM_ID", "ITEM_SHIF", "ITEM_NAME", "ITEM_DESC", "DOCUMENT_NUMBER"})
        typed << mtItems[column].toString();
    return typed;
}

// The flags typed into the grid wait in its rows; the levels in the panel's transaction.
bool TAuditDataStepsGridForm::HasPropertyChanges() const
{
    return FEditProps && (HoldsEdits(&mtItems) || (aclf && aclf->HasChanges()));
}

void TAuditDataStepsGridForm::EnterEditPropMode()
{
    if (FEditProps || FMethod.Completed() || !FMethod.IsTeamLeader())
        return;
    const WaitCursor wait;
    const DataGrid::Loading loading(dgItems);
    // The flags are the grid's columns here.
    PrepareSettingsFrame(aclf, *Props.pnlSettings, FMethod.AuditID(), false);
    FEditProps = true;
    Props.ShowPanel();
    ReleaseCaches();
    mtItems.close();
    mtItems.setSource({.select = kGridItems, .update = kUpdateGridProps, .refresh = kGridItemRow, .cached = true});
    mtItems.setReadOnly(false);
    ShowPropertyColumns(true);
    dgItems.setOption(&GridOptions::operations, GridOperations(GridOperation::Update));
    dgItems.setOption(&GridOptions::autoEdit, true);
    mtItems.open(SelectParams());
    aclf->Open();
    RefreshSettingsTarget();
}

void TAuditDataStepsGridForm::LeaveEditPropMode(bool save)
{
    if (!FEditProps)
        return;
    const WaitCursor wait;
    const DataGrid::Loading loading(dgItems);
    if (!save) {
        if (aclf)
            aclf->Close(false);
        mtItems.cancelUpdates();
    } else if (aclf) {
        // The flags go into the panel's transaction and are committed with the team's levels: a refusal of either
        // stores neither, and the mode stays with the edits pending.
        aclf->Close(true, [this](Transaction& writes) {
            mtItems.setTransactions(ibtItems, writes);
            const auto back =
                qScopeGuard([this] { mtItems.setTransactions(ibtItems, VelDM->cnVel.defaultTransaction()); });
            mtItems.applyUpdates();
        });
    } else {
        Transaction& write = VelDM->cnVel.defaultTransaction();
        SaveScope scope(write);
        mtItems.applyUpdates();
    }
    FEditProps = false;
    ReleaseCaches();
    mtItems.close();
    mtItems.setCached(false);
    mtItems.setSource({.select = kGridItems, .update = kUpdateGridItem, .refresh = kGridItemRow});
    ShowPropertyColumns(false);
    SetupEditing();
    Props.HidePanel();
    delete aclf;
    aclf = nullptr;
    mtItems.open(SelectParams());
}

void TAuditDataStepsGridForm::ShowPropertyColumns(bool shown)
{
    for (const char* flag : kPropertyColumns)
        mtItems.field(flag).readOnly(!shown);
    ShowPropertyColumnsOnly(shown);
}

void TAuditDataStepsGridForm::ShowPropertyColumnsOnly(bool shown)
{
    for (const char* flag : kPropertyColumns)
        dgItems.column(flag).hidden(!shown);
    for (const char* state : kStateColumns)
        dgItems.column(state).hidden(shown);
}

/// A layout stored in properties mode by an earlier version shows the flags and hides every mark: it is the mode's,
/// never one the user made, for outside the mode the flags are hidden. It opens as the grid stands outside the mode. A
/// layout that hides some marks with the flags hidden is the user's, and stays.
void TAuditDataStepsGridForm::DoLoadFormSettings()
{
    TTemplateForm::DoLoadFormSettings();
    if (FEditProps)
        return;
    const bool flagShown =
        std::ranges::any_of(kPropertyColumns, [this](const char* flag) { return dgItems.column(flag).isVisible(); });
    const bool marksHidden =
        std::ranges::none_of(kStateColumns, [this](const char* state) { return dgItems.column(state).isVisible(); });
    if (flagShown && marksHidden)
        ShowPropertyColumnsOnly(false);
}

void TAuditDataStepsGridForm::DoSaveFormSettings()
{
    // Properties mode shows the flags in place of the marks for its own work: the columns are stored as they stand
    // outside it, also when the window closes in the mode, so that its next opening shows the marks.
    if (!FEditProps)
        return TTemplateForm::DoSaveFormSettings();
    ShowPropertyColumnsOnly(false);
    const auto back = qScopeGuard([this] { ShowPropertyColumnsOnly(true); });
    TTemplateForm::DoSaveFormSettings();
}

void TAuditDataStepsGridForm::RefreshSettingsTarget()
{
    if (!aclf)
        return;
    const Row row = dgItems.current();
    if (!row) {
        aclf->SetID(-1);
    } else {
        aclf->SetACLItem(IsItemRow(row) ? aiItem : aiStep);
        aclf->SetID(ElementID(row));
    }
    aclf->RefreshItems();
}

void TAuditDataStepsGridForm::SetupEditing()
{
    if (FEditProps)
        return;
    // Without the right to change the methodology the grid only shows; the database refuses the writes as well.
    const bool editable = TItemReviewRules::CanEditStructure(FMethod);
    mtItems.setReadOnly(!editable);
    dgItems.setOption(&GridOptions::operations,
                      editable && FAutoEdit ? GridOperations(GridOperation::Update) : GridOperations());
    dgItems.setOption(&GridOptions::autoEdit, editable && FAutoEdit);
}

void TAuditDataStepsGridForm::ReleaseCaches()
{
    FDataItems.clear();
    FDataSteps.clear();
}

IAuditDataItem* TAuditDataStepsGridForm::CurrentItem()
{
    const Row row = dgItems.current();
    if (!IsItemRow(row))
        return nullptr;
    const qint64 id = ElementID(row);
    auto found = FDataItems.find(id);
    if (found == FDataItems.end())
        found = FDataItems.emplace(id, FMethod.GetItem(id)).first;
    return found->second.get();
}

TAuditDataStep* TAuditDataStepsGridForm::CurrentStep()
{
    const Row row = dgItems.current();
    if (!row || IsItemRow(row))
        return nullptr;
    const qint64 id = ElementID(row);
    auto found = FDataSteps.find(id);
    if (found == FDataSteps.end()) {
        auto step = std::make_unique<TAuditDataStep>(FMethod, nullptr, id);
        step->Load();
        found = FDataSteps.emplace(id, std::move(step)).first;
    }
    return found->second.get();
}

void TAuditDataStepsGridForm::OpenCell()
{
    const Row row = dgItems.current();
    const GridColumn* column = dgItems.currentColumn();
    if (FEditProps || !column || !IsItemRow(row))
        return;
    // A paper that the user may not read opens nothing, whichever column was clicked.
    if (!CanViewAt(RowAccess(row)))
        return;
    IAuditDataItem* item = CurrentItem();
    if (!item)
        return;
    if (column->name() == "HAS_COMMENT") {
        if (item->EditComment())
            RefreshCurrentRow();
        return;
    }
    if (column->name() == "HAS_ATTACHMENTS") {
        if (EditAttachments(*item))
            RefreshCurrentRow();
        return;
    }
    item->DefaultOpenAction();
    RefreshCurrentRow();
}

void TAuditDataStepsGridForm::RefreshCurrentRow()
{
    try {
        const qint64 id = ElementID(mtItems.current());
        FDataItems.erase(id);
        mtItems.refreshRow();
    } catch (const std::exception&) {
        // The row stays as it was; the next Refresh reads it again.
    }
}

void TAuditDataStepsGridForm::ReloadItems()
{
    const WaitCursor wait;
    const DataGrid::Loading loading(dgItems);
    const Row current = mtItems.current();
    const Record key = current ? Record{{"ITEM_ID", current["ITEM_ID"]}, {"IS_ITEM", current["IS_ITEM"]}} : Record{};
    ReleaseCaches();
    FFirstLoad = false;
    mtItems.close();
    mtItems.open(SelectParams());
    if (!key.isEmpty())
        mtItems.locate(key);
}

void TAuditDataStepsGridForm::StoreExpandedState(const Row& row, bool expanded)
{
    // Only an opening is remembered: a section once opened starts open, and closing it changes nothing stored.
    if (!expanded || IsItemRow(row))
        return;
    try {
        Transaction write(VelDM->cnVel);
        SaveScope save(write);
        write.execute(kStoreExpanded, {{"AUDIT_ID", FMethod.AuditID()}, {"STEP_ID", ElementID(row)}, {"EXPANDED", 1}});
    } catch (const std::exception&) {
        // Remembering is a convenience: a refusal must not stop the user.
    }
}

void TAuditDataStepsGridForm::ShowAccess()
{
    const Row row = dgItems.current();
    if (row)
        ShowAccessLevel(*lbAccess, RowAccess(row));
    else
        lbAccess->clear();
}

void TAuditDataStepsGridForm::ApplyWordWrap()
{
    dgItems.setOption(&GridOptions::wrapText, acWordWrap.isChecked());
}

} // namespace quenley
