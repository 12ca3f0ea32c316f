#pragma once

#include "core/modules/engagement_elements.h"

#include <map>
#include <optional>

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
    /// Whether he leads the engagement's team, who sets whether each section is visible and active at any level.
    bool LeadsTeam();

private:
    struct TEntry
    {
        TAuditAccessLevel Level = aalDenied;
        TReviewMarks Marks;
    };

    /// A section that is not known yet, such as one added since, makes the copy be read again, once.
    const TEntry& Entry(qint64 stepID);
    void Read();
    void ReadItems();

    TMethodStore& FStore;
    std::map<qint64, TEntry> FSteps;
    struct TItemEntry
    {
        TAuditAccessLevel Level = aalDenied;
        bool SignedOff = false;
    };
    const TItemEntry& ItemEntry(qint64 itemID);

    std::map<qint64, TItemEntry> FItems;
    std::optional<bool> FLeadsTeam;
};

} // namespace quenley
