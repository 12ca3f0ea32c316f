#pragma once

#include "engagement/model/audit_data_item.h"

#include <functional>

namespace quenley {

/// The engagement's class of each kind of paper, registered by the feature of the kind under the identifiers of the
/// methodology's kinds. An identifier without a class gives the unknown paper, which keeps the identifier.
class TAuditDataItemClasses
{
public:
    using TCreator = std::function<std::unique_ptr<TAuditDataItem>(const TAuditDataItemPlace&)>;

    static void Register(const QString& itemType, TCreator creator);
    static bool Has(const QString& itemType);
    static std::unique_ptr<TAuditDataItem> Create(const TAuditDataItemPlace& place, const QString& itemType);
};

template <std::derived_from<TAuditDataItem> Item>
void RegisterAuditDataItemClass(const QString& itemType)
{
    TAuditDataItemClasses::Register(itemType,
                                    [](const TAuditDataItemPlace& place) { return std::make_unique<Item>(place); });
}

} // namespace quenley
