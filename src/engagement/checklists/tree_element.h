#pragma once

// The elements of the working papers that are trees of their own: the questions of a checklist and the procedures of
// an audit program. What they share lives here and in tree_item.h; a kind adds its own columns and rules.
//
//  - `TAuditDataTreeElement` is one element: its place in the tree (parent, children, position), code, name,
//    description, the marking of its children, activation flags, the four marks, the note (read on demand), the
//    attachment folder and the references to other papers. A kind derives its element from it.
//  - Working columns: an element says what it stores (`WorkingValues`, column -> value) and how to take a stored
//    value back (`RestoreWorkingValue`). It remembers what it knows to be stored; `ChangedColumns` is the difference,
//    and only that is ever written, so a save never overwrites a colleague's newer answer, note or folder with a
//    value this window merely read, and never writes a null folder.
//  - `TAuditDataTreeRefItem` is a reference of an element to a paper, read from a row of the kind's reference view;
//    the element's `TAuditDataRefItems` owns them, and the element switches each on or off by its own state
//    (`ReferenceOn`) whenever that changes.
//  - The writes themselves, their read-back and the references' procedures belong to the owning item,
//    `TAuditDataTreeItem` (tree_item.h), which the element calls.

#include "core/modules/engagement_attachments.h"
#include "core/types/audit_types.h"
#include "engagement/model/reference_list.h"
#include "platform/data/value.h"
#include "platform/reflect/enums.h"

#include <QCoreApplication>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quenley {

class Query;
class TAuditDataTreeElement;
class TAuditDataTreeItem;

/// A column of a row; null when the statement did not select it.
Value RowValue(const Record& row, const QString& name);

/// An enumeration stored by its value name; `fallback` for a name that matches none.
template <class E>
E RowEnum(const Record& row, const QString& name, E fallback)
{
    return reflect::enumFromName<E>(RowValue(row, name).toString()).value_or(fallback);
}

/// A reference of an element to a paper of the engagement, as the kind's reference view reads it. Whether the
/// element's state switches it on is the list's `Enabled` flag, which the element keeps up to date.
class TAuditDataTreeRefItem : public TAuditDataRefItem
{
public:
    TAuditDataTreeRefItem(TAuditDataTreeElement& owner, qint64 itemID, QString itemType);

    TAuditDataTreeElement& Owner() const { return FOwner; }
    /// Whether the line's page in the engagement file and its XML name the paper: when the reference is switched on,
    /// effective, and the paper one that the member may read, as the reports and the file's tree leave out the others.
    bool Written() const { return Enabled() && IsActive() && AccessLevel() > aalDenied; }
    /// Takes the reference's row: its position, read-only flag and the paper's columns as the member sees them.
    virtual void Read(const Query& row);

private:
    TAuditDataTreeElement& FOwner;
};

/// One element of a tree paper, the root included. See the head of this file.
class TAuditDataTreeElement : public IAuditDataFileHolder, public IAuditDataItemRefHolder
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTreeElement)

public:
    TAuditDataTreeElement(qint64 id, TAuditDataTreeElement* parent);
    ~TAuditDataTreeElement() override;
    Q_DISABLE_COPY_MOVE(TAuditDataTreeElement)

    qint64 ID() const { return FID; }
    TAuditDataTreeElement* Parent() const { return FParent; }
    bool IsRoot() const { return !FParent; }
    /// The paper that holds the tree; null for a tree made on its own.
    TAuditDataTreeItem* Owner() const { return FOwner; }
    /// Gives the element and all below it to the paper.
    void SetOwner(TAuditDataTreeItem* owner);

    int Count() const { return int(FItems.size()); }
    /// Throws an Error for an index out of range.
    TAuditDataTreeElement& Element(int index) const;
    /// Among its siblings, from 0, shown or not.
    int No() const { return FNo; }
    /// Steps from the root: 0 for the root.
    int Level() const;

    /// What the element shows before its code, by the marking that its parent gives its children.
    QString GetNumbering() const;
    /// Number, code and name.
    QString Caption() const;
    /// Whether the answers above switch it on; always, unless a kind says otherwise.
    virtual bool Enabled() const { return true; }

    /// What the current employee may do with the element, given his level on the paper: read once anyone reviewed
    /// it, control when he controls the paper, read when another member completed it; never more than the paper's
    /// own `itemPermissions`.
    TAuditAccessLevel AccessPermissions(TAuditAccessLevel itemLevel, TAuditAccessLevel itemPermissions,
                                        qint64 currentEmployee) const;
    /// The same for the owning paper and the current employee; a kind whose elements have no rights of their own
    /// gives the paper's.
    virtual TAuditAccessLevel AccessPermissions() const;

    /// The note, read when first asked for, and only when the tree said there was one.
    QString Note();
    /// The note read from the database when it is not held, whatever the tree said: what a window shows and edits, so
    /// that a note that a colleague stored after the tree was read is seen, and not written over unseen.
    QString CurrentNote();
    bool NoteLoaded() const { return FNoteLoaded; }
    /// Stores a different text at once, or at the paper's next save when it caches its updates. A refused write
    /// brings back what is stored and raises an error.
    void SetNote(const QString& note);
    /// Forgets the text, which is read again when next asked for.
    void UnloadNote();
    /// As read from the database; only the tree made on its own sets it.
    void TakeNote(const QString& note);

    /// Takes what every kind reads from its row of the tree: code, name, description, the marking of the children,
    /// whether it has a note, the folder, the active flag and the activation results with the effective flags, and
    /// the marks. The rules never switch the root off.
    void ReadRow(const Record& row, bool disabledActivators);

    /// Sets or clears completion, or the mark of the current user's role in the team, and stores it at once; the
    /// element is as stored when storing fails or is refused.
    void DoComplete(bool completed, const QDateTime& date);
    void DoCheck(bool checked, const QDateTime& date);

    const TAuditDataRefItems& RefItems() const { return FRefItems; }
    TAuditDataRefItems& RefItems() { return FRefItems; }
    int ReferenceCount() const { return FRefItems.RefCount(); }
    TAuditDataTreeRefItem& Reference(int index) const;
    /// The first reference to the paper, or null.
    TAuditDataTreeRefItem* FindReference(qint64 itemID) const;
    /// Removes every reference to the paper.
    void RemoveReferences(qint64 itemID);
    /// Whether the element's state switches the reference on: when the element itself is, unless a kind says more.
    virtual bool ReferenceOn(const TAuditDataTreeRefItem& /*reference*/) const { return Enabled(); }
    /// Switches the references of the element, and of all below it, on or off by their elements' state.
    void UpdateReferences();

    /// The columns that the element stores and their values now: the note once it was read, the folder once it
    /// has one, and what the kind adds.
    virtual Record WorkingValues() const;
    /// Takes back the stored value of a column whose write was refused.
    virtual void RestoreWorkingValue(const QString& column, const Value& stored);
    /// The working columns whose values differ from those known to be stored.
    Record ChangedColumns() const;
    /// Records the values as known to be stored.
    void MarkStored(const Record& values);
    const Record& StoredValues() const { return FStored; }
    void SetStoredValues(Record values) { FStored = std::move(values); }
    /// Whether anything here or below differs from what is stored, attachments included.
    bool Changed() const;

    // IAuditDataFileHolder
    TAuditAccessLevel GetAccessPermissions() override { return AccessPermissions(); }
    IAuditDataAttachments& GetFileAttachments() override;
    IAuditDataMethod* GetMethod() override;
    qint64 UpdateFolderID() override;
    void DoChange() override;
    bool HasFileAttachments() const { return bool(FFileAttachments); }

    // IAuditDataItemRefHolder
    IAuditDataMethod& Method() override;
    IAuditDataItem& ItemOwner() override;
    void AddReference(qint64 itemID) override;
    void RemoveReference(qint64 itemID) override;
    void ReloadReferences() override;
    /// Any review mark, or another member's completion where the current member does not control the paper.
    bool ReferencesSignedOff() override;

    QString Shif;
    QString Name;
    QString Description;
    TItemOrderType OrderType = iotNone;
    TItemNumbering Numbering = inArabic;
    QChar Bullet = '-';
    bool HasNote = false;
    qint64 FolderID = -1;
    int AttachmentCount = -1;
    bool Active = true;
    bool ActIsActive = true;
    bool ActIsVisible = true;
    bool IsActive = false;
    bool IsVisible = false;
    TReviewMarks Marks;

protected:
    /// Appends a child of the kind's class.
    template <class Element>
    Element& AppendChild(qint64 id)
    {
        auto child = std::make_unique<Element>(id, static_cast<Element*>(this));
        Element& added = *child;
        added.FNo = Count();
        added.FOwner = FOwner;
        FItems.push_back(std::move(child));
        return added;
    }
    /// Derives the effective flags from the own ones and the activation rules.
    void DeriveEffectiveFlags(bool disabledActivators);

private:
    friend class TAuditDataTreeItem;

    TAuditDataTreeItem& RequireOwner() const;
    void ChangeMark(TReviewMarkKind kind, bool set, const QDateTime& date);

    qint64 FID;
    TAuditDataTreeElement* FParent;
    TAuditDataTreeItem* FOwner = nullptr;
    int FNo = 0;
    std::vector<std::unique_ptr<TAuditDataTreeElement>> FItems;
    TAuditDataRefItems FRefItems{*this};
    std::unique_ptr<IAuditDataAttachments> FFileAttachments;
    QString FNote;
    bool FNoteLoaded = false;
    bool FChanged = false;
    Record FStored;
};

/// The tree from the rows of a kind's tree procedure, parents before children: the first row without a parent is the
/// root, a row whose parent came before is its parent's next child, and any other row is left out with what is below
/// it. `read` fills each element from its row; what was read counts as stored. Null when no root row came.
template <class Element>
std::unique_ptr<Element> BuildElementTree(const std::vector<Record>& rows,
                                          const std::function<void(Element&, const Record&)>& read)
{
    std::unique_ptr<Element> root;
    std::map<qint64, Element*> elements;
    for (const Record& row : rows) {
        const qint64 id = RowValue(row, "ITEM_ID").toInt64();
        const Value parentID = RowValue(row, "PARENT_ID");
        Element* element = nullptr;
        if (parentID.isNull()) {
            if (root)
                continue;
            root = std::make_unique<Element>(id, nullptr);
            element = root.get();
        } else if (const auto parent = elements.find(parentID.toInt64()); parent != elements.end()) {
            element = &parent->second->AddChild(id);
        } else {
            continue;
        }
        read(*element, row);
        element->SetStoredValues(element->WorkingValues());
        elements[id] = element;
    }
    return root;
}

} // namespace quenley
