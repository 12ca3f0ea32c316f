/*
 * Keeps the state of one node of a paper's tree and decides when that state has to reach the
 * database. Values arrive through ReadRow or TakeNote, edits through SetNote, ChangeMark or
 * UpdateFolderID, and the writes go to the owning TAuditDataTreeItem, so an edit that must be
 * stored throws when the element has no owner. FStored holds the last values known to be in the
 * database, and ChangedColumns compares WorkingValues with it. Owner changes and reference
 * switching run down the tree, while DoChange runs up to the root.
 */
#include "engagement/checklists/tree_element.h"

#include "engagement/checklists/tree_item.h"
#include "engagement/model/access_rules.h"
#include "methodology/item_editors/lines/line_numbering.h"
#include "platform/system/error.h"
#include "platform/system/internal_error.h"

#include <algorithm>

namespace quenley {

Value RowValue(const Record& row, const QString& name)
{
    const Value* value = row.find(name);
    return value ? *value : Value();
}

TAuditDataTreeRefItem::TAuditDataTreeRefItem(TAuditDataTreeElement& owner, qint64 itemID, QString itemType)
    : TAuditDataRefItem(owner, itemID, std::move(itemType)), FOwner(owner)
{
}

void TAuditDataTreeRefItem::Read(const Query& row)
{
    FillReference(row);
    SetNo(row["ITEM_NO"].toInt());
    SetReadOnly(row["ITEM_READONLY"].toBool());
}

TAuditDataTreeRefItem& TAuditDataTreeElement::Reference(int index) const
{
    // The downcast relies on the list holding nothing but TAuditDataTreeRefItem objects, which is
    // what NewReference of the owning paper makes.
    return static_cast<TAuditDataTreeRefItem&>(const_cast<TAuditDataRefItems&>(FRefItems).Item(index));
}

TAuditDataTreeRefItem* TAuditDataTreeElement::FindReference(qint64 itemID) const
{
    for (int i = 0; i < ReferenceCount(); ++i)
        if (Reference(i).ID() == itemID)
            return &Reference(i);
    return nullptr;
}

void TAuditDataTreeElement::RemoveReferences(qint64 itemID)
{
    // Runs backwards so that a deletion does not shift the indexes still to be visited.
    for (int i = ReferenceCount() - 1; i >= 0; --i)
        if (Reference(i).ID() == itemID)
            FRefItems.Delete(i);
}

void TAuditDataTreeElement::UpdateReferences()
{
    for (int i = 0; i < ReferenceCount(); ++i)
        Reference(i).SetEnabled(ReferenceOn(Reference(i)));
    for (const auto& child : FItems)
        child->UpdateReferences();
}

// Takes over the parent's owner but does not enter itself among the parent's children; AppendChild
// does that and sets the position.
TAuditDataTreeElement::TAuditDataTreeElement(qint64 id, TAuditDataTreeElement* parent) : FID(id), FParent(parent)
{
    if (parent)
        FOwner = parent->FOwner;
}

TAuditDataTreeElement::~TAuditDataTreeElement() = default;

void TAuditDataTreeElement::SetOwner(TAuditDataTreeItem* owner)
{
    FOwner = owner;
    for (const auto& child : FItems)
        child->SetOwner(owner);
}

TAuditDataTreeElement& TAuditDataTreeElement::Element(int index) const
{
    if (index < 0 || index >= Count())
        throw InternalError(tr("List index out of bounds (%1)").arg(index));
    return *FItems[size_t(index)];
}

int TAuditDataTreeElement::Level() const
{
    int level = 0;
    for (const TAuditDataTreeElement* element = FParent; element; element = element->FParent)
        ++level;
    return level;
}

QString TAuditDataTreeElement::GetNumbering() const
{
    if (!FParent)
        return {};
    // The path holds zero-based positions from the level below the root down to this element: the
    // third child of the root's second child gives {1, 2}. The root has no position of its own in
    // it.
    QList<int> path;
    for (const TAuditDataTreeElement* element = this; element->FParent; element = element->FParent)
        path.prepend(element->FNo);
    return LineNumbering({FParent->OrderType, FParent->Numbering, FParent->Bullet}, Shif, path);
}

QString TAuditDataTreeElement::Caption() const
{
    QStringList parts;
    for (const QString& part : {GetNumbering(), Shif, Name})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(' ');
}

TAuditAccessLevel TAuditDataTreeElement::AccessPermissions(TAuditAccessLevel itemLevel,
                                                           TAuditAccessLevel itemPermissions,
                                                           qint64 currentEmployee) const
{
    // The smaller level wins, so this depends on TAuditAccessLevel being ordered from fewer rights
    // to more.
    return std::min(MarkedAccess(itemLevel, Marks, currentEmployee), itemPermissions);
}

TAuditAccessLevel TAuditDataTreeElement::AccessPermissions() const
{
    TAuditDataTreeItem& owner = RequireOwner();
    return AccessPermissions(owner.AccessLevel(), owner.AccessPermissions(), CurrentEmployeeID());
}

TAuditDataTreeItem& TAuditDataTreeElement::RequireOwner() const
{
    if (!FOwner)
        throw Error(tr("The element belongs to no working paper"));
    return *FOwner;
}

void TAuditDataTreeElement::DeriveEffectiveFlags(bool disabledActivators)
{
    // Disabling the activators overrides only the rules' result: an element whose own Active flag
    // is off stays inactive, though it becomes visible.
    IsActive = Active && (ActIsActive || disabledActivators);
    IsVisible = ActIsVisible || disabledActivators;
}

QString TAuditDataTreeElement::Note()
{
    // Without a note flag or an owner no query is made, and the empty text then counts as loaded,
    // so later calls do not ask again.
    if (!FNoteLoaded) {
        TakeNote(HasNote && FOwner ? FOwner->ReadNote(*this) : QString());
    }
    return FNote;
}

QString TAuditDataTreeElement::CurrentNote()
{
    if (!FNoteLoaded)
        TakeNote(FOwner ? FOwner->ReadNote(*this) : QString());
    return FNote;
}

void TAuditDataTreeElement::TakeNote(const QString& note)
{
    FNote = note;
    FNoteLoaded = true;
    HasNote = !note.isEmpty();
    // Recording the text as stored keeps a note that was merely read from appearing in
    // ChangedColumns.
    FStored.set("ITEM_NOTE", note);
}

void TAuditDataTreeElement::ReadRow(const Record& row, bool disabledActivators)
{
    Shif = RowValue(row, "ITEM_SHIF").toString();
    Name = RowValue(row, "ITEM_NAME").toString();
    Description = RowValue(row, "ITEM_DESCRIPTION").toString();
    OrderType = RowEnum(row, "ITEM_ORDER_TYPE", iotNone);
    Numbering = RowEnum(row, "ITEM_NUMBERING", inArabic);
    const QString bullet = RowValue(row, "ITEM_BULLET").toString();
    Bullet = bullet.isEmpty() ? QChar('-') : bullet.front();
    HasNote = RowValue(row, "HAS_NOTE").toBool();
    FolderID = RowValue(row, "FOLDER_ID").toId();
    // A null flag counts as on, and `always` wins even over a stored false; that is how the root
    // escapes the activation rules but not its own ITEM_ACTIVE.
    const auto flag = [&row](const char* name, bool always) {
        const Value value = RowValue(row, QString::fromLatin1(name));
        return always || value.isNull() || value.toBool();
    };
    const bool isRoot = RowValue(row, "PARENT_ID").isNull();
    Active = flag("ITEM_ACTIVE", false);
    ActIsActive = flag("ACT_IS_ACTIVE", isRoot);
    ActIsVisible = flag("ACT_IS_VISIBLE", isRoot);
    // Has to follow the three flags above, from which it derives IsActive and IsVisible.
    DeriveEffectiveFlags(disabledActivators);
    const auto mark = [&row](const QString& name) {
        const Value on = RowValue(row, name + "_ON");
        return TReviewMark{RowValue(row, name).toBool(), on.isNull() ? QDateTime() : on.toDateTime(),
                           RowValue(row, name + "_BY").toId()};
    };
    Marks = {mark("COMPLETED"), mark("CHECKED"), mark("CHECKED_BY_MANAGER"), mark("CHECKED_BY_PARTNER")};
}

void TAuditDataTreeElement::UnloadNote()
{
    FNote.clear();
    FNoteLoaded = false;
    // The stored note is dropped together with the text, so no outdated value remains to compare
    // with. HasNote stays as it is, because Note() uses it to decide whether to query.
    FStored = [this] {
        Record kept;
        for (const auto& [column, value] : FStored)
            if (column.compare("ITEM_NOTE", Qt::CaseInsensitive) != 0)
                kept.set(column, value);
        return kept;
    }();
}

void TAuditDataTreeElement::SetNote(const QString& note)
{
    if (FNoteLoaded && note == FNote)
        return;
    // The present text is loaded first, so that FStored has a value to compare with and to restore
    // if the write is refused.
    if (!FNoteLoaded)
        Note();
    if (note == FNote)
        return;
    // The owner is asked for before anything is assigned, so an element without one throws with
    // its note unchanged.
    TAuditDataTreeItem& owner = RequireOwner();
    FNote = note;
    HasNote = !note.isEmpty();
    owner.StoreElement(*this);
}

Record TAuditDataTreeElement::WorkingValues() const
{
    Record values;
    if (FNoteLoaded)
        values.set("ITEM_NOTE", FNote);
    if (FolderID >= 0)
        values.set("FOLDER_ID", FolderID);
    return values;
}

void TAuditDataTreeElement::RestoreWorkingValue(const QString& column, const Value& stored)
{
    if (column == "ITEM_NOTE") {
        FNote = stored.toString();
        HasNote = !FNote.isEmpty();
    } else if (column == "FOLDER_ID" && !stored.isNull()) {
        // A stored null leaves the folder already held in place, whereas a null note above becomes
        // an empty text.
        FolderID = stored.toId();
    }
}

Record TAuditDataTreeElement::ChangedColumns() const
{
    Record changed;
    for (const auto& [column, value] : WorkingValues()) {
        const Value* stored = FStored.find(column);
        // A column never recorded as stored counts as changed, and so does a null against a value
        // that otherwise compares equal.
        if (!stored || *stored != value || stored->isNull() != value.isNull())
            changed.set(column, value);
    }
    return changed;
}

void TAuditDataTreeElement::MarkStored(const Record& values)
{
    FStored.merge(values);
}

bool TAuditDataTreeElement::Changed() const
{
    if (FChanged || !ChangedColumns().isEmpty())
        return true;
    return std::any_of(FItems.begin(), FItems.end(), [](const auto& child) { return child->Changed(); });
}

void TAuditDataTreeElement::DoComplete(bool completed, const QDateTime& date)
{
    ChangeMark(TReviewMarkKind::Completed, completed, date);
}

void TAuditDataTreeElement::DoCheck(bool checked, const QDateTime& date)
{
    IAuditDataMethod& method = Method();
    ChangeMark(ReviewMarkOfRole(method.IsPartner(), method.IsManager()), checked, date);
}

void TAuditDataTreeElement::ChangeMark(TReviewMarkKind kind, bool set, const QDateTime& date)
{
    const qint64 me = CurrentEmployeeID();
    const TReviewMark& mark = Marks[kind];
    if (!set) {
        // MarksTakenBack decides which marks go with this one for the current employee; an empty
        // answer means that there is nothing to store.
        const std::vector<TReviewMarkKind> cleared = MarksTakenBack(kind, Marks, me);
        if (cleared.empty())
            return;
        TAuditDataTreeItem& owner = RequireOwner();
        const TReviewMarks before = Marks;
        for (TReviewMarkKind each : cleared)
            Marks[each] = {};
        owner.StoreMarks(*this, cleared, before);
        return;
    }
    // Setting the identical mark again, with the same date and employee, causes no write.
    if (mark.Set && mark.On == date && mark.By == me)
        return;
    TAuditDataTreeItem& owner = RequireOwner();
    // Copied before the reviewer's check is filled in, so that a failed write undoes both marks.
    const TReviewMarks before = Marks;
    // A manager's or partner's mark stands on the reviewer's check, which the view fills in the same write.
    if (kind != TReviewMarkKind::Checked && kind != TReviewMarkKind::Completed && !Marks.Checked.Set)
        Marks.Checked = {true, date, me};
    Marks[kind] = {true, date, me};
    owner.StoreMarks(*this, {kind}, before);
}

IAuditDataAttachments& TAuditDataTreeElement::GetFileAttachments()
{
    // Created on first use and then kept. Without a folder the count passed is 0; otherwise it is
    // AttachmentCount, which starts at -1.
    if (!FFileAttachments)
        FFileAttachments = TAuditDataAttachmentsFactory::Create(*this, FolderID, FolderID < 0 ? 0 : AttachmentCount);
    return *FFileAttachments;
}

IAuditDataMethod* TAuditDataTreeElement::GetMethod()
{
    return FOwner ? &FOwner->Method() : nullptr;
}

qint64 TAuditDataTreeElement::UpdateFolderID()
{
    // A negative FolderID means no folder yet, so the paper is asked for one only the first time.
    if (FolderID < 0)
        FolderID = RequireOwner().MakeFolder(*this);
    return FolderID;
}

void TAuditDataTreeElement::DoChange()
{
    // Marks the ancestors too. DoSave visits them as changed, but writes nothing for those whose
    // ChangedColumns is empty.
    FChanged = true;
    if (FParent)
        FParent->DoChange();
}

IAuditDataMethod& TAuditDataTreeElement::Method()
{
    return RequireOwner().Method();
}

IAuditDataItem& TAuditDataTreeElement::ItemOwner()
{
    return RequireOwner();
}

void TAuditDataTreeElement::AddReference(qint64 itemID)
{
    RequireOwner().AddReference(*this, itemID);
}

void TAuditDataTreeElement::RemoveReference(qint64 itemID)
{
    RequireOwner().RemoveReference(*this, itemID);
}

void TAuditDataTreeElement::ReloadReferences()
{
    RequireOwner().ReloadReferences(*this);
}

bool TAuditDataTreeElement::ReferencesSignedOff()
{
    return FOwner && SignedOffFor(FOwner->AccessLevel(), Marks, CurrentEmployeeID());
}

} // namespace quenley
