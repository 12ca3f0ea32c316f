#include "methodology/item_editors/checklist/checklist_item.h"

#include "methodology/item_editors/checklist/checklist_form.h"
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
                     " from %as%IT_CHECKLIST_ITEMS where STEPITEM_ID = :STEPITEM_ID %and_audit%"
                     " order by ITEM_NO, ITEM_ID",
                     BothModes()};
const Sql kLoadRefs{
    "select R.ITEM_ID, R.STEPITEM_ID, S.ITEM_SHIF, S.ITEM_NAME, S.ITEM_TYPE, R.ITEM_READONLY,"
    " R.ITEM_ACTIVATION_ON"
    " from %as%IT_CHECKLIST_ITEMS C"
    " join &refs R on R.ITEM_ID = C.ITEM_ID &and_r_audit"
    " join %as%AUDIT_STEP_ITEMS S on S.ITEM_ID = R.STEPITEM_ID &and_s_audit"
    " where C.STEPITEM_ID = :STEPITEM_ID &and_c_audit"
    " order by R.ITEM_NO, R.STEPITEM_ID",
    BothModes({{"refs", "IT_CHECKLIST_REF_ITEMS"}, {"and_r_audit", ""}, {"and_s_audit", ""}, {"and_c_audit", ""}},
              {{"refs", "AS_IT_CHKLIST_REF_ITEMS"},
               {"and_c_audit", "and C.AUDIT_ID = :AUDIT_ID"},
               {"and_r_audit", "and R.AUDIT_ID = C.AUDIT_ID"},
               {"and_s_audit", "and S.AUDIT_ID = C.AUDIT_ID"}})};
const Sql kLoadConclusions{
    "select CONCLUSION_POINTS, CONCLUSION_DESC from &conclusions"
    " where ITEM_ID = :ITEM_ID %and_audit% order by CONCLUSION_POINTS",
    BothModes({{"conclusions", "IT_CHECKLIST_CONCLUSIONS"}}, {{"conclusions", "AS_IT_CHKLIST_CONCLUSIONS"}})};

const Sql kSaveLine{"update or insert into %as%IT_CHECKLIST_ITEMS (%audit_column% ITEM_ID, STEPITEM_ID, PARENT_ID,"
                    " ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_INFO_CAPTION, ITEM_ORDER_TYPE,"
                    " ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_ACTIVATION_ON, ITEM_WEIGHT_ON_Y,"
                    " ITEM_WEIGHT_ON_N, ITEM_DEFAULT_VALUE, ITEM_UID)"
                    " values (%audit_value% :ITEM_ID, :STEPITEM_ID, :PARENT_ID, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME,"
                    " :ITEM_DESCRIPTION, :ITEM_INFO_CAPTION, :ITEM_ORDER_TYPE, :ITEM_NUMBERING, :ITEM_BULLET,"
                    " :ITEM_REF_TYPE, :ITEM_ACTIVATION_ON, :ITEM_WEIGHT_ON_Y, :ITEM_WEIGHT_ON_N,"
                    " :ITEM_DEFAULT_VALUE, :ITEM_UID)"
                    " matching (ITEM_ID &audit_key)",
                    BothModes({{"audit_key", ""}}, {{"audit_key", ", AUDIT_ID"}})};
const Sql kDeleteLine{"delete from %as%IT_CHECKLIST_ITEMS where ITEM_ID = :ITEM_ID %and_audit%", BothModes()};
const Sql kSaveRef{"update or insert into &refs (%audit_column% ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_READONLY,"
                   " ITEM_ACTIVATION_ON) values (%audit_value% :ITEM_ID, :STEPITEM_ID, :ITEM_NO, :ITEM_READONLY,"
                   " :ITEM_ACTIVATION_ON) matching (ITEM_ID, STEPITEM_ID &audit_key)",
                   BothModes({{"refs", "IT_CHECKLIST_REF_ITEMS"}, {"audit_key", ""}},
                             {{"refs", "AS_IT_CHKLIST_REF_ITEMS"}, {"audit_key", ", AUDIT_ID"}})};
const Sql kDeleteRef{"delete from &refs where ITEM_ID = :ITEM_ID and STEPITEM_ID = :STEPITEM_ID %and_audit%",
                     BothModes({{"refs", "IT_CHECKLIST_REF_ITEMS"}}, {{"refs", "AS_IT_CHKLIST_REF_ITEMS"}})};
const Sql kSaveDetails{"update or insert into %as%IT_CHECKLIST_DETAILS (%audit_column% ITEM_ID, CHECKLIST_ITEM)"
                       " values (%audit_value% :ITEM_ID, :CHECKLIST_ITEM) matching (ITEM_ID &audit_key)",
                       BothModes({{"audit_key", ""}}, {{"audit_key", ", AUDIT_ID"}})};
const Sql kSaveConclusion{"update or insert into &conclusions (%audit_column% ITEM_ID, CONCLUSION_POINTS,"
                          " CONCLUSION_DESC) values (%audit_value% :ITEM_ID, :POINTS, :TEXT)"
                          " matching (ITEM_ID, CONCLUSION_POINTS &audit_key)",
                          BothModes({{"conclusions", "IT_CHECKLIST_CONCLUSIONS"}, {"audit_key", ""}},
                                    {{"conclusions", "AS_IT_CHKLIST_CONCLUSIONS"}, {"audit_key", ", AUDIT_ID"}})};
const Sql kDeleteConclusion{
    "delete from &conclusions where ITEM_ID = :ITEM_ID and CONCLUSION_POINTS = :POINTS"
    " %and_audit%",
    BothModes({{"conclusions", "IT_CHECKLIST_CONCLUSIONS"}}, {{"conclusions", "AS_IT_CHKLIST_CONCLUSIONS"}})};

/// A stored name that this version does not know, or an empty one, gives the column's default.
template <class E>
E EnumOr(const Value& value, E fallback)
{
    return reflect::enumFromName<E>(value.toString()).value_or(fallback);
}

/// The database keeps the default answer as -1, 0 or 1; anything else gives "not applicable".
TItemTriState TriStateOf(const Value& value)
{
    const int stored = value.isNull() ? -1 : value.toInt();
    return stored >= -1 && stored <= 1 ? TItemTriState(stored + 1) : itsNone;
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

void TAuditStructChecklistItem::ResetRootDefaults()
{
    ItemInfoCaption = false;
    ItemActivationOn = ciaBoth;
    ItemWeightOnY = ItemWeightOnN = 0;
    ItemDefaultValue = itsNone;
}

void TAuditStructChecklistItem::SaveRow()
{
    TMethodStore& store = Store();
    TakeNewID("GEN_IT_CHECKLIST_ITEMS_ID");
    store.Execute(kSaveLine, {{"ITEM_ID", ID()},
                              {"STEPITEM_ID", StepItem().ID()},
                              {"PARENT_ID", IsRoot() ? Value() : Value(Parent()->ID())},
                              {"ITEM_NO", Index()},
                              {"ITEM_SHIF", Shif},
                              {"ITEM_NAME", Name},
                              {"ITEM_DESCRIPTION", Description},
                              {"ITEM_INFO_CAPTION", ItemInfoCaption},
                              {"ITEM_ORDER_TYPE", reflect::enumName(ItemOrderType)},
                              {"ITEM_NUMBERING", reflect::enumName(ItemNumbering)},
                              {"ITEM_BULLET", QString(ItemBullet)},
                              {"ITEM_REF_TYPE", reflect::enumName(ItemRefType)},
                              {"ITEM_ACTIVATION_ON", reflect::enumName(ItemActivationOn)},
                              {"ITEM_WEIGHT_ON_Y", ItemWeightOnY},
                              {"ITEM_WEIGHT_ON_N", ItemWeightOnN},
                              {"ITEM_DEFAULT_VALUE", int(ItemDefaultValue) - 1},
                              {"ITEM_UID", Value::idOrNull(UID)}});
    SetPersist();
    for (const qint64 referenced : RefElements.DeletedRefItems())
        store.Execute(kDeleteRef, {{"ITEM_ID", ID()}, {"STEPITEM_ID", referenced}});
    RefElements.ForgetDeleted();
    for (int index = 0; index < RefElements.Count(); ++index) {
        const TAuditRefStepItem& reference = RefElements[index];
        store.Execute(kSaveRef, {{"ITEM_ID", ID()},
                                 {"STEPITEM_ID", reference.ID},
                                 {"ITEM_NO", index},
                                 {"ITEM_READONLY", reference.ReadOnly},
                                 {"ITEM_ACTIVATION_ON", reflect::enumName(reference.ActiveOn)}});
    }
}

void TAuditStructChecklistItem::SaveTree()
{
    SaveRow();
    for (int index = 0; index < Count(); ++index)
        (*this)[index].SaveTree();
}

void TAuditStructChecklistItem::SaveToXMLNode(const TXMLBRMPChecklistItemType& node) const
{
    node.ID = ID();
    node.No = Index();
    node.Code = Shif;
    node.Name = Name;
    node.Description = Description;
    node.ItemInfoCaption = ItemInfoCaption;
    node.ItemOrderType = ItemOrderType;
    node.ItemNumbering = ItemNumbering;
    node.ItemBullet = QString(ItemBullet);
    node.ItemRefType = ItemRefType;
    node.ItemActivationOn = ItemActivationOn;
    node.ItemWeightOnY = ItemWeightOnY;
    node.ItemWeightOnN = ItemWeightOnN;
    node.ItemDefaultValue = ItemDefaultValue;
    node.ItemUID = UID;
    const auto references = node.RefItems();
    for (int index = 0; index < RefElements.Count(); ++index) {
        const TXMLBRMPChecklistRefItemType reference = references.Add();
        RefElements.SaveReference(index, reference);
        reference.ActiveOn = RefElements[index].ActiveOn;
    }
    if (Persist())
        Activator().SaveToXMLNode(node.Activator());
    const auto children = node.Items();
    for (int index = 0; index < Count(); ++index)
        (*this)[index].SaveToXMLNode(children.Add());
}

void TAuditStructChecklistItem::LoadFromXMLNode(const TXMLBRMPChecklistItemType& node, TImportContext& import)
{
    if (import.KeepsIDs)
        SetLoadedID(node.ID());
    Shif = node.Code();
    Name = node.Name();
    Description = node.Description();
    ItemInfoCaption = node.ItemInfoCaption();
    ItemOrderType = node.ItemOrderType();
    ItemNumbering = node.ItemNumbering();
    const QString bullet = node.ItemBullet();
    ItemBullet = bullet.isEmpty() ? QChar(' ') : bullet.front();
    ItemRefType = node.ItemRefType();
    ItemActivationOn = node.ItemActivationOn();
    ItemWeightOnY = node.ItemWeightOnY();
    ItemWeightOnN = node.ItemWeightOnN();
    ItemDefaultValue = node.ItemDefaultValue();
    UID = node.ItemUID();
    RefElements.Clear();
    for (const TXMLBRMPChecklistRefItemType& reference : node.RefItems().All()) {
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
    if (FEntries.erase(points) > 0)
        FDeleted.insert(points);
}

void TAuditStructChecklistConclusions::Clear()
{
    for (const auto& [points, text] : FEntries)
        FDeleted.insert(points);
    FEntries.clear();
}

// ---------------------------------------------------------------------------------------------------------------------

TAuditStructChecklist::TAuditStructChecklist(const TStepItemPlace& place) : TBasicStepItem(place, sitChecklist)
{
    NewRoot();
}

TAuditStructChecklist::~TAuditStructChecklist() = default;

void TAuditStructChecklist::NewRoot()
{
    FChecklist = std::make_unique<TAuditStructChecklistItem>(*this, nullptr);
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
    for (const auto& [points, text] : source.FEntries)
        FConclusion.Set(points, text);
    DoChange();
}

bool TAuditStructChecklist::Edit()
{
    Load();
    TInstance<TAuditStructChecklistForm> form(*this);
    const bool saved = form.ShowModal() == mrOk;
    if (saved)
        Save();
    Unload();
    return saved;
}

void TAuditStructChecklist::LoadDetails()
{
    const WaitCursor wait;
    TMethodStore& store = Store();
    std::map<qint64, TAuditStructChecklistItem*> lines;
    std::vector<Record> rows;
    for (const Query& row : store.Select(kLoadLines, {{"STEPITEM_ID", ID()}}))
        rows.push_back(row.record());
    FChecklist.reset();
    // Parents before children, whatever the order of the rows; a line whose parent is missing is skipped.
    for (bool progress = true; progress;) {
        progress = false;
        for (auto row = rows.begin(); row != rows.end();) {
            const Value parentID = (*row)["PARENT_ID"];
            TAuditStructChecklistItem* line = nullptr;
            if (parentID.isNull() && !FChecklist) {
                FChecklist = std::make_unique<TAuditStructChecklistItem>(*this, nullptr, (*row)["ITEM_ID"].toInt64());
                FChecklist->SetPersist();
                line = FChecklist.get();
            } else if (const auto parent = lines.find(parentID.toInt64());
                       !parentID.isNull() && parent != lines.end()) {
                line = &parent->second->AddLoaded((*row)["ITEM_ID"].toInt64());
            } else {
                ++row;
                continue;
            }
            const Record& r = *row;
            line->Shif = r["ITEM_SHIF"].toString();
            line->Name = r["ITEM_NAME"].toString();
            line->Description = r["ITEM_DESCRIPTION"].toString();
            line->ItemInfoCaption = r["ITEM_INFO_CAPTION"].toBool();
            line->ItemOrderType = EnumOr(r["ITEM_ORDER_TYPE"], iotNone);
            line->ItemNumbering = EnumOr(r["ITEM_NUMBERING"], inArabic);
            const QString bullet = r["ITEM_BULLET"].toString();
            line->ItemBullet = bullet.isEmpty() ? QChar('-') : bullet.front();
            line->ItemRefType = EnumOr(r["ITEM_REF_TYPE"], irtElements);
            line->ItemActivationOn = EnumOr(r["ITEM_ACTIVATION_ON"], ciaBoth);
            line->ItemWeightOnY = r["ITEM_WEIGHT_ON_Y"].toInt();
            line->ItemWeightOnN = r["ITEM_WEIGHT_ON_N"].toInt();
            line->ItemDefaultValue = TriStateOf(r["ITEM_DEFAULT_VALUE"]);
            line->UID = r["ITEM_UID"].isNull() ? -1 : r["ITEM_UID"].toInt64();
            lines[line->ID()] = line;
            row = rows.erase(row);
            progress = true;
        }
    }
    if (!FChecklist)
        FChecklist = std::make_unique<TAuditStructChecklistItem>(*this, nullptr);
    FChecklist->ResetRootDefaults();
    FChecklist->Shif = Shif();
    FChecklist->Name = Name();

    for (const Query& row : store.Select(kLoadRefs, {{"STEPITEM_ID", ID()}})) {
        const auto line = lines.find(row["ITEM_ID"].toInt64());
        if (line == lines.end())
            continue;
        line->second->RefElements.Add({.ID = row["STEPITEM_ID"].toInt64(),
                                       .Shif = row["ITEM_SHIF"].toString(),
                                       .Name = row["ITEM_NAME"].toString(),
                                       .ItemType = row["ITEM_TYPE"].toString(),
                                       .ReadOnly = row["ITEM_READONLY"].toBool(),
                                       .ActiveOn = EnumOr(row["ITEM_ACTIVATION_ON"], ciaBoth)});
    }

    FConclusion = {};
    for (const Query& row : store.Select(kLoadConclusions, {{"ITEM_ID", ID()}}))
        FConclusion.FEntries[row["CONCLUSION_POINTS"].toInt()] = row["CONCLUSION_DESC"].toString();
}

void TAuditStructChecklist::UnloadDetails()
{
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
    for (const auto& [points, text] : FConclusion.FEntries)
        store.Execute(kSaveConclusion, {{"ITEM_ID", ID()}, {"POINTS", points}, {"TEXT", text}});
    for (const int points : FConclusion.FDeleted)
        store.Execute(kDeleteConclusion, {{"ITEM_ID", ID()}, {"POINTS", points}});
    store.Work().onRollback(
        this, [this, deleted = FConclusion.FDeleted] { FConclusion.FDeleted.insert(deleted.begin(), deleted.end()); });
    FConclusion.FDeleted.clear();
}

void TAuditStructChecklist::CopyDetails(TBasicStepItem& source, bool clone)
{
    auto& checklist = static_cast<TAuditStructChecklist&>(source);
    FChecklist->CopyFrom(*checklist.FChecklist, clone);
    if (clone) {
        FChecklist->SetLoadedID(checklist.FChecklist->ID());
        if (checklist.FChecklist->Persist())
            FChecklist->SetPersist();
        FConclusion.FEntries = checklist.FConclusion.FEntries;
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
    FConclusion.Clear();
    for (const TXMLBRMPChecklistConclusionType& conclusion : node.Conclusions().All())
        FConclusion.Set(conclusion.Points(), conclusion.Text());
    DoChange();
}

std::vector<qint64> TAuditStructChecklist::ReferencedItemIDs() const
{
    std::vector<qint64> ids;
    const std::function<void(const TAuditStructChecklistItem&)> visit = [&](const TAuditStructChecklistItem& line) {
        for (const TAuditRefStepItem& reference : line.RefElements)
            ids.push_back(reference.ID);
        for (int index = 0; index < line.Count(); ++index)
            visit(line[index]);
    };
    visit(*FChecklist);
    return ids;
}

} // namespace quenley
