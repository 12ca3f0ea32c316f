/*
 * Decides from a member's level and the review marks whether a paper is read-only, which mark a
 * role sets and which marks a withdrawal clears. The functions read their arguments alone and
 * store nothing; writing the result is up to the caller.
 */
#include "engagement/model/access_rules.h"

namespace quenley {

bool ItemIsReadOnly(TAuditAccessLevel level, const TReviewMarks& marks, qint64 currentEmployee)
{
    if (level < aalFull || marks.Checked.Set)
        return true;
    // A controller may change a paper that a colleague completed, but not a checked one, because
    // that test has come first.
    if (level == aalController || !marks.Completed.Set)
        return false;
    return marks.Completed.By != currentEmployee;
}

TReviewMarkKind ReviewMarkOfRole(bool isPartner, bool isManager)
{
    if (isPartner)
        return TReviewMarkKind::CheckedByPartner;
    return isManager ? TReviewMarkKind::CheckedByManager : TReviewMarkKind::Checked;
}

std::vector<TReviewMarkKind> MarksTakenBack(TReviewMarkKind kind, const TReviewMarks& marks, qint64 currentEmployee)
{
    std::vector<TReviewMarkKind> cleared;
    if (marks[kind].Set)
        cleared.push_back(kind);
    if (kind != TReviewMarkKind::CheckedByManager && kind != TReviewMarkKind::CheckedByPartner)
        return cleared;
    const TReviewMarkKind other = kind == TReviewMarkKind::CheckedByManager ? TReviewMarkKind::CheckedByPartner
                                                                            : TReviewMarkKind::CheckedByManager;
    // If employee 7 as manager takes back his mark and Checked is also his, the result is
    // CheckedByManager, then Checked; with the partner's mark set it is CheckedByManager alone. A
    // negative employee ID never matches, even if By holds the same number.
    if (marks.Checked.Set && marks.Checked.By == currentEmployee && currentEmployee >= 0 && !marks[other].Set)
        cleared.push_back(TReviewMarkKind::Checked);
    return cleared;
}

} // namespace quenley
