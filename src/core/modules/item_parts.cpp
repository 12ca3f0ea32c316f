/*
 * Maps each interface type to a factory shared by the whole process, from which every TItemParts
 * builds its own parts on demand. A part enters FParts through Get, and only from then on do
 * SaveAll and UnloadAll reach it.
 */
#include "core/modules/item_parts.h"

#include "core/modules/registrations.h"
#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley {

std::map<std::type_index, TItemPartClass>& registries::PaperParts()
{
    static std::map<std::type_index, TItemPartClass> factories;
    return factories;
}

namespace {

auto& Factories()
{
    return registries::PaperParts();
}

} // namespace

void TItemParts::Register(std::type_index type, TFactory factory, std::function<bool()> available)
{
    Factories()[type] = {std::move(factory), std::move(available)};
}

bool TItemParts::Has(std::type_index type)
{
    const auto found = Factories().find(type);
    return found != Factories().end() && (!found->second.Available || found->second.Available());
}

IModule& TItemParts::Get(std::type_index type, IAuditDataItem& item)
{
    // Tested before FParts is touched, so an unregistered type leaves no empty slot behind.
    if (!Factories().contains(type))
        throw Error(QCoreApplication::translate("TEngagementParts", "This function is not available."));
    std::unique_ptr<IModule>& part = FParts[type];
    // If the factory throws, the slot stays null and the next Get tries again.
    if (!part)
        part = Factories()[type].Factory(item);
    return *part;
}

void TItemParts::SaveAll()
{
    // The cast gives null for a part without state and for a null slot, so both are passed over.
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
