#pragma once

#include "methodology/model/references.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace quenley {

class TAuditStructChecklist;
struct TXMLBRMPChecklistItemType;

/// One question of a checklist, or its root. New lines have negative IDs until the checklist is saved; a parent
/// remembers the stored lines that were removed below it until then.
class TAuditStructChecklistItem : public IAuditStructItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructChecklistItem)

public:
    TAuditStructChecklistItem(TAuditStructChecklist& step, TAuditStructChecklistItem* parent, qint64 id = -1);
    ~TAuditStructChecklistItem() override;

    qint64 ID() const override { return FID; }
    TBaseObjectType BaseObjectType() const override { return botChecklistItem; }
    TAuditMethod* Method() const override;
    TMethodStore& Store() const override;
    void DoChange() override;

    TAuditStructChecklist& Step() const { return FStep; }
    TAuditStructChecklistItem* Parent() const { return FParent; }
    bool IsRoot() const { return !FParent; }
    int Count() const { return int(FItems.size()); }
    TAuditStructChecklistItem& operator[](int index) const { return *FItems.at(index); }
    int Index() const;
    /// How deep below the root; the root is 0.
    int Level() const;
    bool Persist() const { return FPersist; }
    TAuditStructActivator Activator() const { return TAuditStructActivator(*this); }

    /// Appends a new child, or inserts it at `position`.
    TAuditStructChecklistItem& Add(int position = -1);
    /// Frees the child; the stored lines of its sub-tree are deleted on the next save.
    void Delete(int index);
    /// Moves `node`, a child of this line, under `destination` at `position` (-1 or past the end: last).
    void MoveTo(TAuditStructChecklistItem& node, TAuditStructChecklistItem& destination, int position);
    /// Whether `other` is this line or lies below it.
    bool Contains(const TAuditStructChecklistItem& other) const;

    /// Takes the presentation, texts and the children of the source; a clone keeps their IDs.
    void CopyFrom(const TAuditStructChecklistItem& source, bool clone);

    /// What the line shows before its text, by the marking that its parent gives its children.
    QString Numbering() const;

    QString Shif;
    QString Name;
    QString Description;
    TItemOrderType ItemOrderType = iotNone;
    TItemNumbering ItemNumbering = inArabic;
    QChar ItemBullet = QChar(0x2022);
    bool ItemInfoCaption = false;
    TItemRefType ItemRefType = irtElements;
    TChecklistItemActivation ItemActivationOn = ciaBoth;
    int ItemWeightOnY = 0;
    int ItemWeightOnN = 0;
    TItemTriState ItemDefaultValue = itsNone;
    qint64 UID = -1;
    TAuditRefStepItems RefElements{*this};

private:
    friend class TAuditStructChecklist;

    /// Writes this line's row and references; the line gets its ID first if it has none.
    void SaveRow();
    /// The rows of this line and the lines below it, parents first.
    void SaveTree();
    /// The stored lines that were removed anywhere in this sub-tree.
    void CollectDeleted(std::vector<qint64>& ids);
    void CollectStored(std::vector<qint64>& ids) const;
    void ResetRootDefaults();
    /// Makes this line and those below it new.
    void ForgetIDs();
    void SaveToXMLNode(const TXMLBRMPChecklistItemType& node) const;
    void LoadFromXMLNode(const TXMLBRMPChecklistItemType& node, TImportContext& import);

    TAuditStructChecklist& FStep;
    TAuditStructChecklistItem* FParent;
    qint64 FID;
    std::vector<std::unique_ptr<TAuditStructChecklistItem>> FItems;
    std::vector<qint64> FDeletedItems;
    bool FPersist = false;
};

/// The conclusions of a checklist: a text for each score from which it applies.
class TAuditStructChecklistConclusions
{
public:
    const std::map<int, QString>& Entries() const { return FEntries; }
    void Set(int points, const QString& text);
    void Remove(int points);
    void Clear();
    /// The values removed since the last save, which are not set again.
    const std::set<int>& Deleted() const { return FDeleted; }

private:
    friend class TAuditStructChecklist;

    std::map<int, QString> FEntries;
    std::set<int> FDeleted;
};

/// A checklist item of a methodology, or of an engagement's copy of one.
class TAuditStructChecklist : public TBasicStepItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructChecklist)

public:
    explicit TAuditStructChecklist(const TStepItemPlace& place);
    ~TAuditStructChecklist() override;

    TAuditStructChecklistItem& Checklist() const { return *FChecklist; }
    TAuditStructChecklistConclusions& Conclusion() { return FConclusion; }
    /// Replaces the entries by those of the other set.
    void SetConclusion(const TAuditStructChecklistConclusions& source);

    bool Edit() override;

protected:
    void LoadDetails() override;
    void UnloadDetails() override;
    void SaveDetails() override;
    void CopyDetails(TBasicStepItem& source, bool clone) override;
    void WriteDetails(const xml::Document& document) override;
    void ReadDetails(const xml::Document& document, TImportContext& import) override;
    std::vector<qint64> ReferencedItemIDs() const override;

private:
    void NewRoot();
    void SaveConclusions();

    std::unique_ptr<TAuditStructChecklistItem> FChecklist;
    TAuditStructChecklistConclusions FConclusion;
};

} // namespace quenley
