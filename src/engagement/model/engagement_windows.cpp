#include "engagement/model/engagement_windows.h"

#include "platform/system/error.h"

#include <QCoreApplication>

#include <map>

namespace quenley {
namespace {

std::map<TMethodEditType, TEngagementWindowFactory>& Factories()
{
    static std::map<TMethodEditType, TEngagementWindowFactory> factories;
    return factories;
}

} // namespace

void RegisterEngagementWindow(TMethodEditType layout, TEngagementWindowFactory factory)
{
    Factories()[layout] = std::move(factory);
}

bool HasEngagementWindow(TMethodEditType layout)
{
    return Factories().contains(layout);
}

QWidget* CreateEngagementWindow(TMethodEditType layout, IAuditDataMethod& engagement)
{
    const auto found = Factories().find(layout);
    if (found == Factories().end())
        throw Error(QCoreApplication::translate("TEngagementParts", "This function is not available."));
    return found->second(engagement);
}

} // namespace quenley
