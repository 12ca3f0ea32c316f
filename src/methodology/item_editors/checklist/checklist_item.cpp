/*
 * Moves a checklist between its tree of questions in memory and the database, XML documents and
 * workbooks, and copies it between items. TAuditStructChecklist owns the root line and the
 * conclusions; the lines are saved, written and read recursively from that root. Loading builds
 * the tree first, then attaches references through a map of lines by ID, then takes the snapshots
 * that later saves compare with. Saving writes rows before it deletes removed ones, and ends with
 * the conclusions. An XML import stores rows as it reads, whereas a workbook import changes the
 * tree in memory.
 */
#include "methodology/item_editors/checklist/checklist_item.h"

#include "methodology/item_editors/checklist/checklist_form.h"
#include "methodology/item_editors/exchange/lines_exchange.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/packages/import_context.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/xml/line_documents.h"
#include "platform/reflect/enums.h"
#include "platform/widgets/busy.h"
#include "ui/templates/base/form_utils.h"

#include <algorithm>

namespace quenley {
namespace {

const Sql kLoadLines{"select ITEM_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_INFO_CAPTION,"
                     " ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_ACTIVATION_ON,"
                     " ITEM_WEIGHT_ON_Y, ITEM_WEIGHT_ON_N, ITEM_DEFAULT_VALUE, ITEM_UID"
                     " from %tm%IT_CHECKLIST_ITEMS where STEPITEM_ID = :STEPITEM_ID %and_audit%"
                     " order by ITEM_NO, ITEM_ID",
                     BothModes()};
// References are found through the question that holds them, as their own STEPITEM_ID names the
// item referred to, not this checklist. The inner joins drop a reference whose item does not
// exist. In the second mode the joins also compare AUDIT_ID, since an ITEM_ID alone does not
// identify a row there.
const Sql kLoadRefs{
    "select R.ITEM_ID, R.STEPITEM_ID, S.ITEM_SHIF, S.ITEM_NAME, S.ITEM_TYPE, R.ITEM_READONLY,"
    " R.ITEM_ACTIVATION_ON"
    " from %tm%IT_CHECKLIST_ITEMS C"
    " join &refs R on R.ITEM_ID = C.ITEM_ID &and_r_audit"
    " join %tm%AUDIT_STEP_ITEMS S on S.ITEM_ID = R.STEPITEM_ID &and_s_audit"
    " where C.STEPITEM_ID = :STEPITEM_ID &and_c_audit"
    " order by R.ITEM_NO, R.STEPITEM_ID",
    BothModes({{"refs", "IT_CHECKLIST_REF_ITEMS"}, {"and_r_audit", ""}, {"and_s_audit", ""}, {"and_c_audit", ""}},
              {{"refs", "TM_IT_CHKLIST_REF_ITEMS"},
               {"and_c_audit", "and C.AUDIT_ID = :AUDIT_ID"},
               {"and_r_audit", "and R.AUDIT_ID = C.AUDIT_ID"},
               {"and_s_audit", "and S.AUDIT_ID = C.AUDIT_ID"}})};
// ITEM_ID is here the checklist's own ID, not that of a question.
const Sql kLoadConclusions{
    "select CONCLUSION_POINTS, CONCLUSION_DESC from &conclusions"
    " where ITEM_ID = :ITEM_ID %and_audit% order by CONCLUSION_POINTS",
    BothModes({{"conclusions", "IT_CHECKLIST_CONCLUSIONS"}}, {{"conclusions", "TM_IT_CHKLIST_CONCLUSIONS"}})};

// The matching clause makes a row with the same key be overwritten instead of added twice.
// AUDIT_ID is part of that key in the second mode, so two audits can hold the same ITEM_ID.
const Sql kSaveLine{"update or insert into %tm%IT_CHECKLIST_ITEMS (%audit_column% ITEM_ID, STEPITEM_ID, PARENT_ID,"
                    " ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_INFO_CAPTION, ITEM_ORDER_TYPE,"
                    " ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_ACTIVATION_ON, ITEM_WEIGHT_ON_Y,"
                    " ITEM_WEIGHT_ON_N, ITEM_DEFAULT_VALUE, ITEM_UID)"
                    " values (%audit_value% :ITEM_ID, :STEPITEM_ID, :PARENT_ID, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME,"
                    " :ITEM_DESCRIPTION, :ITEM_INFO_CAPTION, :ITEM_ORDER_TYPE, :ITEM_NUMBERING, :ITEM_BULLET,"
                    " :ITEM_REF_TYPE, :ITEM_ACTIVATION_ON, :ITEM_WEIGHT_ON_Y, :ITEM_WEIGHT_ON_N,"
                    " :ITEM_DEFAULT_VALUE, :ITEM_UID)"
                    " matching (ITEM_ID &audit_key)",
                    BothModes({{"audit_key", ""}}, {{"audit_key", ", AUDIT_ID"}})};
// A stored question's place is written as it stands in the tree; its other columns only where the editor changed
// them (C_ flags), so that a colleague's change of another column or question stays.
const Sql kUpdateLine{"update %tm%IT_CHECKLIST_ITEMS set PARENT_ID = :PARENT_ID, ITEM_NO = :ITEM_NO,"
                      " ITEM_SHIF = iif(:C_ITEM_SHIF = 1, :ITEM_SHIF, ITEM_SHIF),"
                      " ITEM_NAME = iif(:C_ITEM_NAME = 1, :ITEM_NAME, ITEM_NAME),"
                      " ITEM_DESCRIPTION = iif(:C_ITEM_DESCRIPTION = 1, :ITEM_DESCRIPTION, ITEM_DESCRIPTION),"
                      " ITEM_INFO_CAPTION = iif(:C_ITEM_INFO_CAPTION = 1, :ITEM_INFO_CAPTION, ITEM_INFO_CAPTION),"
                      " ITEM_ORDER_TYPE = iif(:C_ITEM_ORDER_TYPE = 1, :ITEM_ORDER_TYPE, ITEM_ORDER_TYPE),"
                      " ITEM_NUMBERING = iif(:C_ITEM_NUMBERING = 1, :ITEM_NUMBERING, ITEM_NUMBERING),"
                      " ITEM_BULLET = iif(:C_ITEM_BULLET = 1, :ITEM_BULLET, ITEM_BULLET),"
                      " ITEM_REF_TYPE = iif(:C_ITEM_REF_TYPE = 1, :ITEM_REF_TYPE, ITEM_REF_TYPE),"
                      " ITEM_ACTIVATION_ON = iif(:C_ITEM_ACTIVATION_ON = 1, :ITEM_ACTIVATION_ON, ITEM_ACTIVATION_ON),"
                      " ITEM_WEIGHT_ON_Y = iif(:C_ITEM_WEIGHT_ON_Y = 1, :ITEM_WEIGHT_ON_Y, ITEM_WEIGHT_ON_Y),"
                      " ITEM_WEIGHT_ON_N = iif(:C_ITEM_WEIGHT_ON_N = 1, :ITEM_WEIGHT_ON_N, ITEM_WEIGHT_ON_N),"
                      " ITEM_DEFAULT_VALUE = iif(:C_ITEM_DEFAULT_VALUE = 1, :ITEM_DEFAULT_VALUE, ITEM_DEFAULT_VALUE),"
                      " ITEM_UID = iif(:C_ITEM_UID = 1, :ITEM_UID, ITEM_UID)"
                      " where ITEM_ID = :ITEM_ID %and_audit%",
                      BothModes()};
const Sql kDeleteLine{"delete from %tm%IT_CHECKLIST_ITEMS where ITEM_ID = :ITEM_ID %and_audit%", BothModes()};
// The key is the question together with the item referred to, so a question stores one reference
// to a given item; saving it again changes its place, read-only mark and activation.
const Sql kSaveRef{"update or insert into &refs (%audit_column% ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_READONLY,"
                   " ITEM_ACTIVATION_ON) values (%audit_value% :ITEM_ID, :STEPITEM_ID, :ITEM_NO, :ITEM_READONLY,"
                   " :ITEM_ACTIVATION_ON) matching (ITEM_ID, STEPITEM_ID &audit_key)",
                   BothModes({{"refs", "IT_CHECKLIST_REF_ITEMS"}, {"audit_key", ""}},
                             {{"refs", "TM_IT_CHKLIST_REF_ITEMS"}, {"audit_key", ", AUDIT_ID"}})};
const Sql kDeleteRef{"delete from &refs where ITEM_ID = :ITEM_ID and STEPITEM_ID = :STEPITEM_ID %and_audit%",
                     BothModes({{"refs", "IT_CHECKLIST_REF_ITEMS"}}, {{"refs", "TM_IT_CHKLIST_REF_ITEMS"}})};
const Sql kSaveDetails{"update or insert into %tm%IT_CHECKLIST_DETAILS (%audit_column% ITEM_ID, CHECKLIST_ITEM)"
                       " values (%audit_value% :ITEM_ID, :CHECKLIST_ITEM) matching (ITEM_ID &audit_key)",
                       BothModes({{"audit_key", ""}}, {{"audit_key", ", AUDIT_ID"}})};
const Sql kSaveConclusion{"update or insert into &conclusions (%audit_column% ITEM_ID, CONCLUSION_POINTS,"
                          " CONCLUSION_DESC) values (%audit_value% :ITEM_ID, :POINTS, :TEXT)"
                          " matching (ITEM_ID, CONCLUSION_POINTS &audit_key)",
                          BothModes({{"conclusions", "IT_CHECKLIST_CONCLUSIONS"}, {"audit_key", ""}},
                                    {{"conclusions", "TM_IT_CHKLIST_CONCLUSIONS"}, {"audit_key", ", AUDIT_ID"}})};
// With C_TEXT = 0 the text is set to itself: the row is still looked up, so that its absence is
// noticed even when nothing changed.
const Sql kUpdateConclusion{
    "update &conclusions set CONCLUSION_DESC = iif(:C_TEXT = 1, :TEXT, CONCLUSION_DESC)"
    " where ITEM_ID = :ITEM_ID and CONCLUSION_POINTS = :POINTS"
    " %and_audit%",
    BothModes({{"conclusions", "IT_CHECKLIST_CONCLUSIONS"}}, {{"conclusions", "TM_IT_CHKLIST_CONCLUSIONS"}})};
const Sql kDeleteConclusion{
    "delete from &conclusions where ITEM_ID = :ITEM_ID and CONCLUSION_POINTS = :POINTS"
    " %and_audit%",
    BothModes({{"conclusions", "IT_CHECKLIST_CONCLUSIONS"}}, {{"conclusions", "TM_IT_CHKLIST_CONCLUSIONS"}})};

/// What a question's reference stores beyond the paper it names and its place.
void ReferenceColumns(const TAuditRefStepItem& reference, Params& params)
{
    // Stored by name, so the order of the enum's constants is free to change, but a renamed
    // constant would make old rows fall back to the default in EnumOr.
    params.set("ITEM_ACTIVATION_ON", reflect::enumName(reference.ActiveOn));
}

/// A stored name that this version does not know, or an empty one, gives the column's default.
template <class E>
E EnumOr(const Value& value, E fallback)
{
    return reflect::enumFromName<E>(value.toString()).value_or(fallback);
}

/// The database keeps the default answer as -1, 0 or 1; anything else gives "not applicable".
TItemTriState TriStateOf(const Value& value)
{
    // Null counts as -1. The shift by one turns -1, 0 and 1 into 0, 1 and 2, and OwnRow subtracts
    // it again. The range is checked before the cast, so a stored 5 gives itsNone.
    const int stored = value.isNull() ? -1 : value.toInt();
    return stored >= -1 && stored <= 1 ? TItemTriState(stored + 1) : itsNone;
}

/// The checklist's own columns: the default answer, the parent's answer that switches a question on, and the weights.
const TLineSheetLayout& ChecklistSheet()
{
    // Built at the first call and shared afterwards. OwnColumns, the list from WriteOwn and the
    // indexes in ReadOwn go by position, so a new column needs the same place in all three.
    static const TLineSheetLayout layout{
        .SheetName = "Checklist",
        .OwnColumns = {{"DefaultValue"},
                       {"ParentValue", "Parent value\r\n0 - Any\r\n1 - When Yes\r\n2 - When No"},
                       {"OnYes", "Weight on Yes\r\nNumber (Integer)"},
                       {"OnNo", "Weight on No\r\nNumber (Integer)"}},
        .WriteOwn =
            [](const TAuditStructLine& base) {
                // Valid as long as this layout is used with checklist lines, as SaveToXLS and
                // LoadFromXLS do; the cast itself checks nothing.
                const auto& line = static_cast<const TAuditStructChecklistItem&>(base);
                return QVariantList{int(line.ItemDefaultValue), int(line.ItemActivationOn), line.ItemWeightOnY,
                                    line.ItemWeightOnN};
            },
        .ReadOwn =
            [](TAuditStructLine& base, const QVariantList& cells) {
                auto& line = static_cast<TAuditStructChecklistItem&>(base);
                // QList::value gives an empty variant for a missing cell, so a short row is read
                // without an index error.
                line.ItemDefaultValue = SheetEnum(cells.value(0), itsNone, 3);
                line.ItemActivationOn = SheetEnum(cells.value(1), ciaBoth, 3);
                line.ItemWeightOnY = SheetInteger(cells.value(2), 0);
                line.ItemWeightOnN = SheetInteger(cells.value(3), 0);
            }};
    return layout;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------------

TAuditStructChecklistItem::TAuditStructChecklistItem(TAuditStructChecklist& step, TAuditStructChecklistItem* parent,
                                                     qint64 id)
    : TAuditStructLineOf(step, parent, id)
{
}

TAuditStructChecklist& TAuditStructChecklistItem::Step() const
{
    return static_cast<TAuditStructChecklist&>(StepItem());
}

std::unique_ptr<TAuditStructLine> TAuditStructChecklistItem::NewChild(qint64 id)
{
    return std::make_unique<TAuditStructChecklistItem>(Step(), this, id);
}

// Called after LoadDetails, LoadFromXLS and ReadDetails have filled the root, because a row or
// file can carry weights or a default answer for it. Name, code and references of the root stay
// untouched.
void TAuditStructChecklistItem::ResetRootDefaults()
{
    // The root stands for the checklist itself: a caption that takes no answer.
    ItemInfoCaption = true;
    ItemActivationOn = ciaBoth;
    ItemWeightOnY = ItemWeightOnN = 0;
    ItemDefaultValue = itsNone;
}

Params TAuditStructChecklistItem::OwnRow() const
{
    Params row = CommonRow();
    // Activation is kept by name and the default answer as its number less one: 0, 1 and 2 become
    // -1, 0 and 1, which TriStateOf reverses.
    row.set("ITEM_ACTIVATION_ON", reflect::enumName(ItemActivationOn))
        .set("ITEM_WEIGHT_ON_Y", ItemWeightOnY)
        .set("ITEM_WEIGHT_ON_N", ItemWeightOnN)
        .set("ITEM_DEFAULT_VALUE", int(ItemDefaultValue) - 1);
    return row;
}

void TAuditStructChecklistItem::SaveRow()
{
    // The ID must be known before the row is built, and the row must exist before the references
    // that point to it are written.
    TakeNewID("GEN_IT_CHECKLIST_ITEMS_ID");
    WriteOwnRow(kSaveLine, kUpdateLine, OwnRow());
    SaveReferences(kDeleteRef, kSaveRef, ReferenceColumns);
}

void TAuditStructChecklistItem::SaveToXMLNode(const TXMLBRMPChecklistItemType& node) const
{
    WriteCommonXML(node);
    node.ItemActivationOn = ItemActivationOn;
    node.ItemWeightOnY = ItemWeightOnY;
    node.ItemWeightOnN = ItemWeightOnN;
    node.ItemDefaultValue = ItemDefaultValue;
    const auto references = node.RefItems();
    for (int index = 0; index < RefElements.Count(); ++index) {
        const TXMLBRMPChecklistRefItemType reference = references.Add();
        RefElements.SaveReference(index, reference);
        reference.ActiveOn = RefElements[index].ActiveOn;
    }
    // The rule belongs to a stored line, so a line without a row is written without it.
    if (Persist())
        Activator().SaveToXMLNode(node.Activator());
    const auto children = node.Items();
    for (int index = 0; index < Count(); ++index)
        (*this)[index].SaveToXMLNode(children.Add());
}

// Stores as it reads: the line's row is written before its rule and its children, so a child finds
// its parent's ID already assigned. The order of the steps must stay so.
void TAuditStructChecklistItem::LoadFromXMLNode(const TXMLBRMPChecklistItemType& node, TImportContext& import)
{
    ReadCommonXML(node, import);
    ItemActivationOn = node.ItemActivationOn();
    ItemWeightOnY = node.ItemWeightOnY();
    ItemWeightOnN = node.ItemWeightOnN();
    ItemDefaultValue = node.ItemDefaultValue();
    for (const TXMLBRMPChecklistRefItemType& reference : node.RefItems().All()) {
        // A negative index means that the reference was not taken, and there is nothing to set the
        // activation on.
        if (const int index = RefElements.LoadReference(reference, import); index >= 0)
            RefElements.SetActiveOn(index, reference.ActiveOn());
    }
    // The rule needs the line's row.
    SaveRow();
    Activator().LoadFromXMLNode(node.Activator(), import);
    for (const TXMLBRMPChecklistItemType& child : node.Items().All())
        Add().LoadFromXMLNode(child, import);
    DoChange();
}

// ---------------------------------------------------------------------------------------------------------------------

void TAuditStructChecklistConclusions::Set(int points, const QString& text)
{
    FEntries[points] = text;
    // Removed and set again before the save: it stays.
    FDeleted.erase(points);
}

void TAuditStructChecklistConclusions::Remove(int points)
{
    // Marks only a score that was present. One that was added and removed before a save is marked
    // too; its delete then matches no row.
    if (FEntries.erase(points) > 0)
        FDeleted.insert(points);
}

void TAuditStructChecklistConclusions::Clear()
{
    // The scores are noted before the map is emptied; those set again afterwards, as in
    // ReadDetails, leave FDeleted through Set.
    for (const auto& [points, text] : FEntries)
        FDeleted.insert(points);
    FEntries.clear();
}

// ---------------------------------------------------------------------------------------------------------------------

TAuditStructChecklist::TAuditStructChecklist(const TStepItemPlace& place) : TBasicStepItem(place, sitChecklist)
{
    // Checklist() dereferences the root without a check, so one has to exist before any details
    // are loaded.
    NewRoot();
}

TAuditStructChecklist::~TAuditStructChecklist() = default;

void TAuditStructChecklist::NewRoot()
{
    // No parent makes it the root, and without an ID it is a new line. Assigning it destroys the
    // former tree, so references to its lines end here.
    FChecklist = std::make_unique<TAuditStructChecklistItem>(*this, nullptr);
    FChecklist->ResetRootDefaults();
    FChecklist->Name = Name();
    FChecklist->Shif = Shif();
}

void TAuditStructChecklist::SetConclusion(const TAuditStructChecklistConclusions& source)
{
    if (&source == &FConclusion)
        return;
    for (const auto& [points, text] : FConclusion.FEntries) {
        if (!source.FEntries.contains(points))
            FConclusion.Remove(points);
    }
    // Going through Set takes a score that returns off the list of deletions.
    for (const auto& [points, text] : source.FEntries)
        FConclusion.Set(points, text);
    DoChange();
}

bool TAuditStructChecklist::Edit()
{
    return EditItemInForm<TAuditStructChecklistForm>(*this);
}

void TAuditStructChecklist::SaveToXLS(const QString& fileName) const
{
    SaveLinesToXLS(fileName, *FChecklist, ChecklistSheet());
}

void TAuditStructChecklist::LoadFromXLS(const QString& fileName)
{
    LoadLinesFromXLS(fileName, *FChecklist, ChecklistSheet());
    FChecklist->ResetRootDefaults();
    DoChange();
}

void TAuditStructChecklist::LoadDetails()
{
    const WaitCursor wait;
    TMethodStore& store = Store();
    std::map<qint64, TAuditStructChecklistItem*> lines;
    // The rows are collected before the old tree is dropped, so a query that fails leaves that
    // tree in place.
    std::vector<Record> rows;
    for (const Query& row : store.Select(kLoadLines, {{"STEPITEM_ID", ID()}}))
        rows.push_back(row.record());
    FChecklist.reset();
    // LoadTree also fills lines, the map by ID with which the references below find their
    // question.
    FChecklist = TAuditStructChecklistItem::LoadTree(
        *this, std::move(rows), lines, [](TAuditStructChecklistItem& line, const Record& r) {
            line.ReadCommonRow(r, irtElements);
            line.ItemActivationOn = EnumOr(r["ITEM_ACTIVATION_ON"], ciaBoth);
            line.ItemWeightOnY = r["ITEM_WEIGHT_ON_Y"].toInt();
            line.ItemWeightOnN = r["ITEM_WEIGHT_ON_N"].toInt();
            line.ItemDefaultValue = TriStateOf(r["ITEM_DEFAULT_VALUE"]);
        });
    FChecklist->ResetRootDefaults();
    FChecklist->Shif = Shif();
    FChecklist->Name = Name();

    for (const Query& row : store.Select(kLoadRefs, {{"STEPITEM_ID", ID()}})) {
        const auto line = lines.find(row["ITEM_ID"].toInt64());
        if (line == lines.end())
            continue;
        TAuditRefStepItem reference = StoredReference(row.record());
        reference.ActiveOn = EnumOr(row["ITEM_ACTIVATION_ON"], ciaBoth);
        line->second->RefElements.Add(std::move(reference));
    }
    // Runs after the loop above, so that the snapshot holds the full set of references; lines
    // without any get one too.
    for (const auto& [id, line] : lines)
        line->RememberStoredReferences(ReferenceColumns);

    FConclusion = {};
    for (const Query& row : store.Select(kLoadConclusions, {{"ITEM_ID", ID()}})) {
        // Filled directly, not through Set, as both maps start equal: the same text in both tells
        // a later save that it is unchanged.
        FConclusion.FEntries[row["CONCLUSION_POINTS"].toInt()] = row["CONCLUSION_DESC"].toString();
        FConclusion.FStored[row["CONCLUSION_POINTS"].toInt()] = row["CONCLUSION_DESC"].toString();
    }
}

void TAuditStructChecklist::UnloadDetails()
{
    // An empty root takes the place of the tree, as Checklist() needs one in this state too.
    NewRoot();
    FConclusion = {};
}

void TAuditStructChecklist::SaveDetails()
{
    TMethodStore& store = Store();
    // The root carries the item's code and name.
    FChecklist->Shif = Shif();
    FChecklist->Name = Name();
    FChecklist->SaveTree();
    // Only after every row is written, so that a line moved out of a removed one has its new parent by then.
    std::vector<qint64> deleted;
    FChecklist->TakeDeleted(deleted);
    for (const qint64 id : deleted)
        store.Execute(kDeleteLine, {{"ITEM_ID", id}});
    store.Execute(kSaveDetails, {{"ITEM_ID", ID()}, {"CHECKLIST_ITEM", FChecklist->ID()}});
    SaveConclusions();
}

void TAuditStructChecklist::SaveConclusions()
{
    TMethodStore& store = Store();
    // A stored value that a colleague deleted meanwhile is refused, as the checklist's lines are; a new one is added.
    for (const auto& [points, text] : FConclusion.FEntries) {
        Params row{{"ITEM_ID", ID()}, {"POINTS", points}, {"TEXT", text}};
        // A score in FStored is updated, one that is not is added. For example, with 10 stored as
        // "Good" and now "Fair", C_TEXT is 1; with the text unchanged it is 0 and the row keeps
        // what it holds.
        if (const auto stored = FConclusion.FStored.find(points); stored != FConclusion.FStored.end())
            store.ExecuteOnRow(kUpdateConclusion, row.set("C_TEXT", stored->second != text ? 1 : 0));
        else
            store.Execute(kSaveConclusion, row);
    }
    for (const int points : FConclusion.FDeleted)
        store.Execute(kDeleteConclusion, {{"ITEM_ID", ID()}, {"POINTS", points}});
    // The state is copied before it is changed, because the work may still be undone: on rollback
    // the deletions are pending again and FStored is what it was before the save. Deletions are
    // merged in, so ones made since are kept.
    store.Work().onRollback(this, [this, deleted = FConclusion.FDeleted, stored = FConclusion.FStored] {
        FConclusion.FDeleted.insert(deleted.begin(), deleted.end());
        FConclusion.FStored = stored;
    });
    FConclusion.FDeleted.clear();
    FConclusion.FStored = FConclusion.FEntries;
}

void TAuditStructChecklist::CopyDetails(TBasicStepItem& source, bool clone)
{
    auto& checklist = static_cast<TAuditStructChecklist&>(source);
    FChecklist->CopyFrom(*checklist.FChecklist, clone);
    if (clone) {
        // A clone stands for the same rows: it takes the root's ID, its stored state and FStored,
        // so that its save updates those rows. A plain copy leaves its own FStored alone, and
        // scores not in it are added as new.
        FChecklist->SetLoadedID(checklist.FChecklist->ID());
        if (checklist.FChecklist->Persist())
            FChecklist->SetPersist();
        FConclusion.FEntries = checklist.FConclusion.FEntries;
        FConclusion.FStored = checklist.FConclusion.FStored;
    } else {
        SetConclusion(checklist.FConclusion);
    }
}

void TAuditStructChecklist::WriteDetails(const xml::Document& document)
{
    const TXMLBRMPChecklistDocumentType node = GetChecklistDocument(document);
    FChecklist->SaveToXMLNode(node.Item());
    const auto conclusions = node.Conclusions();
    for (const auto& [points, text] : FConclusion.FEntries) {
        const TXMLBRMPChecklistConclusionType conclusion = conclusions.Add();
        conclusion.Points = points;
        conclusion.Text = text;
    }
}

void TAuditStructChecklist::ReadDetails(const xml::Document& document, TImportContext& import)
{
    const TXMLBRMPChecklistDocumentType node = GetChecklistDocument(document);
    FChecklist->LoadFromXMLNode(node.Item(), import);
    FChecklist->ResetRootDefaults();
    // Clear marks the present scores for deletion, and Set unmarks those the document brings. With
    // 0 and 10 present and 10 and 20 read, 0 is marked by this and 10 is not.
    FConclusion.Clear();
    for (const TXMLBRMPChecklistConclusionType& conclusion : node.Conclusions().All())
        FConclusion.Set(conclusion.Points(), conclusion.Text());
    DoChange();
}

std::vector<qint64> TAuditStructChecklist::ReferencedItemIDs() const
{
    std::vector<qint64> ids;
    FChecklist->CollectReferencedIDs(ids);
    return ids;
}

} // namespace quenley
