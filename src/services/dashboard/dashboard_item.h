#pragma once

#include "platform/xml/xml.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace quenley {

/// A tile of the dashboard, which a feature contributes. Its frame is made on the first request and may be released
/// at any time, when the tile leaves the screen; the next request makes it again.
class TVelDashboardCustomItem
{
public:
    TVelDashboardCustomItem() = default;
    TVelDashboardCustomItem(const TVelDashboardCustomItem&) = delete;
    TVelDashboardCustomItem& operator=(const TVelDashboardCustomItem&) = delete;
    virtual ~TVelDashboardCustomItem();

    /// Unique among the tiles and usable in names, such as "UserTasks". It is stored in every user's layout, so it
    /// never changes.
    virtual QString ID() const = 0;
    /// The caption, in the current language.
    virtual QString Name() const = 0;
    /// Offers a "Configure" or a "Refresh" button in its caption.
    virtual bool IsConfigurable() const { return false; }
    virtual bool IsUpdateable() const { return false; }
    virtual void Configure() {}
    virtual void Refresh() {}
    /// Its own settings under the root of the dashboard's configuration document.
    virtual void Load(const xml::Element& config) = 0;
    virtual void Save(const xml::Element& config) = 0;

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible) { FVisible = visible; }

    QWidget& Frame();
    bool HasFrame() const { return !FFrame.isNull(); }
    void ReleaseFrame();

protected:
    virtual QWidget* CreateFrame() = 0;

private:
    bool FVisible = false;
    QPointer<QWidget> FFrame;
};

using TDashboardItemFactory = std::function<std::unique_ptr<TVelDashboardCustomItem>()>;

/// Adds a kind of tile under its identifier; a second kind with the same one throws InternalError. Called from the
/// feature's Register function, before the dashboard is made.
void RegisterDashboardItemClass(const QString& id, TDashboardItemFactory make);

template <std::derived_from<TVelDashboardCustomItem> T>
void RegisterDashboardItemClass()
{
    RegisterDashboardItemClass(T().ID(), [] { return std::make_unique<T>(); });
}

/// Registers `make` for the identifier in place of whatever kind a feature registers under it, before or after this
/// call: a test's own tiles where the shipped layout names a feature's.
void StandInForDashboardItemClass(const QString& id, TDashboardItemFactory make);

/// The kinds of tiles and their stand-ins as they stand; what a caller takes it puts back with
/// RestoreDashboardItemClasses.
struct TDashboardItemClasses
{
    std::vector<std::pair<QString, TDashboardItemFactory>> Classes;
    std::map<QString, TDashboardItemFactory> StandIns;
};
TDashboardItemClasses DashboardItemClasses();
void RestoreDashboardItemClasses(TDashboardItemClasses classes);

/// One new tile of each kind, in the order of registration.
std::vector<std::unique_ptr<TVelDashboardCustomItem>> CreateDashboardItems();
bool AnyDashboardItemClass();

} // namespace quenley
