#include "engagement/views/item_commands.h"

namespace quenley {

bool TItemReviewRules::CanComplete(const IAuditDataItem& item)
{
    return CanEditAt(item.AccessLevel()) && !item.Checked();
}

bool TItemReviewRules::CanCheck(const IAuditDataItem& item, IAuditDataMethod& engagement)
{
    const bool reviewer = item.AccessLevel() == aalController || engagement.IsManager() || engagement.IsPartner();
    if (!reviewer)
        return false;
    return !item.Checked() || (!item.CheckedByPartner() && engagement.IsPartner()) ||
           (!item.CheckedByManager() && engagement.IsManager());
}

bool TItemReviewRules::CanUncheck(const IAuditDataItem& item, IAuditDataMethod& engagement)
{
    if (!item.CheckedBySomeone())
        return false;
    return engagement.IsPartner() || (engagement.IsManager() && !item.CheckedByPartner()) ||
           (item.AccessLevel() == aalController && !item.CheckedByPartner() && !item.CheckedByManager());
}

} // namespace quenley
