#pragma once

#include "core/modules/engagement.h"

namespace quenley {

/// When the review commands of a working paper are open to the current user. The sections' tree, the papers' list
/// and the pop-up menus all follow these, judging the paper by its stored level.
struct TItemReviewRules
{
    /// "Completed" and "Uncompleted": at least Full access, and nobody has checked it yet.
    static bool CanComplete(const IAuditDataItem& item);
    /// "Checked": a controller, the manager or the partner, while the paper lacks the mark that this user would set.
    static bool CanCheck(const IAuditDataItem& item, IAuditDataMethod& engagement);
    /// "Not checked": the partner always, the manager until the partner has checked, a controller until the manager
    /// or the partner has.
    static bool CanUncheck(const IAuditDataItem& item, IAuditDataMethod& engagement);
};

} // namespace quenley
