#pragma once

#include "core/modules/dashboard.h"
#include "platform/reflect/reflect.h"
#include "platform/xml/xml.h"
#include "services/dashboard/dashboard_item.h"

#include <QCoreApplication>
#include <QPointer>

namespace quenley {

class TVelDashboardForm;

/// What the user's settings keep of the dashboard: whether it is open.
struct TVelDashboardProperties : reflect::Object
{
    bool Visible = true;

    void describe(reflect::Properties& p) override;
};

/// The user's dashboard: a tile of each registered kind, its tab in the main window while it is shown, and its layout
/// and the tiles' settings, stored for the employee in the database.
class TVelDashboard : public IVelDashboard
{
    Q_DECLARE_TR_FUNCTIONS(TVelDashboard)

public:
    TVelDashboard();
    ~TVelDashboard() override;

    bool Visible() const override;
    void SetVisible(bool visible) override;
    void Edit() override;
    bool IsCustomizing() const override;
    /// These three do nothing while the dashboard is not shown.
    void LoadDashboardFromFile(const QString& fileName) override;
    void SaveDashboardToFile(const QString& fileName) override;
    void ResetDashboard() override;
    /// Stores the layout and the tiles' settings while the dashboard is shown.
    void Save() override;

    /// Shows or hides the tab as the setting says.
    void UpdateDashboard();
    TVelDashboardForm* Form() const;

private:
    void Show();
    void Hide();
    void Load();
    void LoadConfig(const QByteArray& stored);
    void Closed();
    std::vector<TVelDashboardCustomItem*> Items() const;

    std::vector<std::unique_ptr<TVelDashboardCustomItem>> FDashboardItems;
    QPointer<TVelDashboardForm> FForm;
    xml::Document FXMLConfig;
    bool FHiding = false;
};

/// The dashboard exists once a feature has registered a tile, so this comes after all of those.
void RegisterDashboard();

} // namespace quenley
