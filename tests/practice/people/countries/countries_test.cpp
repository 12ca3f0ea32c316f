#include "core/modules/nomenclatures.h"
#include "practice/people/countries/countries_form.h"
#include "practice/people/countries/country_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {
namespace {

TNomCountriesFormEdit& Open(TestApp& app)
{
    return app.open<TNomCountriesFormEdit>("acNomCountries");
}

QStringList Places(TestApp& app)
{
    return app.database().rows(
        "select C.COUNTRY_CODE || ' ' || C.COUNTRY_NAME || ' ' || C.COUNTRY_FIXED_SETTLEMENTS || "
        "coalesce(' / ' || R.REGION_NAME, '') || coalesce(' / ' || M.MUNICIPALITY_NAME, '') || "
        "coalesce(' / ' || S.SETTLEMENT_NAME || ' ' || S.DEFAULT_POSTAL_CODE, '') "
        "from NOM_COUNTRIES C left join NOM_COUNTRY_REGIONS R on R.COUNTRY_CODE = C.COUNTRY_CODE "
        "left join NOM_COUNTRY_MUNICIPALITIES M on M.REGION_ID = R.REGION_ID "
        "left join NOM_COUNTRY_SETTLEMENTS S on S.MUNICIPALITY_ID = M.MUNICIPALITY_ID order by 1");
}

void EnterBulgaria(TestApp& app, TNomCountriesFormEdit& form)
{
    GridDriver(form, "dgMainGrid").append({{"COUNTRY_CODE", "BG"}, {"COUNTRY_NAME", "Bulgaria"}});
    app.ui.check(form, "COUNTRY_FIXED_SETTLEMENTS");
    GridDriver(form, "grRegions").append({{"REGION_CODE", "SOF"}, {"REGION_NAME", "Sofia"}});
    GridDriver(form, "grMunicipalities").append({{"MUNICIPALITY_NAME", "Stolichna"}});
    GridDriver(form, "grCities").append({{"SETTLEMENT_NAME", "Sofia"}, {"DEFAULT_POSTAL_CODE", "1000"}});
}

TEST(Countries, AreEnteredDownToTheirSettlementsAndAppliedTogether)
{
    TestApp app;
    TNomCountriesFormEdit& form = Open(app);
    EnterBulgaria(app, form);
    app.ui.screenshot(app.mainWindow(), "countries");
    EXPECT_EQ(Places(app), QStringList());

    app.ui.trigger(form, "acDiscard");
    EXPECT_EQ(Places(app), QStringList());
    EXPECT_TRUE(form.ibdsMain.isEmpty());

    EnterBulgaria(app, form);
    app.ui.trigger(form, "acApply");
    EXPECT_EQ(Places(app), QStringList{"BG Bulgaria 1 / Sofia / Stolichna / Sofia 1000"});
    EXPECT_EQ(GridDriver(form, "grCities").rows(), QStringList{"Sofia|1000"});
}

TEST(Countries, KeepTheirCodeAndTakeTheirPlacesWithThemWhenDeleted)
{
    TestApp app;
    TNomCountriesFormEdit& form = Open(app);
    EnterBulgaria(app, form);
    app.ui.trigger(form, "acApply");
    const Value city = app.database().scalar("select SETTLEMENT_ID from NOM_COUNTRY_SETTLEMENTS");
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Client')");
    app.database().execute(
        "insert into CRM_CONTRACTOR_OFFICES (CONTRACTOR_ID, OFFICE_NAME, ADDRESS_COUNTRY_CODE, ADDRESS_CITY_ID, "
        "ADDRESS_STREET) values (1, 'Seat', 'BG', :CITY, 'Vitosha')",
        {{"CITY", city}});

    EXPECT_FALSE(form.dgMainGrid.canEdit(form.ibdsMain.currentId(), form.dgMainGrid.column("COUNTRY_CODE")));
    app.database().execute("update VIEW_NOM_COUNTRIES set COUNTRY_CODE = 'XX', COUNTRY_NAME = 'Bulgaria!'");
    EXPECT_EQ(app.database().rows("select COUNTRY_CODE || COUNTRY_NAME from NOM_COUNTRIES"),
              QStringList{"BGBulgaria!"});

    app.ui.expectMessage("Apply updates before refreshing data?", "Yes");
    app.ui.trigger(form, "acRefresh");
    app.ui.expectMessage("Delete", "Yes");
    app.ui.trigger(form, "acDSDelete");
    app.ui.trigger(form, "acSave");
    EXPECT_EQ(app.database().scalar("select count(*) from NOM_COUNTRY_SETTLEMENTS"), 0);
    EXPECT_EQ(
        app.database().rows("select coalesce(trim(ADDRESS_COUNTRY_CODE), '-') || coalesce(ADDRESS_CITY_ID, '-') || "
                            "ADDRESS_STREET from CRM_CONTRACTOR_OFFICES"),
        QStringList{"--Vitosha"});
}

TEST(Countries, ARowWithoutItsNameIsRefusedAndADuplicateCodeIsReported)
{
    TestApp app;
    app.database().execute("insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values ('DE', 'Germany')");
    TNomCountriesFormEdit& form = Open(app);
    app.ui.expectError("Name");
    GridDriver(form, "dgMainGrid").append({{"COUNTRY_CODE", "FR"}});
    app.ui.trigger(form, "acDSCancel");

    GridDriver(form, "dgMainGrid").append({{"COUNTRY_CODE", "DE"}, {"COUNTRY_NAME", "Deutschland"}});
    app.ui.expectError("PRIMARY or UNIQUE KEY");
    app.ui.trigger(form, "acApply");
    EXPECT_TRUE(form.ibdsMain.hasChanges());
    app.ui.trigger(form, "acDiscard");
    EXPECT_EQ(app.database().rows("select COUNTRY_NAME from NOM_COUNTRIES"), QStringList{"Germany"});
}

TEST(Countries, TheDialogProposesANameAndStoresOnlyOnOk)
{
    TestApp app;
    INomCountries& countries = AuditApp->NomCountries();
    app.ui.expectDialog<TNomCountriesFormCountry>([&](TNomCountriesFormCountry& dialog) {
        EXPECT_EQ(app.ui.text(dialog, "COUNTRY_NAME"), "Ruritania");
        app.ui.type(dialog, "COUNTRY_CODE", "RU");
        app.ui.click(dialog, "Cancel");
    });
    EXPECT_EQ(countries.NewCountry("Ruritania"), std::nullopt);
    EXPECT_EQ(app.database().scalar("select count(*) from NOM_COUNTRIES"), 0);

    app.ui.expectDialog<TNomCountriesFormCountry>([&](TNomCountriesFormCountry& dialog) {
        app.ui.type(dialog, "COUNTRY_CODE", "RR");
        app.ui.type(dialog, "COUNTRY_CODE3", "RUR");
        app.ui.screenshot(dialog, "country");
        app.ui.click(dialog, "Save");
    });
    EXPECT_EQ(countries.NewCountry("Ruritania"), "RR");

    app.ui.expectDialog<TNomCountriesFormCountry>([&](TNomCountriesFormCountry& dialog) {
        EXPECT_TRUE(dialog.DM.fbdsCountry.field("COUNTRY_CODE").isReadOnly());
        app.ui.type(dialog, "COUNTRY_NAME", "Ruritania Major");
        app.ui.click(dialog, "Save");
    });
    EXPECT_TRUE(countries.EditCountry("RR"));
    EXPECT_EQ(
        app.database().rows("select COUNTRY_CODE || ' ' || COUNTRY_CODE3 || ' ' || COUNTRY_NAME from NOM_COUNTRIES"),
        QStringList{"RR RUR Ruritania Major"});
}

} // namespace
} // namespace quenley::test
