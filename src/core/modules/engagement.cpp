/*
 * Keeps two program-wide tables of factories, one by interface type and one by layout number,
 * which features fill by registering. A part is made on the first request and then kept in the
 * engagement's own map, whereas the window factory runs at every call.
 */
#include "core/modules/engagement.h"

#include "core/modules/registrations.h"
#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley {

std::map<std::type_index, TEngagementParts::TFactory>& registries::EngagementParts()
{
    static std::map<std::type_index, TEngagementParts::TFactory> factories;
    return factories;
}

namespace {

auto& Factories()
{
    return registries::EngagementParts();
}

} // namespace

void TEngagementParts::Register(std::type_index type, TFactory factory)
{
    Factories()[type] = std::move(factory);
}

bool TEngagementParts::Has(std::type_index type)
{
    return Factories().contains(type);
}

IModule& TEngagementParts::Get(std::type_index type, IAuditDataMethod& engagement)
{
    // Checked before the map is touched, so an unregistered type leaves no entry behind.
    if (!Has(type))
        throw Error(QCoreApplication::translate("TEngagementParts", "This function is not available."));
    // Inserts a null entry on first request. If the factory throws, the entry stays null and the
    // next request tries again. The reference stays valid even when the factory asks for other
    // parts, since std::map insertions move nothing.
    std::unique_ptr<IModule>& part = FParts[type];
    if (!part)
        part = Factories()[type](engagement);
    return *part;
}

namespace {

std::map<int, TEngagementWindowFactory>& WindowFactories()
{
    static std::map<int, TEngagementWindowFactory> factories;
    return factories;
}

} // namespace

void RegisterEngagementWindow(int layout, TEngagementWindowFactory factory)
{
    WindowFactories()[layout] = std::move(factory);
}

bool HasEngagementWindow(int layout)
{
    return WindowFactories().contains(layout);
}

QWidget* CreateEngagementWindow(int layout, IAuditDataMethod& engagement)
{
    const auto found = WindowFactories().find(layout);
    if (found == WindowFactories().end())
        throw Error(QCoreApplication::translate("TEngagementParts", "This function is not available."));
    return found->second(engagement);
}

} // namespace quenley
