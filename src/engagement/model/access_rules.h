#pragma once

#include "core/rights/element_access.h"

#include <vector>

namespace quenley {

// The rules that turn a member's stored level and an element's marks into what the member may do with it. Sections
// and papers share them; a paper adds its read-only state.

/// A paper is read-only below Full, once the reviewer checked it, and, below Controller, when another completed it.
bool ItemIsReadOnly(TAuditAccessLevel level, const TReviewMarks& marks, qint64 currentEmployee);

/// The mark that a review by the current user sets: the partner's, else the manager's, else the reviewer's.
TReviewMarkKind ReviewMarkOfRole(bool isPartner, bool isManager);

/// The marks that the current user's "Not checked" of his role's mark KIND clears, in the order they are written: his
/// role's own when it is set, and for the manager or the partner also the reviewer's mark when his own check set it in
/// his name and no other manager's or partner's mark stands on it. Otherwise one who checked a paper that nobody had
/// reviewed could never take it back.
std::vector<TReviewMarkKind> MarksTakenBack(TReviewMarkKind kind, const TReviewMarks& marks, qint64 currentEmployee);

} // namespace quenley
