#pragma once

// A working paper whose content is a tree of elements (tree_element.h): a checklist or an audit program. The paper
// owns the tree and does all its writes:
//
//  - Immediate writes (an answer, a note) run in a transaction of their own; a save of the paper writes, in the
//    paper's transaction and as one whole, the working columns of every element that changed. Only changed columns
//    are written.
//  - Every write reads the stored row back. The kinds' views refuse differently (the checklist's trigger skips the
//    write silently, the program's raises an error); either way the element takes back what is stored, and the user is
//    told. An element that the read-back no longer finds (taken out of the paper by a colleague, or a paper no
//    longer the member's to read) is told as a record gone. A save in which anything was refused or failed is rolled
//    back whole; the other edits stay pending.
//  - Marks are written at once, one statement per mark, and read back the same way.
//  - References are added and removed through the kind's procedures, for a member who may change the engagement's
//    copy of its methodology; a paper is listed once however often it is added.
//
// A kind supplies its statements (`TTreeItemStatements`), builds the tree in DoLoad and hands it over with SetRoot.

#include "engagement/checklists/tree_element.h"
#include "engagement/model/audit_data_item.h"

namespace quenley {

/// The statements of one kind. Each names :ITEM_ID and :AUDIT_ID.
struct TTreeItemStatements
{
    /// Writes one working column, `%column%`, from :VALUE; a variant for each column that the elements store.
    const Sql& StoreColumn;
    /// Writes one mark, `%mark%` of ReviewMarkVariants, from :FLAG and :MARKED_ON.
    const Sql& StoreMark;
    /// The element's working columns and marks as stored, for a member who may read the paper.
    const Sql& StoredRow;
    /// The element's note.
    const Sql& LoadNote;
    /// The element's attachment folder, made when it has none.
    const Sql& Folder;
    /// Add and remove a reference to :STEPITEM_ID.
    const Sql& AddReference;
    const Sql& RemoveReference;
    /// The reference of the element to :STEPITEM_ID, and all of the element's references in order.
    const Sql& Reference;
    const Sql& References;
};

class TAuditDataTreeItem : public TAuditDataItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTreeItem)

public:
    TAuditDataTreeItem(const TAuditDataItemPlace& place, QString itemType, const TTreeItemStatements& statements);
    ~TAuditDataTreeItem() override;

    /// Null until loaded, and when no root row came.
    TAuditDataTreeElement* RootElement() const { return FRoot.get(); }
    /// While on, answers and notes are only held and the next save writes them.
    bool CachedUpdates() const { return FCachedUpdates; }
    void SetCachedUpdates(bool cached) { FCachedUpdates = cached; }
    /// The paper's own data or anything in the tree.
    bool GetChanged() const;

    // What the elements ask of their paper.
    /// Writes the element's changed columns in a transaction of its own, or only marks the tree changed while
    /// updates are cached. A refused column takes back what is stored and raises an error; on any other failure the
    /// changed columns get back the values known to be stored.
    void StoreElement(TAuditDataTreeElement& element);
    QString ReadNote(const TAuditDataTreeElement& element);
    /// Writes these marks of the element. A refused one takes back what is stored and raises an error; on any other
    /// failure the element gets back the marks it had `before`.
    void StoreMarks(TAuditDataTreeElement& element, const std::vector<TReviewMarkKind>& kinds,
                    const TReviewMarks& before);
    qint64 MakeFolder(TAuditDataTreeElement& element);
    void AddReference(TAuditDataTreeElement& element, qint64 itemID);
    void RemoveReference(TAuditDataTreeElement& element, qint64 itemID);
    void ReloadReferences(TAuditDataTreeElement& element);

    /// The elements by ID.
    std::map<qint64, TAuditDataTreeElement*> ElementsByID() const;

    /// Whether the member may add and remove the element's references: the engagement is open and lets its copy of the
    /// methodology be changed, the user may write methodologies, he has full access to the paper, and neither the
    /// paper nor the element is signed off for him: a review mark, or another's completion where he does not control
    /// the paper.
    bool CanChangeReferences(TAuditDataTreeElement& element);

protected:
    void SetRoot(std::unique_ptr<TAuditDataTreeElement> root);
    /// The kind's reference for a row of its reference view; the base makes a plain one.
    virtual std::unique_ptr<TAuditDataTreeRefItem> NewReference(TAuditDataTreeElement& owner, const Query& row);
    /// What the kind's procedure takes beyond the element, the engagement and the paper.
    virtual Params AddReferenceParams() const { return {}; }
    /// Reads in `read` what every kind loads: the member's access to the paper (`access`, with ACTUAL_ACCESS_LEVEL
    /// and CAN_SAVE; no row for one outside the team), the tree from the rows of `elements` made by `build`, and all
    /// the references of its elements (`references`). Each statement names what it needs of `key`.
    void LoadTree(Transaction& read, const Params& key, const Sql& access, const Sql& elements, const Sql& references,
                  const std::function<std::unique_ptr<TAuditDataTreeElement>(const std::vector<Record>&)>& build);
    /// Appends the rows of a reference query to the elements named by their ITEM_ID; others are passed over.
    void ReadReferences(Query& rows, const std::map<qint64, TAuditDataTreeElement*>& elements);
    void DoSave() override;
    void DoUnload() override;

private:
    /// Writes the changed columns of one element in `transaction` and reads them back. False when any was refused:
    /// those are restored from what is stored.
    bool WriteElement(Transaction& transaction, TAuditDataTreeElement& element, const Record& columns);
    Params Key(const TAuditDataTreeElement& element) const;

    const TTreeItemStatements& FStatements;
    std::unique_ptr<TAuditDataTreeElement> FRoot;
    /// Lives as long as the tree, so that a rollback after the tree is gone touches nothing.
    std::unique_ptr<QObject> FTreeGuard;
    bool FCachedUpdates = false;
};

/// The message of a write that the database did not store.
QString RefusedWriteMessage();

} // namespace quenley
