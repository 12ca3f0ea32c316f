#include "core/modules/item_parts.h"

#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley {
namespace {

std::map<std::type_index, TItemParts::TFactory>& Factories()
{
    static std::map<std::type_index, TItemParts::TFactory> factories;
    return factories;
}

} // namespace

void TItemParts::Register(std::type_index type, TFactory factory)
{
    Factories()[type] = std::move(factory);
}

bool TItemParts::Has(std::type_index type)
{
    return Factories().contains(type);
}

IModule& TItemParts::Get(std::type_index type, IAuditDataItem& item)
{
    if (!Has(type))
        throw Error(QCoreApplication::translate("TEngagementParts", "This function is not available."));
    std::unique_ptr<IModule>& part = FParts[type];
    if (!part)
        part = Factories()[type](item);
    return *part;
}

void TItemParts::SaveAll()
{
    for (const auto& [type, part] : FParts)
        if (auto* state = dynamic_cast<IAuditDataItemPartState*>(part.get()))
            state->Save();
}

void TItemParts::UnloadAll()
{
    for (const auto& [type, part] : FParts)
        if (auto* state = dynamic_cast<IAuditDataItemPartState*>(part.get()))
            state->Unload();
}

} // namespace quenley
