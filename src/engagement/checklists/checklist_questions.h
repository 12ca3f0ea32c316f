#pragma once

#include "engagement/checklists/tree_element.h"

#include <map>
#include <memory>
#include <vector>

namespace quenley {

/// The conclusion texts of a checklist, each reached at a number of points, in ascending order of points.
class TAuditDataItemChecklistConclusions
{
public:
    struct Entry
    {
        int Points = 0;
        QString Text;
    };

    void Add(int points, const QString& message) { FItems.push_back({points, message}); }
    const std::vector<Entry>& Items() const { return FItems; }
    /// The text of the last threshold that the score reaches, with the threshold: "Low (10)". Empty when the score
    /// reaches none. Among equal thresholds the last one wins.
    QString GetConclusion(int score) const;

private:
    std::vector<Entry> FItems;
};

class TAuditDataItemChecklistItems;

/// A reference of a question to a paper, switched on by the question's answer.
class TAuditDataItemChecklistRefItem : public TAuditDataTreeRefItem
{
public:
    TAuditDataItemChecklistRefItem(TAuditDataItemChecklistItems& owner, qint64 itemID, QString itemType);

    TChecklistItemActivation ActivationOn = ciaBoth;

    void Read(const Query& row) override;
};

/// A question of an engagement's checklist, the root line included. The structure comes from the methodology and
/// is never changed here; the answer, note, folder and marks are the team's work. The answer is the working column
/// ITEM_VALUE, beside the note and folder of every tree element.
class TAuditDataItemChecklistItems : public TAuditDataTreeElement
{
public:
    explicit TAuditDataItemChecklistItems(qint64 id, TAuditDataItemChecklistItems* parent = nullptr);

    TAuditDataItemChecklistItems* Parent() const
    {
        return static_cast<TAuditDataItemChecklistItems*>(TAuditDataTreeElement::Parent());
    }
    /// Throws an Error for an index out of range.
    TAuditDataItemChecklistItems& GetItem(int index) const
    {
        return static_cast<TAuditDataItemChecklistItems&>(Element(index));
    }
    TAuditDataItemChecklistItems& AddChild(qint64 id) { return AppendChild<TAuditDataItemChecklistItems>(id); }
    /// Children that are shown: enabled and active.
    int VisibleCount() const;

    /// Switched on by the answers above it: the root and its children always; deeper, when the parent is enabled and
    /// either a caption line or answered as the question's activation asks.
    bool Enabled() const override;
    /// The weight of its own answer, unless it is a caption or disabled, and those of all below it. Whether a question
    /// is active plays no part.
    int Weight() const;
    bool CheckedBySomeone() const { return Marks.CheckedBySomeone(); }
    /// Shown in the answering window: enabled and active.
    bool Shown() const { return Enabled() && IsActive; }

    /// Stores a different answer at once (see TAuditDataTreeItem::StoreElement).
    void SetValue(TItemTriState value);

    /// On when the question is, and the question is a caption or answered as the reference's activation asks.
    bool ReferenceOn(const TAuditDataTreeRefItem& reference) const override;

    quenley::Record WorkingValues() const override;
    void RestoreWorkingValue(const QString& column, const quenley::Value& stored) override;

    bool InfoCaption = false;
    TItemRefType RefType = irtElements;
    TChecklistItemActivation ActivationOn = ciaBoth;
    int WeightOnY = 0;
    int WeightOnN = 0;
    TItemTriState DefaultValue = itsNone;
    TItemTriState Value = itsNone;
};

/// The stored answer -1, 0 or 1 as an answer; null gives `fallback`.
TItemTriState StoredTriState(const Value& value, TItemTriState fallback);
/// The answer as stored: -1, 0 or 1.
inline int TriStateToStored(TItemTriState value)
{
    return int(value) - 1;
}
/// Whether a question or a reference switched on by `activation` is on under a parent answered `answer`.
bool ActivationMatches(TChecklistItemActivation activation, TItemTriState answer);

/// The question tree from the rows of the checklist, parents before children: the first row without a parent is
/// the root, a row whose parent came before is its parent's next child, any other row is left out. The root is a
/// caption that weighs nothing and is never switched off by the activation rules. Null when no root row came.
/// With `disabledActivators` the engagement's activation rules switch nothing off.
std::unique_ptr<TAuditDataItemChecklistItems> BuildChecklistTree(const std::vector<Record>& rows,
                                                                 bool disabledActivators);

} // namespace quenley
