#include "services/dashboard/dashboard_item.h"

#include "platform/system/internal_error.h"

namespace quenley {
namespace {

std::vector<std::pair<QString, TDashboardItemFactory>>& ItemClasses()
{
    static std::vector<std::pair<QString, TDashboardItemFactory>> classes;
    return classes;
}

} // namespace

TVelDashboardCustomItem::~TVelDashboardCustomItem()
{
    ReleaseFrame();
}

QWidget& TVelDashboardCustomItem::Frame()
{
    if (!FFrame)
        FFrame = CreateFrame();
    return *FFrame;
}

void TVelDashboardCustomItem::ReleaseFrame()
{
    delete FFrame.data();
    FFrame = nullptr;
}

void RegisterDashboardItemClass(const QString& id, TDashboardItemFactory make)
{
    auto& classes = ItemClasses();
    if (std::ranges::any_of(classes, [&](const auto& entry) { return entry.first == id; }))
        throw InternalError(QString("A dashboard tile \"%1\" is registered already.").arg(id));
    classes.emplace_back(id, std::move(make));
}

std::vector<std::unique_ptr<TVelDashboardCustomItem>> CreateDashboardItems()
{
    std::vector<std::unique_ptr<TVelDashboardCustomItem>> items;
    for (const auto& entry : ItemClasses())
        items.push_back(entry.second());
    return items;
}

bool AnyDashboardItemClass()
{
    return !ItemClasses().empty();
}

} // namespace quenley
