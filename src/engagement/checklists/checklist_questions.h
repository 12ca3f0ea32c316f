#pragma once

#include "core/modules/engagement_elements.h"
#include "core/types/audit_types.h"
#include "platform/data/value.h"

#include <QCoreApplication>
#include <QDateTime>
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

/// One mark of a question: set or not, when and by whom.
struct TChecklistMark
{
    bool Set = false;
    QDateTime On;
    qint64 By = -1;
};

/// A question of an engagement's checklist, the root line included. The structure comes from the methodology and
/// is never changed here; the answer, note, folder and marks are the team's work.
class TAuditDataItemChecklistItems
{
public:
    explicit TAuditDataItemChecklistItems(qint64 id, TAuditDataItemChecklistItems* parent = nullptr);

    qint64 ID() const { return FID; }
    TAuditDataItemChecklistItems* Parent() const { return FParent; }
    int Count() const { return int(FItems.size()); }
    /// Throws an Error for an index out of range.
    TAuditDataItemChecklistItems& GetItem(int index) const;
    TAuditDataItemChecklistItems& AddChild(qint64 id);
    /// Among its siblings, from 0, shown or not.
    int No() const { return FNo; }

    /// What the question shows before its code, by the marking that its parent gives its children.
    QString GetNumbering() const;
    /// Number, code and name.
    QString Caption() const;
    /// Switched on by the answers above it: the root and its children always; deeper, when the parent is enabled and
    /// either a caption line or answered as the question's activation asks.
    bool Enabled() const;
    /// The weight of its own answer, unless it is a caption or disabled, and those of all below it. Whether a question
    /// is active plays no part.
    int Weight() const;
    bool CheckedBySomeone() const { return Checked.Set || CheckedByManager.Set || CheckedByPartner.Set; }
    /// What the current employee may do with the question, given his level on the checklist paper: read once anyone
    /// reviewed it, and read when another member completed it, unless he controls the paper. Never more than
    /// `itemPermissions`, the paper's own.
    TAuditAccessLevel AccessPermissions(TAuditAccessLevel itemLevel, TAuditAccessLevel itemPermissions,
                                        qint64 currentEmployee) const;

    QString Shif;
    QString Name;
    QString Description;
    bool InfoCaption = false;
    TItemOrderType OrderType = iotNone;
    TItemNumbering Numbering = inArabic;
    QChar Bullet = '-';
    TItemRefType RefType = irtElements;
    TChecklistItemActivation ActivationOn = ciaBoth;
    int WeightOnY = 0;
    int WeightOnN = 0;
    TItemTriState DefaultValue = itsNone;
    TItemTriState Value = itsNone;
    bool HasNote = false;
    qint64 FolderID = -1;
    bool Active = true;
    bool ActIsActive = true;
    bool ActIsVisible = true;
    bool IsActive = false;
    bool IsVisible = false;
    TChecklistMark Completed, Checked, CheckedByManager, CheckedByPartner;

private:
    friend std::unique_ptr<TAuditDataItemChecklistItems> BuildChecklistTree(const std::vector<Record>&, bool);

    qint64 FID;
    TAuditDataItemChecklistItems* FParent;
    int FNo = 0;
    std::vector<std::unique_ptr<TAuditDataItemChecklistItems>> FItems;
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
