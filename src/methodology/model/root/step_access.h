#pragma once

#include "core/modules/engagement_elements.h"

#include <map>
#include <optional>
#include <set>

namespace quenley {

class TMethodStore;

/// The level of the login on every section and paper of the library's methodologies: control with "Methods" at write,
/// else read, so that a reader's editors show all and change nothing, which the server would refuse.
TAuditAccessLevel LibraryAccess();

/// What the current member may do with each section and paper of an engagement's copy of its methodology: his level
/// there and the section's marks, as the engagement's own windows read them, for the whole copy at once. In a
/// methodology itself it is LibraryAccess everywhere.
class TStepAccess
{
public:
    explicit TStepAccess(TMethodStore& store) : FStore(store) {}

    /// The stored level. The server changes a section, or what it holds, only at Full.
    TAuditAccessLevel Level(qint64 stepID);
    /// The level as the section's marks leave it. The server puts a section or a paper under it only at Full.
    TAuditAccessLevel Permissions(qint64 stepID);
    /// The stored level on a paper. The server changes the paper at Full, and shows what it holds from Read.
    TAuditAccessLevel ItemLevel(qint64 itemID);
    /// Whether the paper is signed off for him, which keeps its approach as it was signed: a review mark, or
    /// another member's completion where he does not control the paper.
    bool ItemSignedOff(qint64 itemID);
    /// Whether deleting the paper would take signed work with it, which the server refuses: it, or one of its questions
    /// or procedures, is signed off for him.
    bool ItemKeepsSignedWork(qint64 itemID);
    /// Whether the section, a section below it or one of their papers keeps work signed off for him, as the server
    /// judges it, which keeps the section from being deleted and, below the team leader, from being set inactive. The
    /// server answers for the sections he has full access to, once.
    bool StepHoldsSignedWork(qint64 stepID);
    /// Whether he leads the engagement's team, who sets whether each section is visible and active at any level.
    bool LeadsTeam();

private:
    struct TEntry
    {
        TAuditAccessLevel Level = aalDenied;
        TReviewMarks Marks;
        qint64 ParentID = -1;
    };

    /// A section that is not known yet, such as one added since, makes the copy be read again, once.
    const TEntry& Entry(qint64 stepID);
    void Read();
    void ReadItems();
    /// The papers that keep signed work, read once.
    void ReadSignedWork();

    TMethodStore& FStore;
    std::map<qint64, TEntry> FSteps;
    struct TItemEntry
    {
        TAuditAccessLevel Level = aalDenied;
        bool SignedOff = false;
        qint64 StepID = -1;
    };
    const TItemEntry& ItemEntry(qint64 itemID);

    std::map<qint64, TItemEntry> FItems;
    std::optional<bool> FLeadsTeam;
    std::optional<std::set<qint64>> FPapersKeepingWork;
    std::optional<std::set<qint64>> FStepsHoldingWork;
};

} // namespace quenley
