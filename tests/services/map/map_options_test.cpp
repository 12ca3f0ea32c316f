#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "services/map/map_module.h"
#include "support/services/test_services.h"
#include "support/ui/ui_driver.h"
#include "ui/options/settings_form.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// The map's page of the settings window, left again so that it stores what it shows.
void onMapPage(TestServices& services, const std::function<void(QWidget&)>& work)
{
    TInstance<TVelFormProperties> form;
    services.ui.show(form);
    form.SelectPage("Map", "General");
    UiDriver::settle();
    work(form);
    form.close();
}

// The settings are the whole firm's: an employee below administration sees the page disabled and changes nothing; an
// administrator's choices are stored for everybody, and the service key is typed and shown masked.
TEST(MapOptions, OnlyAnAdministratorChangesTheFirmsMapSettingsAndTheKeyIsMasked)
{
    RegisterMap();
    TestServices services(TestServices::Server);
    services.addUser("ANNA", {{"Administration", aclRead}});
    services.restart("ANNA");
    onMapPage(services, [&](QWidget& page) {
        auto* key = page.findChild<QLineEdit*>("edBingApiKey");
        ASSERT_NE(key, nullptr);
        EXPECT_FALSE(key->isEnabled());
    });
    EXPECT_TRUE(VelDM->LoadAppSettings("TCoreMap-Settings").isEmpty());

    services.restart("SYSDBA");
    onMapPage(services, [&](QWidget& page) {
        auto* key = page.findChild<QLineEdit*>("edBingApiKey");
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->isEnabled());
        EXPECT_EQ(key->echoMode(), QLineEdit::Password);
        services.ui.click(page, "Bing maps - Hybrid");
        services.ui.check(page, "cbShowOffices", false);
        services.ui.type(page, "edBingApiKey", "k3y");
        UiDriver::screenshot(page, "map_options");
    });
    EXPECT_EQ(VelDM->LoadAppSettings("TCoreMap-Settings"),
              R"({"FBingApiKey":"k3y","FMapLocationService":0,"FMapType":3,"FShowOffices":false})");
}

} // namespace
} // namespace quenley::test
