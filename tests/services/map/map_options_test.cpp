#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "platform/archive/gzip.h"
#include "services/map/map_module.h"
#include "services/map/tile_source.h"
#include "support/services/test_services.h"
#include "support/ui/ui_driver.h"
#include "ui/options/settings_form.h"

#include <QLineEdit>
#include <QUrlQuery>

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
    const QByteArray stored = VelDM->LoadAppSettings("TCoreMap-Settings");
    EXPECT_FALSE(stored.contains("k3y")) << stored.constData();
    const TCoreMapSettings read = TCoreMapSettings::FromJson(stored);
    EXPECT_EQ(read.BingApiKey, "k3y");
    EXPECT_EQ(read.MapType, mtBingMapsHybrid);
    EXPECT_FALSE(read.ShowOffices);
}

// A key that an older document keeps in the clear goes on working for everybody, and is stored again encrypted by the
// first administrator who reads the settings: the server keeps the document from any other employee.
TEST(MapOptions, AKeyKeptInTheClearIsStoredAgainEncryptedByTheFirstAdministratorToReadIt)
{
    RegisterMap();
    TestServices services(TestServices::Server);
    const QByteArray clear = R"({"FBingApiKey":"k3y","FMapLocationService":1,"FMapType":1,"FShowOffices":true})";
    VelDM->SaveAppStorage("TCoreMap-Settings", clear);
    services.addUser("ANNA", {{"Administration", aclRead}});
    services.addUser("ADMIN", {{"Administration", aclWrite}});

    const auto readAs = [&](const QString& login) {
        services.restart(login);
        auto& map = static_cast<TCoreMap&>(AuditApp->Get<ICoreMap>());
        map.ReloadMapSettings();
        EXPECT_EQ(map.MapSettings().BingApiKey, "k3y") << login.toStdString();
        const auto tiles = TTileSource::ForSettings(map.MapSettings(), TMapServices::Load());
        EXPECT_EQ(QUrlQuery(tiles->TileUrl({1, 0, 0})).queryItemValue("key"), "k3y") << login.toStdString();
        return services.database().scalar("select PROPERTIES_DATA from CORE_COMMON_PROPERTIES "
                                          "where PROPERTIES_CLASSNAME = 'TCoreMap-Settings'");
    };
    EXPECT_EQ(gunzip(readAs("ANNA").toBytes()), clear);
    const QByteArray stored = gunzip(readAs("ADMIN").toBytes());
    EXPECT_FALSE(stored.contains("k3y")) << stored.constData();
    EXPECT_EQ(TCoreMapSettings::FromJson(stored).BingApiKey, "k3y");
}

} // namespace
} // namespace quenley::test
