#include "engagement/model/item_classes.h"

#include <map>

namespace quenley {
namespace {

std::map<QString, TAuditDataItemClasses::TCreator>& Creators()
{
    static std::map<QString, TAuditDataItemClasses::TCreator> creators;
    return creators;
}

} // namespace

void TAuditDataItemClasses::Register(const QString& itemType, TCreator creator)
{
    Creators().try_emplace(itemType, std::move(creator));
}

bool TAuditDataItemClasses::Has(const QString& itemType)
{
    return Creators().contains(itemType);
}

std::unique_ptr<TAuditDataItem> TAuditDataItemClasses::Create(const TAuditDataItemPlace& place, const QString& itemType)
{
    const auto found = Creators().find(itemType);
    if (found == Creators().end())
        return std::make_unique<TAuditDataItemUnknown>(place, itemType);
    return found->second(place);
}

} // namespace quenley
