#pragma once

#include "services/dashboard/dashboard_item.h"

#include <QLabel>

#include <map>

namespace quenley::test {

/// A tile that shows a label and keeps one value in the dashboard's settings. Those that exist are listed by ID.
class TestTile : public TVelDashboardCustomItem
{
public:
    TestTile(QString id, QString name, bool updateable, bool configurable)
        : FID(std::move(id)), FName(std::move(name)), FUpdateable(updateable), FConfigurable(configurable)
    {
        Live()[FID] = this;
    }
    ~TestTile() override { Live().erase(FID); }

    static std::map<QString, TestTile*>& Live()
    {
        static std::map<QString, TestTile*> tiles;
        return tiles;
    }
    static TestTile& Of(const QString& id) { return *Live().at(id); }

    QString ID() const override { return FID; }
    QString Name() const override { return FName; }
    bool IsUpdateable() const override { return FUpdateable; }
    bool IsConfigurable() const override { return FConfigurable; }
    void Refresh() override { ++Refreshes; }
    void Configure() override { Setting = "configured"; }
    void Load(const xml::Element& config) override { Setting = config.child(FID).attribute("Value"); }
    void Save(const xml::Element& config) override { config.ensureChild(FID).setAttribute("Value", Setting); }

    QString Setting;
    int Refreshes = 0;

protected:
    QWidget* CreateFrame() override
    {
        auto* content = new QLabel(FName + " of the test");
        content->setObjectName("fr" + FID);
        return content;
    }

private:
    QString FID, FName;
    bool FUpdateable, FConfigurable;
};

/// Four tiles that the shipped layout places and one that it does not know, standing in for the features' tiles of
/// those identifiers. Once in a process, before its start.
inline void RegisterTestTiles()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;
    const auto add = [](const QString& id, const QString& name, bool updateable = false, bool configurable = false) {
        StandInForDashboardItemClass(id,
                                     [=] { return std::make_unique<TestTile>(id, name, updateable, configurable); });
    };
    add("UserTasks", "My tasks", true);
    add("UserTaskActivities", "My task activities");
    add("UserEvents", "My events");
    add("AllEvents", "All events", false, true);
    add("Notes", "Notes");
}

} // namespace quenley::test
