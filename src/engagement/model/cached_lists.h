#pragma once

#include "engagement/model/audit_data_step.h"

#include <map>
#include <memory>

namespace quenley {

/// The papers that one window or data module has opened by ID in one engagement. It owns them: what GetItem returns
/// is borrowed until Clear or the list's end.
class TAuditDataCachedItemsList
{
public:
    explicit TAuditDataCachedItemsList(IAuditDataMethod& method) : FMethod(method) {}

    /// Asks the engagement once per ID; null for an ID that it does not know, which is not kept.
    IAuditDataItem* GetItem(qint64 id);
    void Clear() { FItems.clear(); }

private:
    IAuditDataMethod& FMethod;
    std::map<qint64, std::unique_ptr<IAuditDataItem>> FItems;
};

/// The same for sections, each read on its own without its parent.
class TAuditDataCachedStepsList
{
public:
    explicit TAuditDataCachedStepsList(IAuditDataMethod& method) : FMethod(method) {}

    /// Read once per ID.
    TAuditDataStep* GetStep(qint64 id);
    void Clear() { FSteps.clear(); }

private:
    IAuditDataMethod& FMethod;
    std::map<qint64, std::unique_ptr<TAuditDataStep>> FSteps;
};

} // namespace quenley
