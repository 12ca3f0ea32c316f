/*
 * Loads, changes, saves, copies and exchanges a program: a tree of procedures, a list of
 * objectives and the links between the two. New objectives carry negative IDs in memory and get
 * database keys on saving, before the procedures are written, so that a link can name a real key.
 * Links and objective texts are compared with what was read or last written, and only the
 * differences go to the database. Handlers registered with the unit of work put the IDs and the
 * remembered state back after a rollback. Loading reads the objectives first, then the tree, then
 * attaches links and references to the procedures by ID.
 */
#include "methodology/item_editors/program/program_item.h"

#include "methodology/item_editors/exchange/lines_exchange.h"
#include "methodology/item_editors/program/program_form.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/packages/import_context.h"
#include "methodology/xml/line_documents.h"
#include "platform/reflect/enums.h"
#include "platform/widgets/busy.h"
#include "ui/templates/base/form_utils.h"

#include <algorithm>
#include <map>

namespace quenley {
namespace {

// ITEM_ID settles the order of lines with an equal ITEM_NO, so that they load in the same order
// each time.
const Sql kLoadLines{"select ITEM_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_INFO_CAPTION,"
                     " ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_UID"
                     " from %tm%IT_PROGRAM_ITEMS where STEPITEM_ID = :STEPITEM_ID %and_audit%"
                     " order by ITEM_NO, ITEM_ID",
                     BothModes()};
// The links are reached through the procedures, since it is the procedure's row that names the
// program item. Of the two sets given to BothModes the first leaves the audit conditions out and
// the second ties each table to the audit.
const Sql kLoadLinks{
    "select L.ITEM_ID, L.TARGET_ID from %tm%IT_PROGRAM_ITEMS P"
    " join %tm%IT_PROGRAM_ITEM_TARGETS L on L.ITEM_ID = P.ITEM_ID &and_l_audit"
    " where P.STEPITEM_ID = :STEPITEM_ID &and_p_audit order by L.ITEM_ID, L.TARGET_ID",
    BothModes({{"and_l_audit", ""}, {"and_p_audit", ""}},
              {{"and_l_audit", "and L.AUDIT_ID = P.AUDIT_ID"}, {"and_p_audit", "and P.AUDIT_ID = :AUDIT_ID"}})};
// In P the STEPITEM_ID is the program that owns the procedure, in R it is the item referred to.
// Name and type come from the item's present row, so they follow a renaming, and a reference whose
// item has no row is left out by the join.
const Sql kLoadRefs{"select R.ITEM_ID, R.STEPITEM_ID, S.ITEM_SHIF, S.ITEM_NAME, S.ITEM_TYPE, R.ITEM_READONLY"
                    " from %tm%IT_PROGRAM_ITEMS P"
                    " join %tm%IT_PROGRAM_REF_ITEMS R on R.ITEM_ID = P.ITEM_ID &and_r_audit"
                    " join %tm%AUDIT_STEP_ITEMS S on S.ITEM_ID = R.STEPITEM_ID &and_s_audit"
                    " where P.STEPITEM_ID = :STEPITEM_ID &and_p_audit order by R.ITEM_NO, R.STEPITEM_ID",
                    BothModes({{"and_r_audit", ""}, {"and_s_audit", ""}, {"and_p_audit", ""}},
                              {{"and_r_audit", "and R.AUDIT_ID = P.AUDIT_ID"},
                               {"and_s_audit", "and S.AUDIT_ID = P.AUDIT_ID"},
                               {"and_p_audit", "and P.AUDIT_ID = :AUDIT_ID"}})};
// ITEM_ID is the program item here, not a procedure. TARGET_NO is the position that SaveObjectives
// writes.
const Sql kLoadObjectives{"select TARGET_ID, TARGET_DESC from %tm%IT_PROGRAM_TARGETS where ITEM_ID = :ITEM_ID"
                          " %and_audit% order by TARGET_NO",
                          BothModes()};

// In an audit the key takes in AUDIT_ID, or the statement could hit the row with the same ITEM_ID
// in another audit.
const Sql kSaveLine{"update or insert into %tm%IT_PROGRAM_ITEMS (%audit_column% ITEM_ID, STEPITEM_ID, PARENT_ID,"
                    " ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_INFO_CAPTION, ITEM_ORDER_TYPE,"
                    " ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_UID)"
                    " values (%audit_value% :ITEM_ID, :STEPITEM_ID, :PARENT_ID, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME,"
                    " :ITEM_DESCRIPTION, :ITEM_INFO_CAPTION, :ITEM_ORDER_TYPE, :ITEM_NUMBERING, :ITEM_BULLET,"
                    " :ITEM_REF_TYPE, :ITEM_UID) matching (ITEM_ID &audit_key)",
                    BothModes({{"audit_key", ""}}, {{"audit_key", ", AUDIT_ID"}})};
// A stored procedure's place is written as it stands in the tree; its other columns only where the editor changed
// them (C_ flags), so that a colleague's change of another column or procedure stays.
const Sql kUpdateLine{"update %tm%IT_PROGRAM_ITEMS set PARENT_ID = :PARENT_ID, ITEM_NO = :ITEM_NO,"
                      " ITEM_SHIF = iif(:C_ITEM_SHIF = 1, :ITEM_SHIF, ITEM_SHIF),"
                      " ITEM_NAME = iif(:C_ITEM_NAME = 1, :ITEM_NAME, ITEM_NAME),"
                      " ITEM_DESCRIPTION = iif(:C_ITEM_DESCRIPTION = 1, :ITEM_DESCRIPTION, ITEM_DESCRIPTION),"
                      " ITEM_INFO_CAPTION = iif(:C_ITEM_INFO_CAPTION = 1, :ITEM_INFO_CAPTION, ITEM_INFO_CAPTION),"
                      " ITEM_ORDER_TYPE = iif(:C_ITEM_ORDER_TYPE = 1, :ITEM_ORDER_TYPE, ITEM_ORDER_TYPE),"
                      " ITEM_NUMBERING = iif(:C_ITEM_NUMBERING = 1, :ITEM_NUMBERING, ITEM_NUMBERING),"
                      " ITEM_BULLET = iif(:C_ITEM_BULLET = 1, :ITEM_BULLET, ITEM_BULLET),"
                      " ITEM_REF_TYPE = iif(:C_ITEM_REF_TYPE = 1, :ITEM_REF_TYPE, ITEM_REF_TYPE),"
                      " ITEM_UID = iif(:C_ITEM_UID = 1, :ITEM_UID, ITEM_UID)"
                      " where ITEM_ID = :ITEM_ID %and_audit%",
                      BothModes()};
const Sql kDeleteLine{"delete from %tm%IT_PROGRAM_ITEMS where ITEM_ID = :ITEM_ID %and_audit%", BothModes()};
const Sql kSaveRef{"update or insert into %tm%IT_PROGRAM_REF_ITEMS (%audit_column% ITEM_ID, STEPITEM_ID, ITEM_NO,"
                   " ITEM_READONLY) values (%audit_value% :ITEM_ID, :STEPITEM_ID, :ITEM_NO, :ITEM_READONLY)"
                   " matching (ITEM_ID, STEPITEM_ID &audit_key)",
                   BothModes({{"audit_key", ""}}, {{"audit_key", ", AUDIT_ID"}})};
const Sql kDeleteRef{"delete from %tm%IT_PROGRAM_REF_ITEMS where ITEM_ID = :ITEM_ID and STEPITEM_ID = :STEPITEM_ID"
                     " %and_audit%",
                     BothModes()};
const Sql kDeleteLink{"delete from %tm%IT_PROGRAM_ITEM_TARGETS where ITEM_ID = :ITEM_ID and TARGET_ID = :TARGET_ID"
                      " %and_audit%",
                      BothModes()};
// A plain insert, which expects that the link is not there yet; SaveRow makes sure of it by
// comparing with StoredObjectives.
const Sql kSaveLink{"insert into %tm%IT_PROGRAM_ITEM_TARGETS (%audit_column% ITEM_ID, TARGET_ID)"
                    " values (%audit_value% :ITEM_ID, :TARGET_ID)",
                    BothModes()};
const Sql kSaveObjective{"update or insert into %tm%IT_PROGRAM_TARGETS (%audit_column% TARGET_ID, TARGET_NO,"
                         " TARGET_DESC, ITEM_ID) values (%audit_value% :TARGET_ID, :TARGET_NO, :TARGET_DESC, :ITEM_ID)"
                         " matching (TARGET_ID &audit_key)",
                         BothModes({{"audit_key", ""}}, {{"audit_key", ", AUDIT_ID"}})};
// The position is written each time, because deleting one objective moves up those after it. With
// the flag at 0 the text stays as the row has it now.
const Sql kUpdateObjective{"update %tm%IT_PROGRAM_TARGETS set TARGET_NO = :TARGET_NO,"
                           " TARGET_DESC = iif(:C_TARGET_DESC = 1, :TARGET_DESC, TARGET_DESC)"
                           " where TARGET_ID = :TARGET_ID %and_audit%",
                           BothModes()};
const Sql kDeleteObjective{"delete from %tm%IT_PROGRAM_TARGETS where TARGET_ID = :TARGET_ID %and_audit%", BothModes()};
// PROGRAM_ITEM is the ID of the root procedure, so the root must be saved first.
const Sql kSaveDetails{"update or insert into %tm%IT_PROGRAM_DETAILS (%audit_column% ITEM_ID, PROGRAM_ITEM)"
                       " values (%audit_value% :ITEM_ID, :PROGRAM_ITEM) matching (ITEM_ID &audit_key)",
                       BothModes({{"audit_key", ""}}, {{"audit_key", ", AUDIT_ID"}})};

} // namespace

// ---------------------------------------------------------------------------------------------------------------------

TAuditStructProgramItem::TAuditStructProgramItem(TAuditStructProgram& step, TAuditStructProgramItem* parent, qint64 id)
    : TAuditStructLineOf(step, parent, id)
{
    ItemRefType = irtNone;
    // Only the root has no parent. Loading and both imports set the flag on the root again, since
    // the data they read may have changed it.
    if (!parent)
        ItemInfoCaption = true;
}

TAuditStructProgram& TAuditStructProgramItem::Step() const
{
    // The cast holds because the constructor takes no other kind of step.
    return static_cast<TAuditStructProgram&>(StepItem());
}

std::unique_ptr<TAuditStructLine> TAuditStructProgramItem::NewChild(qint64 id)
{
    return std::make_unique<TAuditStructProgramItem>(Step(), this, id);
}

void TAuditStructProgramItem::CopyOwnFrom(const TAuditStructLine& source)
{
    TAuditStructLine::CopyOwnFrom(source);
    // The objectives are added to those already here and not put in their place: 3 and 5 here with
    // 5 and 8 in the source give 3, 5 and 8. The IDs are still those of the source's program;
    // CopyDetails replaces them where the copy gets objectives of its own.
    for (const qint64 id : static_cast<const TAuditStructProgramItem&>(source).ItemObjectives) {
        if (std::ranges::find(ItemObjectives, id) == ItemObjectives.end())
            ItemObjectives.push_back(id);
    }
}

void TAuditStructProgramItem::ChangeTargetID(qint64 oldID, qint64 newID)
{
    // The new ID takes the place of the old one. StoredObjectives is left alone: when a new
    // objective goes from -2 to key 41, SaveRow finds 41 missing there and inserts the link.
    if (const auto found = std::ranges::find(ItemObjectives, oldID); found != ItemObjectives.end())
        *found = newID;
    for (int index = 0; index < Count(); ++index)
        (*this)[index].ChangeTargetID(oldID, newID);
}

void TAuditStructProgramItem::RemoveTargetID(qint64 id)
{
    // StoredObjectives keeps the ID, and by that SaveRow knows which link to delete. Only a
    // procedure that served the objective is marked as changed.
    if (std::erase(ItemObjectives, id) > 0)
        DoChange();
    for (int index = 0; index < Count(); ++index)
        (*this)[index].RemoveTargetID(id);
}

Params TAuditStructProgramItem::OwnRow() const
{
    return CommonRow();
}

void TAuditStructProgramItem::SaveRow()
{
    TMethodStore& store = Store();
    // The ID comes first because the row, the references and the links written below all name it.
    TakeNewID("GEN_IT_PROGRAM_ITEMS_ID");
    WriteOwnRow(kSaveLine, kUpdateLine, OwnRow());
    SaveReferences(kDeleteRef, kSaveRef);
    // Only the links that changed are written: an objective that the procedure no longer serves loses its link, and
    // a procedure whose sign-off keeps its links writes none of them.
    const auto serves = [](const std::vector<qint64>& objectives, qint64 objective) {
        return std::ranges::find(objectives, objective) != objectives.end();
    };
    std::vector<qint64> stored;
    // Compares the two lists in both directions. With 3 and 5 stored and 5 and 8 served now, the
    // link to 3 is deleted, the one to 8 is inserted, 5 is not touched, and 5 and 8 become the new
    // stored list.
    for (const qint64 objective : StoredObjectives) {
        if (!serves(ItemObjectives, objective))
            store.Execute(kDeleteLink, {{"ITEM_ID", ID()}, {"TARGET_ID", objective}});
    }
    for (const qint64 objective : ItemObjectives) {
        // An objective without a database key has no row that a link could name. It stays out of
        // the stored list, so a later SaveRow inserts the link once the key is there.
        if (objective <= 0)
            continue;
        if (!serves(StoredObjectives, objective))
            store.Execute(kSaveLink, {{"ITEM_ID", ID()}, {"TARGET_ID", objective}});
        stored.push_back(objective);
    }
    // The handler takes its copy before the next line overwrites the list. After a rollback the
    // database has the old links again, and the next save must compare with those.
    store.Work().onRollback(Lifetime(), [this, before = StoredObjectives] { StoredObjectives = before; });
    StoredObjectives = std::move(stored);
}

void TAuditStructProgramItem::SaveToXMLNode(const TXMLBRMPProgramItemType& node) const
{
    WriteCommonXML(node);
    RefElements.SaveToXMLNode(node.RefItems());
    // The rule belongs to a stored row, so a procedure that was never saved has none to write.
    if (Persist())
        Activator().SaveToXMLNode(node.Activator());
    const auto children = node.Items();
    for (int index = 0; index < Count(); ++index)
        (*this)[index].SaveToXMLNode(children.Add());
}

void TAuditStructProgramItem::LoadFromXMLNode(const TXMLBRMPProgramItemType& node, TImportContext& import)
{
    ReadCommonXML(node, import);
    // Must come before SaveRow, which writes the references along with the row.
    RefElements.LoadFromXMLNode(node.RefItems(), import);
    // The rule needs the procedure's row.
    SaveRow();
    Activator().LoadFromXMLNode(node.Activator(), import);
    // Each child saves its own row while it loads. This procedure has been saved by then, so the
    // child can name it as its parent.
    for (const TXMLBRMPProgramItemType& child : node.Items().All())
        Add().LoadFromXMLNode(child, import);
    DoChange();
}

// ---------------------------------------------------------------------------------------------------------------------

qint64 TAuditStructProgramObjectives::New(const QString& text)
{
    // The complement of a counter that starts at 1 gives -2, then -3 and so on. All of these are
    // negative, so they cannot meet a database key, and the -1 that a line has by default is not
    // among them.
    const qint64 id = ~FTargetID++;
    FItems.push_back({id, text});
    FOwner.DoChange();
    return id;
}

void TAuditStructProgramObjectives::SetText(int index, const QString& text)
{
    // Writing the same text again does not mark the program as changed. An index outside the list
    // throws.
    if (FItems.at(index).Text == text)
        return;
    FItems.at(index).Text = text;
    FOwner.DoChange();
}

void TAuditStructProgramObjectives::Delete(int index)
{
    // The ID is read before the entry is erased. Only a positive one has a row to delete: 15 is
    // noted for the next SaveDetails, while a provisional -2 just disappears.
    const qint64 id = FItems.at(index).ID;
    if (id > 0)
        FDeletedItems.push_back(id);
    FItems.erase(FItems.begin() + index);
    // Or the procedures would keep an objective that is gone.
    FOwner.Program().RemoveTargetID(id);
    FOwner.DoChange();
}

void TAuditStructProgramObjectives::Reset()
{
    // The links in the procedures are not touched, so a caller has to replace the tree as well, as
    // LoadDetails and UnloadDetails do. The counter can start again because no provisional ID is
    // left in the list.
    FItems.clear();
    FDeletedItems.clear();
    FStoredTexts.clear();
    FTargetID = 1;
}

// ---------------------------------------------------------------------------------------------------------------------

TAuditStructProgram::TAuditStructProgram(const TStepItemPlace& place) : TBasicStepItem(place, sitProgram)
{
    // An item that is not loaded still has an empty root, since Program() dereferences the pointer
    // without a test.
    NewRoot();
}

TAuditStructProgram::~TAuditStructProgram() = default;

void TAuditStructProgram::NewRoot()
{
    FProgram = std::make_unique<TAuditStructProgramItem>(*this, nullptr);
    FProgram->Name = Name();
    FProgram->Shif = Shif();
}

bool TAuditStructProgram::Edit()
{
    return EditItemInForm<TAuditStructProgramsForm>(*this);
}

void TAuditStructProgram::SaveToXLS(const QString& fileName) const
{
    SaveLinesToXLS(fileName, *FProgram, {.SheetName = "Program"});
}

void TAuditStructProgram::LoadFromXLS(const QString& fileName)
{
    LoadLinesFromXLS(fileName, *FProgram, {.SheetName = "Program"});
    // The first row of the sheet went into the root and may have cleared the flag.
    FProgram->ItemInfoCaption = true;
    DoChange();
}

void TAuditStructProgram::LoadDetails()
{
    const WaitCursor wait;
    TMethodStore& store = Store();
    FObjectives.Reset();
    for (const Query& row : store.Select(kLoadObjectives, {{"ITEM_ID", ID()}})) {
        // Added directly and not by New, which would give a provisional ID and mark the program as
        // changed.
        FObjectives.FItems.push_back({row["TARGET_ID"].toInt64(), row["TARGET_DESC"].toString()});
        FObjectives.FStoredTexts[row["TARGET_ID"].toInt64()] = row["TARGET_DESC"].toString();
    }

    std::vector<Record> rows;
    for (const Query& row : store.Select(kLoadLines, {{"STEPITEM_ID", ID()}}))
        rows.push_back(row.record());
    // Finds a procedure by its ID while links and references are attached. The pointers belong to
    // the tree in FProgram and are used only within this method.
    std::map<qint64, TAuditStructProgramItem*> lines;
    // The old tree is destroyed before the new one is built; the assignment alone would do so only
    // afterwards.
    FProgram.reset();
    FProgram = TAuditStructProgramItem::LoadTree(*this, std::move(rows), lines,
                                                 [](TAuditStructProgramItem& line, const Record& r) {
                                                     line.ReadCommonRow(r, irtNone);
                                                     line.ItemInfoCaption = line.ItemInfoCaption || line.IsRoot();
                                                 });
    // The root takes code and name from the program item, whatever its own row says.
    FProgram->Shif = Shif();
    FProgram->Name = Name();

    for (const Query& row : store.Select(kLoadLinks, {{"STEPITEM_ID", ID()}})) {
        if (const auto line = lines.find(row["ITEM_ID"].toInt64()); line != lines.end()) {
            // Both lists start out equal, so a save without changes to the links writes none of
            // them.
            line->second->ItemObjectives.push_back(row["TARGET_ID"].toInt64());
            line->second->StoredObjectives.push_back(row["TARGET_ID"].toInt64());
        }
    }
    for (const Query& row : store.Select(kLoadRefs, {{"STEPITEM_ID", ID()}})) {
        if (const auto line = lines.find(row["ITEM_ID"].toInt64()); line != lines.end())
            line->second->RefElements.Add(StoredReference(row.record()));
    }
    // Only once all references are attached, because the lists as they stand now are what a later
    // save compares with.
    for (const auto& [id, line] : lines)
        line->RememberStoredReferences();
}

void TAuditStructProgram::UnloadDetails()
{
    // A new empty root takes the place of the old tree, so Program() stays usable after unloading.
    NewRoot();
    FObjectives.Reset();
}

void TAuditStructProgram::SaveObjectives()
{
    TMethodStore& store = Store();
    for (int index = 0; index < FObjectives.Count(); ++index) {
        auto& objective = FObjectives.FItems[index];
        // An objective with a key of the database was read or stored: one that a colleague deleted since is not
        // added again.
        const bool stored = objective.ID > 0;
        if (!stored) {
            // Objective -2 may get key 41: the list and every procedure that serves it then change
            // from -2 to 41, before SaveTree writes their links.
            const qint64 oldID = objective.ID;
            objective.ID = store.NextID("GEN_IT_PROGTAM_TARGETS_ID");
            FProgram->ChangeTargetID(oldID, objective.ID);
            store.Work().onRollback(this, [this, index, oldID, newID = objective.ID] {
                // The list may have changed by the time of the rollback, so the entry gets its old
                // ID back only if it still stands at this position with the new one. The
                // procedures are searched by ID and need no such test.
                if (index < FObjectives.Count() && FObjectives.FItems[index].ID == newID)
                    FObjectives.FItems[index].ID = oldID;
                FProgram->ChangeTargetID(newID, oldID);
            });
        }
        Params row{
            {"TARGET_ID", objective.ID}, {"TARGET_NO", index}, {"TARGET_DESC", objective.Text}, {"ITEM_ID", ID()}};
        if (stored) {
            const auto text = FObjectives.FStoredTexts.find(objective.ID);
            // An objective with a key but no remembered text counts as changed. That happens in a
            // clone, which takes over the objectives of its source but not their stored texts.
            const bool changed = text == FObjectives.FStoredTexts.end() || text->second != objective.Text;
            store.ExecuteOnRow(kUpdateObjective, row.set("C_TARGET_DESC", changed ? 1 : 0));
        } else {
            store.Execute(kSaveObjective, row);
        }
    }
    // Built anew from the present list, so the texts of deleted objectives drop out.
    std::map<qint64, QString> texts;
    for (const auto& objective : FObjectives.FItems)
        texts[objective.ID] = objective.Text;
    // The exchange puts the new texts in place and hands the old ones to the handler in one step.
    // After a rollback the rows hold the old texts again, and a changed text must still count as
    // changed.
    store.Work().onRollback(this, [this, was = std::exchange(FObjectives.FStoredTexts, std::move(texts))] {
        FObjectives.FStoredTexts = was;
    });
}

void TAuditStructProgram::SaveDetails()
{
    TMethodStore& store = Store();
    FProgram->Shif = Shif();
    FProgram->Name = Name();
    // Every objective has its ID before a procedure's link names it.
    SaveObjectives();
    FProgram->SaveTree();
    // Only after every row is written, so that a procedure moved out of a removed one has its new parent by then.
    std::vector<qint64> deleted;
    FProgram->TakeDeleted(deleted);
    for (const qint64 id : deleted)
        store.Execute(kDeleteLine, {{"ITEM_ID", id}});
    // Follows SaveTree, in which SaveRow deletes the links to a removed objective, so that they go
    // before the row they name.
    for (const qint64 id : FObjectives.FDeletedItems)
        store.Execute(kDeleteObjective, {{"TARGET_ID", id}});
    // The handler has its own copy of the list, which is cleared right after. It adds the IDs back
    // instead of assigning them, so that deletions noted since then are kept.
    store.Work().onRollback(this, [this, ids = FObjectives.FDeletedItems] {
        FObjectives.FDeletedItems.insert(FObjectives.FDeletedItems.end(), ids.begin(), ids.end());
    });
    FObjectives.FDeletedItems.clear();
    // Needs the root's database key, which the root has only after SaveTree.
    store.Execute(kSaveDetails, {{"ITEM_ID", ID()}, {"PROGRAM_ITEM", FProgram->ID()}});
}

void TAuditStructProgram::CopyDetails(TBasicStepItem& source, bool clone)
{
    auto& program = static_cast<TAuditStructProgram&>(source);
    // Brings the procedures over with the objective IDs of the source, which the two branches
    // below treat differently.
    FProgram->CopyFrom(*program.FProgram, clone);
    // The objectives held so far are replaced, so those with a row are noted for deletion at the
    // next save.
    for (const auto& objective : FObjectives.FItems) {
        if (objective.ID > 0)
            FObjectives.FDeletedItems.push_back(objective.ID);
    }
    FObjectives.FItems.clear();
    if (clone) {
        // A clone stands for the same rows as its source: it takes over the root's ID and stored
        // state, and since the objectives keep their IDs too, the copied links fit as they are.
        FProgram->SetLoadedID(program.FProgram->ID());
        if (program.FProgram->Persist())
            FProgram->SetPersist();
        FObjectives.FItems = program.FObjectives.FItems;
        return;
    }
    // A copy gets objectives of its own, and its procedures are linked to those.
    for (const auto& objective : program.FObjectives.FItems)
        FProgram->ChangeTargetID(objective.ID, FObjectives.New(objective.Text));
    // Copying adds to the lists of a procedure, so the root may still name an objective that was
    // just cleared. If it served 7 and the source's root serves 3, it holds 7 and 3; then 3
    // becomes the new provisional ID, and 7, which is in no list any more, is removed here.
    const std::function<void(TAuditStructProgramItem&)> keepKnown = [&](TAuditStructProgramItem& line) {
        std::erase_if(line.ItemObjectives, [&](qint64 id) {
            return std::ranges::none_of(FObjectives.FItems, [id](const auto& objective) { return objective.ID == id; });
        });
        for (int index = 0; index < line.Count(); ++index)
            keepKnown(line[index]);
    };
    keepKnown(*FProgram);
}

void TAuditStructProgram::WriteDetails(const xml::Document& document)
{
    const TXMLBRMPProgramDocumentType node = GetProgramDocument(document);
    FProgram->SaveToXMLNode(node.Item());
    const auto targets = node.Targets();
    for (const auto& objective : FObjectives.FItems) {
        const TXMLBRMPProgramTargetType target = targets.Add();
        target.ID = objective.ID;
        target.Text = objective.Text;
    }
}

void TAuditStructProgram::ReadDetails(const xml::Document& document, TImportContext& import)
{
    const TXMLBRMPProgramDocumentType node = GetProgramDocument(document);
    FProgram->LoadFromXMLNode(node.Item(), import);
    // The root was filled from the document, which may have cleared the flag.
    FProgram->ItemInfoCaption = true;
    // Only the text is taken from the document. Each objective gets a provisional ID from New and
    // its row at the next SaveDetails.
    for (const TXMLBRMPProgramTargetType& target : node.Targets().All())
        FObjectives.New(target.Text());
    DoChange();
}

std::vector<qint64> TAuditStructProgram::ReferencedItemIDs() const
{
    std::vector<qint64> ids;
    FProgram->CollectReferencedIDs(ids);
    return ids;
}

} // namespace quenley
