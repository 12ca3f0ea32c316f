#include "engagement/model/cached_lists.h"

#include "engagement/model/audit_data_method.h"

namespace quenley {

IAuditDataItem* TAuditDataCachedItemsList::GetItem(qint64 id)
{
    if (const auto found = FItems.find(id); found != FItems.end())
        return found->second.get();
    std::unique_ptr<IAuditDataItem> item = FMethod.GetItem(id);
    if (!item)
        return nullptr;
    return FItems.emplace(id, std::move(item)).first->second.get();
}

TAuditDataStep* TAuditDataCachedStepsList::GetStep(qint64 id)
{
    if (const auto found = FSteps.find(id); found != FSteps.end())
        return found->second.get();
    auto* engagement = dynamic_cast<TAuditDataMethod*>(&FMethod);
    std::unique_ptr<TAuditDataStep> step = engagement ? engagement->GetStep(id) : nullptr;
    if (!step)
        return nullptr;
    return FSteps.emplace(id, std::move(step)).first->second.get();
}

} // namespace quenley
