/*
 * Maps interface types to factories for the whole process, while each registry object keeps the
 * instances it has made. A request looks among the instances first and only then calls a factory.
 * Release empties the list from its end.
 */
#include "core/services/service_registry.h"

#include "core/modules/registrations.h"
#include "platform/system/error.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <map>

namespace quenley {

std::map<std::type_index, std::function<std::shared_ptr<void>()>>& registries::Modules()
{
    static std::map<std::type_index, std::function<std::shared_ptr<void>()>> factories;
    return factories;
}

namespace {

auto& Factories()
{
    return registries::Modules();
}

} // namespace

TServiceRegistry::~TServiceRegistry()
{
    Release();
}

void TServiceRegistry::Release()
{
    const QScopedValueRollback releasing(FReleasing, true);
    while (!FInstances.empty()) {
        // Taken off the list before it is destroyed, so a destructor that asks for services finds
        // the list intact and without its own entry.
        const auto youngest = std::move(FInstances.back());
        FInstances.pop_back();
    }
}

void TServiceRegistry::AddFactory(std::type_index type, std::function<std::shared_ptr<void>()> factory)
{
    Factories().insert_or_assign(type, std::move(factory));
}

bool TServiceRegistry::HasFactory(std::type_index type)
{
    return Factories().contains(type);
}

void* TServiceRegistry::Instance(std::type_index type)
{
    for (const auto& [instanceType, instance] : FInstances) {
        if (instanceType == type)
            return instance.get();
    }
    // During a release, services still on the list have been found above; only making new ones is
    // refused.
    if (FReleasing || !HasFactory(type))
        throw Error(QCoreApplication::translate("TServiceRegistry", "This function is not available."));

    // The service may ask for others while it is being made.
    auto instance = Factories().at(type)();
    // Appended after its factory has returned. If A asks for B while being made, the order is B,
    // A, and A is released before the B it uses.
    return FInstances.emplace_back(type, std::move(instance)).second.get();
}

} // namespace quenley
