#pragma once

#include "methodology/model/tree/step_item.h"
#include "methodology/xml/item_document.h"

namespace quenley {

/// Points from a line of a checklist or a program to an item of the same methodology. The texts are copies, for
/// display.
struct TAuditRefStepItem
{
    qint64 ID = -1;
    QString Shif = {};
    QString Name = {};
    QString ItemType = {};
    bool ReadOnly = false;
    /// For a checklist's question: at which answer the reference applies.
    TChecklistItemActivation ActiveOn = ciaBoth;

    static TAuditRefStepItem To(const TBasicStepItem& item, bool readOnly = false);
    QString ShifName() const { return JoinShifName(Shif, Name); }
    bool operator==(const TAuditRefStepItem&) const = default;
};

/// The references of one line, in order. Their rows are the owner's to read and write; it is told of every change.
class TAuditRefStepItems
{
public:
    explicit TAuditRefStepItems(IAuditStructItem& owner) : FOwner(owner) {}

    int Count() const { return int(FItems.size()); }
    /// Here and below, a position outside the list is an error.
    const TAuditRefStepItem& operator[](int index) const;
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    /// The item itself; null when it is gone or its section is not in memory.
    TBasicStepItem* Item(int index) const;

    /// Returns the position.
    int Add(TAuditRefStepItem reference);
    void SetReadOnly(int index, bool readOnly);
    void SetActiveOn(int index, TChecklistItemActivation activeOn);
    void Delete(int index);
    /// The items whose references were deleted since the list was last cleared.
    const std::vector<qint64>& DeletedRefItems() const { return FDeletedRefItems; }
    /// The owner is not told.
    void Clear();
    /// After the owner wrote the deletions.
    void ForgetDeleted() { FDeletedRefItems.clear(); }
    void Assign(const TAuditRefStepItems& source);

    /// Fills the element of one reference. A kind whose elements hold more uses this and LoadReference itself.
    void SaveReference(int index, const TXMLBRMPRefItemType& node) const;
    /// Adds a reference to the item's new copy or, unless a whole method is being read, to the item here that has its
    /// UID and namespace. Returns the position, or -1 when there is neither.
    int LoadReference(const TXMLBRMPRefItemType& node, const TImportContext& import);
    void SaveToXMLNode(const TXMLBRMPRefItemsType& node) const;
    void LoadFromXMLNode(const TXMLBRMPRefItemsType& node, const TImportContext& import);

private:
    IAuditStructItem& FOwner;
    std::vector<TAuditRefStepItem> FItems;
    std::vector<qint64> FDeletedRefItems;
};

} // namespace quenley
