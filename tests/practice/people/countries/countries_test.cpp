/*
 * Tests the list of countries with its regions, municipalities and settlements, the dialog for a
 * single country, and the filling of a new database with the standard countries and currencies.
 * Rows are entered through the grids as a user would, stay pending in the form, and reach the
 * tables on Apply or Save. The helpers below enter one whole country and read the tables back as
 * text, so a test compares what is stored and not what the form shows. The tests of the standard
 * lists prepare the database before the application starts, because the lists are filled at a
 * start.
 */
#include "core/modules/nomenclatures.h"
#include "platform/widgets/guard.h"
#include "practice/crm/organisation/organisation_form.h"
#include "practice/people/countries/countries_form.h"
#include "practice/people/countries/country_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <QLineEdit>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TNomCountriesFormEdit& Open(TestApp& app)
{
    return app.open<TNomCountriesFormEdit>("acNomCountries");
}

// One line for each path from a country down to a settlement. The left joins keep a country that
// has no regions. In SQL a null makes the whole concatenation null, so coalesce drops a missing
// level together with its slash; a settlement without a postal code would lose its name here too.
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

// Goes from the top down, because each list holds the places of the row current in the list above
// it. Nothing is applied: the caller triggers acApply or acDiscard. The focus ends in the
// settlements.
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
    // All four levels are still pending in the form, so the tables hold nothing.
    EXPECT_EQ(Places(app), QStringList());

    app.ui.trigger(form, "acDiscard");
    EXPECT_EQ(Places(app), QStringList());
    EXPECT_TRUE(form.ibdsMain.isEmpty());

    // The same country is entered again after the discard; a row left over from the first time
    // would show as a duplicate or fail on the key.
    EnterBulgaria(app, form);
    app.ui.trigger(form, "acApply");
    EXPECT_EQ(Places(app), QStringList{"BG Bulgaria 1 / Sofia / Stolichna / Sofia 1000"});
    EXPECT_EQ(GridDriver(form, "grCities").rows(), QStringList{"Sofia|1000"});

    // The two flags are asked in full beside the list, and named short where the country's columns are chosen.
    EXPECT_EQ(UiDriver::text(form, "COUNTRY_FIXED_SETTLEMENTS") + "|" +
                  UiDriver::text(form, "COUNTRY_DETAILED_ADDRESS"),
              "Use fixed nomenclatures for locations|Use detailed address line");
    // The field's own label is the short one, so the full wording beside the list is set apart
    // from it, and a change to one leaves the other.
    EXPECT_EQ(form.ibdsMain.field("COUNTRY_FIXED_SETTLEMENTS").label() + "|" +
                  form.ibdsMain.field("COUNTRY_DETAILED_ADDRESS").label(),
              "Fixed locations|Detailed address");
}

/// With the search panel of each of its four lists open, the window still leaves the main window whole on a screen of
/// 1366 x 768: the lists of places scroll instead.
TEST(Countries, TheirListsWithTheirSearchPanelsOpenKeepTheMainWindowOnASmallScreen)
{
    TestApp app;
    const QSize screen(1366, 768);
    app.mainWindow().resize(screen);
    TNomCountriesFormEdit& form = Open(app);
    EnterBulgaria(app, form);
    app.ui.trigger(form, "acApply");
    // Each list has its own search action under the same object name. Settling after each lets the
    // layout take in the opened panel before the next one.
    for (QAction* search : form.findChildren<QAction*>("acGridSearch")) {
        search->trigger();
        UiDriver::settle();
    }
    const QList<QLineEdit*> searches = form.findChildren<QLineEdit*>("edGridSearch");
    // Counts the visible lines alone, since a hidden search line is found by its name as well.
    EXPECT_EQ(std::ranges::count_if(searches, [](const QLineEdit* line) { return line->isVisible(); }), 4);
    GridDriver(form, "dgMainGrid").select("COUNTRY_CODE", "BG");
    UiDriver::settle();
    app.ui.screenshot(app.mainWindow(), "countries_search_panels");
    // Qt enlarges a window whose contents need more than its size, so a height still at 768 shows
    // that the four panels fitted.
    EXPECT_EQ(app.mainWindow().height(), screen.height());
    // The height could also hold merely because no layout has enlarged the window yet; the minimum
    // size tells what it would demand.
    EXPECT_LE(app.mainWindow().minimumSizeHint().height(), screen.height());
}

TEST(Countries, KeepTheirCodeAndTakeTheirPlacesWithThemWhenDeleted)
{
    TestApp app;
    TNomCountriesFormEdit& form = Open(app);
    EnterBulgaria(app, form);
    app.ui.trigger(form, "acApply");
    // Just one settlement has been entered, so the query needs no condition.
    const Value city = app.database().scalar("select SETTLEMENT_ID from NOM_COUNTRY_SETTLEMENTS");
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Client')");
    app.database().execute(
        "insert into CRM_CONTRACTOR_OFFICES (CONTRACTOR_ID, OFFICE_NAME, ADDRESS_COUNTRY_CODE, ADDRESS_CITY_ID, "
        "ADDRESS_STREET) values (1, 'Seat', 'BG', :CITY, 'Vitosha')",
        {{"CITY", city}});

    // The code is the key that regions and addresses refer to. The grid does not let it be edited
    // once stored, and the view below keeps BG while it takes the new name.
    EXPECT_FALSE(form.dgMainGrid.canEdit(form.ibdsMain.currentId(), form.dgMainGrid.column("COUNTRY_CODE")));
    app.database().execute("update VIEW_NOM_COUNTRIES set COUNTRY_CODE = 'XX', COUNTRY_NAME = 'Bulgaria!'");
    EXPECT_EQ(app.database().rows("select COUNTRY_CODE || COUNTRY_NAME from NOM_COUNTRIES"),
              QStringList{"BGBulgaria!"});

    app.ui.trigger(form, "acRefresh"); // nothing to apply, so nothing is asked
    // Delete works on the list in focus, which entering the settlements left among them.
    GridDriver(form, "dgMainGrid").select("COUNTRY_CODE", "BG");
    // The answer is registered before the command, which asks its question while it runs.
    app.ui.expectMessage("Delete", "Yes");
    app.ui.trigger(form, "acDSDelete");
    app.ui.trigger(form, "acSave");
    // Only the country was deleted in the form; its settlements went with it, through the regions
    // and municipalities between them.
    EXPECT_EQ(app.database().scalar("select count(*) from NOM_COUNTRY_SETTLEMENTS"), 0);
    // The office itself stays and loses only its references: country and city are null, each
    // printed as '-', which gives "--Vitosha".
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
    // A row without a name is refused as soon as it is entered, before any Apply. The row stays in
    // the list until acDSCancel removes it, which has to happen before the next one is added.
    app.ui.expectError("Name");
    GridDriver(form, "dgMainGrid").append({{"COUNTRY_CODE", "FR"}});
    app.ui.trigger(form, "acDSCancel");

    // The list takes a second DE without complaint, as the name is there; the key in the database
    // refuses it on Apply.
    GridDriver(form, "dgMainGrid").append({{"COUNTRY_CODE", "DE"}, {"COUNTRY_NAME", "Deutschland"}});
    app.ui.expectError("PRIMARY or UNIQUE KEY");
    app.ui.trigger(form, "acApply");
    // A refused Apply keeps the row pending, so what was typed can still be corrected or
    // discarded.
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
    // The name passed in is proposed in the dialog. Cancel returns no code and stores nothing,
    // although a code had been typed.
    EXPECT_EQ(countries.NewCountry("Ruritania"), std::nullopt);
    EXPECT_EQ(app.database().scalar("select count(*) from NOM_COUNTRIES"), 0);

    app.ui.expectDialog<TNomCountriesFormCountry>([&](TNomCountriesFormCountry& dialog) {
        app.ui.type(dialog, "COUNTRY_CODE", "RR");
        app.ui.type(dialog, "COUNTRY_CODE3", "RUR");
        app.ui.screenshot(dialog, "country");
        app.ui.click(dialog, "Save");
    });
    // After Save the new country's code is returned, so the caller can refer to it at once.
    EXPECT_EQ(countries.NewCountry("Ruritania"), "RR");

    app.ui.expectDialog<TNomCountriesFormCountry>([&](TNomCountriesFormCountry& dialog) {
        // As in the list, the code of a stored country cannot be changed; its name can.
        EXPECT_TRUE(dialog.DM.fbdsCountry.field("COUNTRY_CODE").isReadOnly());
        app.ui.type(dialog, "COUNTRY_NAME", "Ruritania Major");
        app.ui.click(dialog, "Save");
    });
    EXPECT_TRUE(countries.EditCountry("RR"));
    EXPECT_EQ(
        app.database().rows("select COUNTRY_CODE || ' ' || COUNTRY_CODE3 || ' ' || COUNTRY_NAME from NOM_COUNTRIES"),
        QStringList{"RR RUR Ruritania Major"});
}

TEST(Countries, ACountryAColleagueDeletedIsNotOpenedForEditingAsANewOne)
{
    TestApp app;
    // Inserted and deleted again, so RR is a code that existed once, such as a list not yet
    // refreshed could still show.
    app.database().execute("insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values ('RR', 'Ruritania')");
    app.database().execute("delete from NOM_COUNTRIES where COUNTRY_CODE = 'RR'");
    // No editor is expected. Should one open all the same, this fills it in and saves, and the
    // last query then finds the row that it added.
    app.ui.onOtherDialog([&](QWidget& shown) {
        if (auto* dialog = dynamic_cast<TNomCountriesFormCountry*>(&shown)) {
            app.ui.type(*dialog, "COUNTRY_NAME", "Ruritania Major");
            app.ui.click(*dialog, "Save");
        }
    });
    app.ui.expectError("The record has been deleted by another user, or is no longer available to you.");
    // The error is reported inside guardOr, which then gives its fallback value, false.
    EXPECT_FALSE(guardOr(false, [&] { return AuditApp->NomCountries().EditCountry("RR"); }));
    app.ui.verify();
    EXPECT_EQ(app.database().rows("select COUNTRY_CODE || ' ' || COUNTRY_NAME from NOM_COUNTRIES"), QStringList{});
}

/// As the database that the program makes: both lists still to be filled.
void NameTheStandardLists(TestApp& app)
{
    // A name in NOM_STANDARD_LISTS marks a list still to be filled; the name is gone once that is
    // done.
    for (const char* list : {"COUNTRIES", "CURRENCIES"})
        app.database().execute("insert into NOM_STANDARD_LISTS (LIST_NAME) values (:LIST)", {{"LIST", list}});
}

// Three numbers in one line: countries, currencies and lists still waiting, "0 0 2" when nothing
// has been filled. RDB$DATABASE has exactly one row, so the query gives one line.
QStringList Lists(TestApp& app)
{
    return app.database().rows(
        "select (select count(*) from NOM_COUNTRIES) || ' ' || (select count(*) from NOM_CURRENCY) || ' ' || "
        "(select count(*) from NOM_STANDARD_LISTS) from RDB$DATABASE");
}

TEST(Countries, ANewDatabaseHasTheStandardCountriesAndCurrenciesFromItsFirstStartAndKeepsTheFirmsOwn)
{
    // Not started yet, since the waiting lists and the firm's own GB and GBP must be there before
    // the first start.
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    NameTheStandardLists(app);
    app.database().execute("insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values ('GB', 'Blighty')");
    app.database().execute("insert into NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME) values ('GBP', 'Pound sterling')");
    app.start();
    const QStringList filled = Lists(app);
    ASSERT_EQ(filled.size(), 1);
    // The 249 include the firm's own GB, which takes the place of the standard one.
    EXPECT_THAT(filled[0].toStdString(), testing::StartsWith("249 "));
    // GB keeps its name and still has no three-letter code: a row already there is left whole, not
    // completed from the standard list. The same goes for GBP, which stays without a symbol.
    EXPECT_EQ(app.database().rows(
                  "select COUNTRY_CODE || coalesce(COUNTRY_CODE3, '') || ' ' || COUNTRY_NAME from NOM_COUNTRIES "
                  "where COUNTRY_CODE in ('DE', 'GB', 'BG') order by 1"),
              QStringList({"BGBGR Bulgaria", "DEDEU Germany", "GB Blighty"}));
    EXPECT_EQ(
        app.database().rows("select CURRENCY_CODE || ' ' || CURRENCY_NAME || ' ' || coalesce(CURRENCY_SYMBOL, '-') "
                            "from NOM_CURRENCY where CURRENCY_CODE in ('EUR', 'GBP', 'USD') order by 1"),
        QStringList({"EUR Euro €", "GBP Pound sterling -", "USD US Dollar $"}));

    // A firm can be entered at once.
    app.ui.expectDialog<TCRMOrganisationFormEdit>([&](TCRMOrganisationFormEdit& form) {
        // The country is typed by its name, and its code DE is what is stored.
        app.ui.type(form, "ORGANISATION_COUNTRY_CODE", "Germany");
        app.ui.click(form, "Save");
    });
    app.trigger("acNomOrganisations");
    EXPECT_EQ(app.database().scalar("select ORGANISATION_COUNTRY_CODE from ORGANISATIONS where DEFAULT_RECORD = 1"),
              "DE");

    // Once only: a list that the firm has emptied stays empty.
    app.database().execute("delete from NOM_CURRENCY");
    app.restart();
    // The number of countries is taken from the first start, so "249 0 0" is expected: countries
    // kept, currencies still empty, no list waiting.
    EXPECT_EQ(Lists(app), QStringList{filled[0].section(' ', 0, 0) + " 0 0"});
}

TEST(Countries, TheStandardListsWaitForAUserWhoMayChangeThem)
{
    TestApp app(TestApp::Server, TestApp::NotStarted);
    NameTheStandardLists(app);
    app.addUser("BORIS", {{"Nomenclatures", aclRead}});
    app.start("BORIS");
    // BORIS may only read the nomenclatures, so his start fills nothing and leaves both names
    // waiting for a later one.
    EXPECT_EQ(Lists(app), QStringList{"0 0 2"});
    app.restart("SYSDBA");
    // The next start, by a user with the rights, fills both lists and leaves none waiting.
    EXPECT_THAT(Lists(app)[0].toStdString(), testing::EndsWith(" 0"));
    EXPECT_THAT(Lists(app)[0].toStdString(), testing::StartsWith("249 "));
}

} // namespace
} // namespace quenley::test
