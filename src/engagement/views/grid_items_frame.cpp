/*
 * Reads the sections and papers of an engagement into one tree and shows them in a grid that opens
 * papers and pops up menus. Sections carry negated IDs in the tree, and ElementID turns a row's
 * key back into the plain ID that the rest of the program uses. The data module opens the rows in
 * its own read transaction and keeps the paper and step objects made for them until the data are
 * unloaded or, for a paper, its row is refreshed. The frame sets up the columns and passes double
 * clicks and menu requests to the module, which rereads the row or the whole set afterwards.
 */
#include "engagement/views/grid_items_frame.h"

#include "core/database/vel_dm.h"
#include "engagement/common/data_set_helper.h"
#include "engagement/model/access_rules.h"
#include "engagement/model/audit_data_step.h"
#include "engagement/views/general_frame.h"
#include "engagement/views/grid_item_columns.h"
#include "engagement/views/item_commands.h"
#include "engagement/views/item_kind_choices.h"
#include "engagement/views/item_number.h"
#include "engagement/views/popup_menus.h"
#include "platform/grid/grid.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/theme/icons.h"
#include "ui/settings/vel_properties.h"

#include <QCursor>

namespace quenley {
namespace {

const Macros kAllActivations{{"ACT", ""}};
// The product is 1 only when both flags are 1, so an active row under an inactive activation drops
// out. The space at the end keeps the condition apart from the "order by" that follows %ACT%.
const Macros kOnlyActivated{{"ACT", "where S.ACT_IS_ACTIVE * S.ITEM_ACTIVE = 1 "}};

// Papers and sections are numbered apart, so a section's ID is negated to keep the tree's keys
// unique: paper 7 is 7, section 7 is -7, and a child of section 7 has -7 as its parent. Rows
// directly under the step shown get a null parent and become roots. The join on the expanded state
// asks for IS_ITEM = 0, or paper 7 would pick up the state of section 7.
const Sql kGridItems{
    "select iif(S.PARENT_ID = :STEP_ID, null, -S.PARENT_ID) as PARENT_ID, "
    "iif(S.IS_ITEM = 1, S.ITEM_ID, -S.ITEM_ID) as ITEM_ID, " QUENLEY_GRID_ITEM_COLUMNS
    ", coalesce(T.EXPANDED, :DEFAULT_EXPANDED) as EXPANDED, S.ACT_IS_ACTIVE * S.ITEM_ACTIVE as ACT_IS_ACTIVE "
    "from GET_USER_AUDIT_GRID_ITEMS(:STEP_ID, :AUDIT_ID, 0, :ONLY_VISIBLE, :ONLY_ACTIVE) S "
    "left join VIEW_USER_AUDIT_STEPS_TRSTATE T on T.STEP_ID = S.ITEM_ID and T.AUDIT_ID = :AUDIT_ID and S.IS_ITEM = 0 " QUENLEY_GRID_ITEM_NAME_JOINS
    "%ACT%order by S.LINE",
    {kAllActivations, kOnlyActivated}};
// Rereads one row by its key in the tree: abs undoes the sign of a section, and IS_ITEM then tells
// section 7 from paper 7. The columns have to match those of kGridItems, as both fill the same
// fields.
const Sql kGridItemRow{
    "select -S.PARENT_ID as PARENT_ID, iif(S.IS_ITEM = 1, S.ITEM_ID, -S.ITEM_ID) as ITEM_ID, " QUENLEY_GRID_ITEM_COLUMNS
    ", coalesce(T.EXPANDED, 0) as EXPANDED, S.ACT_IS_ACTIVE * S.ITEM_ACTIVE as ACT_IS_ACTIVE "
    "from VIEW_USER_AUDIT_GRID_ITEMS S "
    "left join VIEW_USER_AUDIT_STEPS_TRSTATE T on T.STEP_ID = S.ITEM_ID and T.AUDIT_ID = S.AUDIT_ID and S.IS_ITEM = 0 " QUENLEY_GRID_ITEM_NAME_JOINS
    "where S.ITEM_ID = abs(:ITEM_ID) and S.IS_ITEM = :IS_ITEM and S.AUDIT_ID = :AUDIT_ID"};

} // namespace

// The rows are read in a read-only transaction of the module's own, which UnloadData commits.
TAuditDataGridTemplateDM::TAuditDataGridTemplateDM()
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly), mtItems(ReadTransaction)
{
}

TAuditDataGridTemplateDM::~TAuditDataGridTemplateDM()
{
    UnloadData();
}

// Called by a derived module's constructor with its statements. The fields in `more` follow the
// common ones, so a derived module can add columns without repeating these.
void TAuditDataGridTemplateDM::Define(const Sql& select, const Sql& refresh, std::vector<Field> more)
{
    const auto flag = [](const char* name, const QString& label) { return Field{name, label}.boolean(); };
    const auto date = [](const char* name, const QString& label) { return Field{name, label, FieldType::DateTime}; };
    const auto name = [](const char* field, const QString& label) {
        return Field{field, label, FieldType::String, 92};
    };
    std::vector<Field> fields{
        Field{"PARENT_ID", FieldType::BigInt}, Field{"ITEM_ID", FieldType::BigInt},
        Field{"IS_ITEM", FieldType::Boolean}, Field{"ITEM_NO", tr("№"), FieldType::Integer}.onGetText(ItemNumberText),
        Field{"ITEM_SHIF", tr("Code")}, Field{"ITEM_NAME", tr("Name"), FieldType::String, 255},
        Field{"ITEM_DESC", tr("Description"), FieldType::String, 4096}, Field{"ITEM_TYPE", tr("Type")},
        flag("COMPLETED", tr("Completed")), date("COMPLETED_ON", tr("Completed|On")),
        Field{"COMPLETED_BY", tr("Completed|ID"), FieldType::BigInt}, name("COMPLETED_BY_NAME", tr("Completed|By")),
        flag("CHECKED", tr("Checked")), date("CHECKED_ON", tr("Checked|On")),
        Field{"CHECKED_BY", tr("Checked|ID"), FieldType::BigInt}, name("CHECKED_BY_NAME", tr("Checked|By")),
        flag("CHECKED_BY_MANAGER", tr("Checked by manager")),
        date("CHECKED_BY_MANAGER_ON", tr("Checked by manager|On")),
        Field{"CHECKED_BY_MANAGER_BY", tr("Checked by manager|ID"), FieldType::BigInt},
        name("CHECKED_BY_MANAGER_BY_NAME", tr("Checked by manager|Name")),
        flag("CHECKED_BY_PARTNER", tr("Checked by partner")),
        date("CHECKED_BY_PARTNER_ON", tr("Checked by partner|On")),
        Field{"CHECKED_BY_PARTNER_BY", tr("Checked by partner|ID"), FieldType::BigInt},
        name("CHECKED_BY_PARTNER_BY_NAME", tr("Checked by partner|Name")),
        Field{"ACTUAL_ACCESS_LEVEL", FieldType::Integer}, flag("CAN_SAVE", tr("Save")),
        flag("HAS_COMMENT", tr("Comments")), Field{"FOLDER_ID", FieldType::BigInt},
        Field{"DOCUMENT_NUMBER", tr("Document number")}, Field{"NAMESPACE_ID", FieldType::BigInt},
        flag("HAS_ATTACHMENTS", tr("Attachments")), Field{"EXPANDED", FieldType::Boolean},
        flag("ACT_IS_ACTIVE", tr("Is activated")),
        Field{"CheckedBySomeone", tr("Checked by someone"), FieldType::Boolean}.calculated([](const Row& row) {
            return Value(row["CHECKED"].toBool() || row["CHECKED_BY_MANAGER"].toBool() ||
                         row["CHECKED_BY_PARTNER"].toBool());
        }),
        // 2 checked by someone, else 1 completed, else 0.
        Field{"State", FieldType::Integer}.calculated([](const Row& row) {
            const bool checked =
                row["CHECKED"].toBool() || row["CHECKED_BY_MANAGER"].toBool() || row["CHECKED_BY_PARTNER"].toBool();
            return Value(checked ? 2 : row["COMPLETED"].toBool() ? 1 : 0);
        })};
    for (Field& field : more)
        fields.push_back(std::move(field));
    mtItems.define({.select = select.variant(0), .refresh = refresh}, std::move(fields));
    // The dates of the marks show as the user's short dates.
    const FieldType dates[] = {FieldType::DateTime};
    TDataSetHelper::SetShortDateFormats(mtItems, dates);
    // ITEM_ID has to be unique over sections and papers together, which the sign given in the
    // selects ensures.
    mtItems.setTree("ITEM_ID", "PARENT_ID");
    mtItems.setReadOnly(true);
}

bool TAuditDataGridTemplateDM::IsItemRow(const Row& row)
{
    // A null row counts as no paper, so callers may pass the current row unchecked.
    return row && row["IS_ITEM"].toBool();
}

// Gives the plain ID: a row with -7 and IS_ITEM unset gives 7, a paper's 7 stays 7. It reads the
// row at once, so the row must not be null.
qint64 TAuditDataGridTemplateDM::ElementID(const Row& row)
{
    const qint64 id = row["ITEM_ID"].toInt64();
    return IsItemRow(row) ? id : -id;
}

TAuditAccessLevel TAuditDataGridTemplateDM::RowAccess(const Row& row)
{
    // Where access is not checked, the stored level is not even read and everyone counts as a
    // controller.
    if (!EngagementAccessChecked())
        return aalController;
    return StoredAccessLevel(row["ACTUAL_ACCESS_LEVEL"].toInt());
}

// The level after the review marks are taken into account, where RowAccess gives the level alone.
// The person is passed for the completed mark only; a missing person, and those of the other
// marks, go as -1.
TAuditAccessLevel TAuditDataGridTemplateDM::RowPermissions(const Row& row)
{
    const auto mark = [&row](const char* column, const char* by = nullptr) {
        return TReviewMark{.Set = row[column].toBool(), .By = by && !row[by].isNull() ? row[by].toInt64() : -1};
    };
    const TReviewMarks marks{.Completed = mark("COMPLETED", "COMPLETED_BY"),
                             .Checked = mark("CHECKED"),
                             .CheckedByManager = mark("CHECKED_BY_MANAGER"),
                             .CheckedByPartner = mark("CHECKED_BY_PARTNER")};
    return EffectiveAccess(RowAccess(row), marks, CurrentEmployeeID());
}

void TAuditDataGridTemplateDM::SetMethod(IAuditDataMethod* method)
{
    if (method == FMethod)
        return;
    // Set before RefreshData, which unloads the rows and cached objects of the old method and then
    // reads for the new one. A null method leaves the module empty.
    FMethod = method;
    RefreshData();
}

Params TAuditDataGridTemplateDM::SelectParams() const
{
    // Derived modules add their own parameters to these. With no method the audit is -1.
    return {{"DEFAULT_EXPANDED", AppProperties().MethodProperties.ExpandedByDefault ? 1 : 0},
            {"AUDIT_ID", FMethod ? FMethod->AuditID() : -1}};
}

void TAuditDataGridTemplateDM::LoadData()
{
    const WaitCursor wait;
    if (!FDataItems)
        FDataItems = std::make_unique<std::map<qint64, std::unique_ptr<IAuditDataItem>>>();
    if (!FDataSteps)
        FDataSteps = std::make_unique<std::map<qint64, std::unique_ptr<TAuditDataStep>>>();
    // A derived module may still change the select here, so this has to come before open.
    BeforeOpen();
    mtItems.open(SelectParams());
}

// Closes the rows, drops the cached objects and ends the transaction, in that order. Pointers
// handed out by CachedItem and CachedStep are invalid afterwards. The maps stay null until the
// next LoadData, and both methods then return null.
void TAuditDataGridTemplateDM::UnloadData()
{
    mtItems.close();
    // The rows' objects go first: they may hold transactions of their own.
    FDataItems.reset();
    FDataSteps.reset();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TAuditDataGridTemplateDM::RefreshData()
{
    const WaitCursor wait;
    Record key;
    if (mtItems.isOpen()) {
        // The key is copied into a record, since the current row goes when the data are unloaded.
        // It is used after loading to return to the same section or paper.
        if (const Row current = mtItems.current())
            key = Record{{"ITEM_ID", current["ITEM_ID"]}, {"IS_ITEM", current["IS_ITEM"]}};
        UnloadData();
    }
    if (!FMethod)
        return;
    LoadData();
    if (!key.isEmpty())
        mtItems.locate(key);
}

void TAuditDataGridTemplateDM::RefreshRow()
{
    try {
        const Row current = mtItems.current();
        if (!current)
            return;
        // The cached paper is dropped so that its next use fetches it anew. A pointer from
        // CachedItem must therefore not be used after this call. Steps stay cached until
        // UnloadData.
        if (FDataItems && IsItemRow(current))
            FDataItems->erase(ElementID(current));
        mtItems.refreshRow();
    } catch (const std::exception&) {
        // The row stays as it was; the next reading shows it anew.
    }
}

IAuditDataItem* TAuditDataGridTemplateDM::CachedItem(qint64 itemID)
{
    if (!FMethod || !FDataItems)
        return nullptr;
    auto found = FDataItems->find(itemID);
    // GetItem runs before anything is stored, so if it throws, the map is unchanged and the next
    // call tries again. The map keeps the paper; callers get a plain pointer to it.
    if (found == FDataItems->end())
        found = FDataItems->emplace(itemID, FMethod->GetItem(itemID)).first;
    return found->second.get();
}

TAuditDataStep* TAuditDataGridTemplateDM::CachedStep(qint64 stepID)
{
    if (!FMethod || !FDataSteps)
        return nullptr;
    auto found = FDataSteps->find(stepID);
    if (found == FDataSteps->end()) {
        auto step = std::make_unique<TAuditDataStep>(*FMethod, nullptr, stepID);
        // Loaded before it goes into the map: a step whose Load throws is not kept, and a later
        // call starts afresh.
        step->Load();
        found = FDataSteps->emplace(stepID, std::move(step)).first;
    }
    return found->second.get();
}

// Opens what the clicked column stands for: the comment, the attachments, the general settings, or
// the paper itself for any other column. Sections do nothing here.
void TAuditDataGridTemplateDM::GridDblClick(DataGrid& grid)
{
    const Row row = grid.current();
    const GridColumn* column = grid.currentColumn();
    if (!column || !IsItemRow(row))
        return;
    // A paper that the user may not read opens nothing, whichever column was clicked.
    if (!CanViewAt(RowAccess(row)))
        return;
    IAuditDataItem* item = CachedItem(ElementID(row));
    if (!item)
        return;
    if (column->name() == "HAS_COMMENT") {
        // The editors of comments and attachments report whether to reread the row. The two
        // branches below get no such answer and reread it each time.
        if (item->EditComment())
            RefreshRow();
    } else if (column->name() == "HAS_ATTACHMENTS") {
        if (EditAttachments(*item))
            RefreshRow();
    } else if (column->name() == "DOCUMENT_NUMBER") {
        EditGeneralSettings(*item);
        // RefreshRow drops the cached paper, so `item` must not be used after it.
        RefreshRow();
    } else {
        item->DefaultOpenAction();
        RefreshRow();
    }
}

void TAuditDataGridTemplateDM::GridPopupMenu(DataGrid& grid, const QPoint& at)
{
    const Row row = grid.current();
    if (!row || !grid.currentColumn())
        return;
    if (IsItemRow(row)) {
        if (IAuditDataItem* item = CachedItem(ElementID(row)))
            ShowItemMenu(*item, at, &grid, [this](int tag) {
                // Commands whose tag does not change the row leave it, and the cached paper, as
                // they are.
                if (TMenuTag::ChangesItemRow(tag))
                    RefreshRow();
            });
    } else if (TAuditDataStep* step = CachedStep(ElementID(row))) {
        // A section's command rereads the whole set, not one row as a paper's does. The callback
        // holds this module and the grid by reference, so both must still exist when it is called.
        ShowStepMenu(*step, at, &grid, [this, &grid](int) {
            const DataGrid::Loading loading(grid);
            RefreshData();
        });
    }
}

TAuditDataGridItemsDM::TAuditDataGridItemsDM()
{
    Define(kGridItems, kGridItemRow);
}

void TAuditDataGridItemsDM::SetStepID(const Value& stepID)
{
    // The same step again rereads nothing. While no method is set, RefreshData reads nothing
    // either, so giving the step first and the method second costs one reading.
    if (stepID == FStepID)
        return;
    FStepID = stepID;
    RefreshData();
}

Params TAuditDataGridItemsDM::SelectParams() const
{
    // The common parameters come from the base, and the three that only this select uses are
    // added. A changed OnlyVisible or OnlyActive takes effect at the next opening.
    Params params = TAuditDataGridTemplateDM::SelectParams();
    params.set("STEP_ID", FStepID);
    params.set("ONLY_VISIBLE", OnlyVisible ? 1 : 0);
    params.set("ONLY_ACTIVE", OnlyActive ? 1 : 0);
    return params;
}

void TAuditDataGridItemsDM::BeforeOpen()
{
    // OnlyActivated gives way when the method has its activators disabled: then all rows are read,
    // as if it were off. The select is set at each opening, so switching the filter off takes
    // effect too. Only the select changes; the refresh statement in the copied source stays.
    const bool filtered = OnlyActivated && !(Method() && Method()->DisabledActivators());
    DataSource source = mtItems.source();
    source.select = kGridItems.with(filtered ? kOnlyActivated : kAllActivations);
    mtItems.setSource(source);
}

// The module is borrowed here and has to outlive the frame, whose grid handlers call it.
TAuditDataGridTemplateFrame::TAuditDataGridTemplateFrame(TAuditDataGridTemplateDM& dm) : FDM(&dm) {}

// Here the frame owns the module. FDM is taken from FOwnDM, so FOwnDM has to be declared before it
// in the class, as members are initialised in that order.
TAuditDataGridTemplateFrame::TAuditDataGridTemplateFrame(std::unique_ptr<TAuditDataGridTemplateDM> dm)
    : FOwnDM(std::move(dm)), FDM(FOwnDM.get())
{
}

TAuditDataGridTemplateFrame::~TAuditDataGridTemplateFrame() = default;

Layout TAuditDataGridTemplateFrame::BuildLayout()
{
    return Column{Item{&dgItems}.noCaption().stretch(1)}.flush();
}

// Each name here, and in an override, must be a key of the map in DoCreate, where at() throws for
// an unknown one.
std::vector<QString> TAuditDataGridTemplateFrame::ColumnOrder() const
{
    return {"ITEM_NAME",
            "ITEM_SHIF",
            "DOCUMENT_NUMBER",
            "ITEM_TYPE",
            "HAS_COMMENT",
            "HAS_ATTACHMENTS",
            "State",
            "ITEM_NO",
            "COMPLETED_ON",
            "COMPLETED_BY_NAME",
            "CHECKED_ON",
            "CHECKED_BY_NAME",
            "ITEM_DESC",
            "CHECKED_BY_MANAGER_ON",
            "CHECKED_BY_MANAGER_BY_NAME",
            "CHECKED_BY_PARTNER_ON",
            "CHECKED_BY_PARTNER_BY_NAME"};
}

// Relies on the virtual MarksRows and ColumnOrder, so it has to run once the object is fully
// built: called from this class's constructor, it would not reach the overrides.
void TAuditDataGridTemplateFrame::DoCreate()
{
    const bool itemsFrame = MarksRows();
    // Columns by field name, apart from their order, so that a derived frame can rearrange them
    // without defining them again. The choices of State use the numbers 0 to 2 that Define
    // calculates, so the two have to change together.
    const std::map<QString, GridColumn> known{
        {"ITEM_NAME", GridColumn{"ITEM_NAME"}.width(392)},
        {"ITEM_SHIF", GridColumn{"ITEM_SHIF"}.width(68)},
        {"DOCUMENT_NUMBER", GridColumn{"DOCUMENT_NUMBER"}.width(103).hidden()},
        {"ITEM_TYPE", GridColumn{"ITEM_TYPE"}.width(150).choices(ItemKindChoices())},
        {"HAS_COMMENT", GridColumn{"HAS_COMMENT"}
                            .title({})
                            .titleIcon(icon("comment"))
                            .titleHint(tr("Comments"))
                            .choices({{true, tr("With comment"), icon("comment")}, {false, tr("Without comment")}})
                            .iconOnly()},
        {"HAS_ATTACHMENTS",
         GridColumn{"HAS_ATTACHMENTS"}
             .width(50)
             .title({})
             .titleIcon(icon("attachment"))
             .titleHint(tr("Attachments"))
             .choices({{true, tr("With attachments"), icon("attachment")}, {false, tr("Without attachments")}})
             .iconOnly()},
        // The state of the review: completed, then checked by someone.
        {"State", GridColumn{"State"}
                      .width(35)
                      .title({})
                      .titleIcon(icon("complete"))
                      .titleHint(tr("State"))
                      .choices({{0, tr("Not completed")},
                                {1, tr("Completed"), icon("complete")},
                                {2, tr("Checked"), icon("approve")}})
                      .iconOnly()},
        {"ITEM_NO", GridColumn{"ITEM_NO"}.width(43).align(Qt::AlignRight)},
        {"COMPLETED_ON", GridColumn{"COMPLETED_ON"}.width(80)},
        {"COMPLETED_BY_NAME", GridColumn{"COMPLETED_BY_NAME"}.width(170)},
        {"CHECKED_ON", GridColumn{"CHECKED_ON"}.width(80)},
        {"CHECKED_BY_NAME", GridColumn{"CHECKED_BY_NAME"}.width(145)},
        {"ITEM_DESC", GridColumn{"ITEM_DESC"}.width(315).hidden()},
        {"CHECKED_BY_MANAGER_ON", GridColumn{"CHECKED_BY_MANAGER_ON"}.width(80)},
        {"CHECKED_BY_MANAGER_BY_NAME", GridColumn{"CHECKED_BY_MANAGER_BY_NAME"}.width(145)},
        {"CHECKED_BY_PARTNER_ON", GridColumn{"CHECKED_BY_PARTNER_ON"}.width(80)},
        {"CHECKED_BY_PARTNER_BY_NAME", GridColumn{"CHECKED_BY_PARTNER_BY_NAME"}.width(145)}};
    std::vector<GridColumn> columns;
    // Rows are sorted by ITEM_NO wherever that column stands in the order.
    for (const QString& name : ColumnOrder())
        columns.push_back(name == "ITEM_NO" ? GridColumn{known.at(name)}.sorted() : known.at(name));
    quenley::Grid grid{dgItems, FDM->mtItems};
    // Sections show in bold and rows that are not activated in grey. A frame with OnActivate set
    // handles activation itself, in place of the module's double click. The context menu is shown
    // by the module, so the handler hands the grid an empty list.
    grid.columns(std::move(columns))
        .filterRow()
        .navigator()
        .searchPanel()
        .style([](const GridCell& cell, CellStyle& style) {
            style.bold = !cell.row["IS_ITEM"].toBool();
            style.greyed = !cell.row["ACT_IS_ACTIVE"].toBool();
        })
        .onActivate([this] {
            if (OnActivate)
                OnActivate();
            else
                FDM->GridDblClick(dgItems);
        })
        .onContextMenu([this]() -> MenuItems {
            FDM->GridPopupMenu(dgItems, QCursor::pos());
            return {};
        })
        .expanded();
    if (itemsFrame)
        grid.rowSelect().multiSelect();
}

TAuditDataGridItemsFrame::TAuditDataGridItemsFrame(TAuditDataGridItemsDM& dm) : TAuditDataGridTemplateFrame(dm) {}

TAuditDataGridItemsFrame::TAuditDataGridItemsFrame(std::unique_ptr<TAuditDataGridItemsDM> dm)
    : TAuditDataGridTemplateFrame(std::move(dm))
{
}

std::vector<QString> TAuditDataGridItemsFrame::ColumnOrder() const
{
    return {"ITEM_NAME",
            "ITEM_SHIF",
            "DOCUMENT_NUMBER",
            "ITEM_TYPE",
            "HAS_COMMENT",
            "HAS_ATTACHMENTS",
            "State",
            "COMPLETED_ON",
            "COMPLETED_BY_NAME",
            "CHECKED_ON",
            "CHECKED_BY_NAME",
            "ITEM_DESC",
            "ITEM_NO",
            "CHECKED_BY_MANAGER_ON",
            "CHECKED_BY_MANAGER_BY_NAME",
            "CHECKED_BY_PARTNER_ON",
            "CHECKED_BY_PARTNER_BY_NAME"};
}

void TAuditDataGridItemsFrame::SetMultiSelect(bool on)
{
    dgItems.setOption(&GridOptions::multiSelect, on);
    dgItems.setOption(&GridOptions::selectionCheckBoxes, on);
    // Rows marked earlier would otherwise still come back from GetSelectedItems after the check
    // boxes are gone.
    if (!on)
        dgItems.selection().clear();
}

// Each pair holds whether the row is a paper and its plain ID, since section 7 and paper 7 may
// both be selected. Selected rows with the keys -7 and 12 give (false, 7) and (true, 12).
std::vector<std::pair<bool, qint64>> TAuditDataGridItemsFrame::GetSelectedItems()
{
    std::vector<std::pair<bool, qint64>> selected;
    for (const Row& row : dgItems.selectedRows())
        selected.emplace_back(TAuditDataGridTemplateDM::IsItemRow(row), TAuditDataGridTemplateDM::ElementID(row));
    return selected;
}

// Of (false, 7) and (true, 12) this returns 7, in the order of the selection; with no section
// selected the list is empty.
std::vector<qint64> TAuditDataGridItemsFrame::GetSelectedSections()
{
    std::vector<qint64> ids;
    for (const auto& [isItem, id] : GetSelectedItems())
        if (!isItem)
            ids.push_back(id);
    return ids;
}

// The counterpart for papers: the same selection gives 12 here.
std::vector<qint64> TAuditDataGridItemsFrame::GetSelectedStepItems()
{
    std::vector<qint64> ids;
    for (const auto& [isItem, id] : GetSelectedItems())
        if (isItem)
            ids.push_back(id);
    return ids;
}

} // namespace quenley
