#include "services/dashboard/dashboard_item.h"

#include "platform/system/internal_error.h"

namespace quenley {
namespace {

std::vector<std::pair<QString, TDashboardItemFactory>>& ItemClasses()
{
    // A vector keeps the order of registration, in which the tiles are created. Being local to the
    // function, it is constructed on the first call, however early that comes.
    static std::vector<std::pair<QString, TDashboardItemFactory>> classes;
    return classes;
}

std::map<QString, TDashboardItemFactory>& StandIns()
{
    static std::map<QString, TDashboardItemFactory> standIns;
    return standIns;
}

} // namespace

TVelDashboardCustomItem::~TVelDashboardCustomItem()
{
    ReleaseFrame();
}

QWidget& TVelDashboardCustomItem::Frame()
{
    // The guarded pointer also turns null when a parent widget deletes the frame, so the next
    // request makes a new one.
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
    const bool known = std::ranges::any_of(classes, [&](const auto& entry) { return entry.first == id; });
    if (known && StandIns().contains(id))
        return;
    if (known)
        throw InternalError(QString("A dashboard tile \"%1\" is registered already.").arg(id));
    classes.emplace_back(id, std::move(make));
}

void StandInForDashboardItemClass(const QString& id, TDashboardItemFactory make)
{
    // The factory is copied here, because the code below moves it into the list. A kind already
    // listed is replaced at its place, so the order stays.
    StandIns()[id] = make;
    auto& classes = ItemClasses();
    const auto it = std::ranges::find(classes, id, &std::pair<QString, TDashboardItemFactory>::first);
    if (it == classes.end())
        classes.emplace_back(id, std::move(make));
    else
        it->second = std::move(make);
}

TDashboardItemClasses DashboardItemClasses()
{
    // Both tables are copied, so later registrations do not alter what the caller holds.
    return {ItemClasses(), StandIns()};
}

void RestoreDashboardItemClasses(TDashboardItemClasses classes)
{
    ItemClasses() = std::move(classes.Classes);
    StandIns() = std::move(classes.StandIns);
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
