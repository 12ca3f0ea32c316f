/*
 * Drives the client editor and the details window as a user with write rights on Contractors
 * alone, and checks both the stored rows and what the details window then shows. Each test puts
 * its rows into the database directly, adds the user and restarts the app as that user before it
 * opens a form. A dialog's handler is registered before the action that opens the dialog, so the
 * handlers for nested dialogs sit inside one another. The database is read once the editor has
 * been saved or cancelled.
 */
#include "core/modules/contractors.h"
#include "practice/crm/client_details/details_form.h"
#include "practice/crm/client_map/client_map_tab.h"
#include "practice/crm/clients/client_form.h"
#include "practice/crm/premises/premise_form.h"
#include "services/map/map_form.h"
#include "services/map/map_frame.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/http/http_server.h"
#include "support/sample/sample_rows.h"

#include <QSettings>

namespace quenley::test {
namespace {

// Runs work on the editor that EditContractor opens for the client. The work has to end by
// triggering acSave or acCancel, as the callers read the database straight after this returns.
void EditClient(TestApp& app, qint64 client, std::function<void(TCRMContractorsFormContractor&)> work)
{
    // Registered first, because the editor opens inside the EditContractor call and its handler
    // has to be waiting by then.
    app.ui.expectDialog<TCRMContractorsFormContractor>(std::move(work));
    AuditApp->CRMContractors().EditContractor(client);
}

/// A user of the client register alone adds a premise, a contact person, a product and a tag to a client in the
/// editor; the contact persons of an editor that is cancelled are not kept.
TEST(ClientJourneys, AddAPremiseAContactAProductAndATagAndCancelDiscardsContacts)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const qint64 client =
        insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Acme Trading"}}, "CONTRACTOR_ID").toInt64();
    // The fixed keys make the later checks exact: tag 7 and product 11 are picked in the grids by
    // name and must come back from the link tables as 7 and 11.
    db.execute("insert into NOM_TAGS (TAG_ID, TAG_NAME) values (7, 'Key account')");
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (11, 'Statutory audit', 1)");
    db.execute("insert into CRM_CONTRACTOR_OFFICE_TYPES (TYPE_NAME) values ('Warehouse')");
    app.addUser("CLARA", {{"Contractors", aclWrite}});
    app.restart("CLARA");

    EditClient(app, client, [&](TCRMContractorsFormContractor& editor) {
        app.ui.click(editor, "Employees");
        GridDriver(editor, "tvEmployees").append({{"EMPLOYEE_NAME", "Jane Roe"}, {"EMPLOYEE_PHONE", "555 101"}});
        app.ui.trigger(editor, "acCancel");
    });
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTOR_EMPLOYEES"), 0) << "Cancel discards them";

    EditClient(app, client, [&](TCRMContractorsFormContractor& editor) {
        app.ui.click(editor, "Employees");
        GridDriver(editor, "tvEmployees").append({{"EMPLOYEE_NAME", "John Doe"}, {"EMPLOYEE_MOBILE", "0888 1"}});
        app.ui.click(editor, "Analytic information");
        GridDriver(editor, "tvProducts").append({{"PRODUCT_ID", "Statutory audit"}, {"PRODUCT_NOTE", "Yearly"}});
        app.ui.click(editor, "More information");
        GridDriver(editor, "grTags").append({{"TAG_ID", "Key account"}});
        app.ui.click(editor, "Premises");
        // Only registers the handler; the premise form itself opens at the acOfficeNew trigger
        // further down.
        app.ui.expectDialog<TCRMContractorsFormAddressOffice>([&](TCRMContractorsFormAddressOffice& premise) {
            app.ui.type(premise, "OFFICE_NAME", "Depot");
            app.ui.type(premise, "OFFICE_TYPE_ID", "Warehouse");
            app.ui.click(premise, "Save");
        });
        app.ui.trigger(editor, "acOfficeNew");
        app.ui.screenshot(editor, "client_editor_premises");
        app.ui.trigger(editor, "acSave");
    });

    // Exactly one row may be here. Had the cancelled editor left Jane Roe behind, the list would
    // have two entries.
    EXPECT_EQ(db.rows("select EMPLOYEE_NAME, EMPLOYEE_MOBILE, CONTRACTOR_ID from CRM_CONTRACTOR_EMPLOYEES"),
              QStringList{QString("John Doe|0888 1|%1").arg(client)});
    EXPECT_EQ(db.rows("select PRODUCT_ID, PRODUCT_NOTE from CRM_CONTRACTOR_PRODUCTS"), QStringList{"11|Yearly"});
    EXPECT_EQ(db.rows("select TAG_ID from CRM_CONTRACTOR_TAGS"), QStringList{"7"});
    // The type was picked by its name in the premise form, and the view gives that name back.
    EXPECT_EQ(db.rows("select OFFICE_NAME, OFFICE_TYPE from VIEW_CRM_CONTRACTOR_OFFICES"),
              QStringList{"Depot|Warehouse"});

    // The details window shows what was stored.
    AuditApp->CRMContractors().ShowContractorDetails(client);
    auto* details = TFormUtils::FindForm<TCRMContractorsFormDetails>();
    ASSERT_TRUE(details);
    EXPECT_EQ(GridDriver(details->FDM.Employees.View).rows({"EMPLOYEE_NAME"}), QStringList{"John Doe"});
    // The table holds the key 11, while the grid shows the name that belongs to it.
    EXPECT_EQ(GridDriver(details->FDM.Products.View).rows({"PRODUCT_ID"}), QStringList{"Statutory audit"});

    // Edit opens the editor, and the window shows what it saved.
    app.ui.expectDialog<TCRMContractorsFormContractor>([&](TCRMContractorsFormContractor& editor) {
        app.ui.type(editor, "CONTRACTOR_NAME", "Acme Trading Ltd");
        app.ui.trigger(editor, "acSave");
    });
    // The details window stays open under the editor, so the same pointer is used afterwards to
    // see that its title and its name field follow the save.
    app.ui.trigger(*details, "acEdit");
    EXPECT_EQ(details->windowTitle(), "Acme Trading Ltd");
    EXPECT_EQ(app.ui.text(*details, "CONTRACTOR_NAME"), "Acme Trading Ltd");
}

/// An address searched on the local geocoder and placed on the map is stored with the client, also where decimals are
/// written with a comma, and the client's map shows it as its pin.
TEST(ClientJourneys, AnAddressFoundOnTheMapIsStoredWithTheClientAndShowsAsItsPin)
{
    // Declared before the app so that it is destroyed after it and can answer requests for as long
    // as the app lives.
    HttpServer server;
    // One hit, with its coordinates as strings that use a decimal point. Reading them by the
    // German rules set below would not give 23.3219 and 42.6977.
    server.serve("/search", ServedAnswer{.body = R"([{"lon":"23.3219","lat":"42.6977"}])"});
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const qint64 client = insertRow(db, "VIEW_CRM_CONTRACTORS",
                                    {{"CONTRACTOR_NAME", "Acme Trading"},
                                     {"REG_ADDRESS_CITY_NAME", "Sofia"},
                                     {"REG_ADDRESS_LINE", "Vitosha 1"}},
                                    "CONTRACTOR_ID")
                              .toInt64();
    app.addUser("CLARA", {{"Contractors", aclWrite}});
    app.restart("CLARA");
    QSettings settings;
    settings.setValue("Map/NominatimSearch", server.url("/search").toString());
    settings.setValue("Map/OsmTiles", server.url("/osm/[z]/[x]/[y].png").toString());
    settings.setValue("Map/OsmSubdomains", "");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The default locale belongs to the whole process, so the guard puts the C locale back even
    // when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });

    EditClient(app, client, [&](TCRMContractorsFormContractor& editor) {
        app.ui.click(editor, "Registration data");
        // The handlers follow the order of opening: the editor's map command opens the map form,
        // and the map's search command opens the address search, which starts with the city and
        // the line of the client's row.
        app.ui.expectDialog<TCoreMapForm>([&](TCoreMapForm& map) {
            app.ui.expectDialog<TVelMapFormSearchAddress>([&](TVelMapFormSearchAddress& search) {
                EXPECT_EQ(search.Address().City, "Sofia");
                EXPECT_EQ(search.Address().AddressLine, "Vitosha 1");
                app.ui.click(search, "Search");
            });
            EXPECT_TRUE(map.MapFrame().SearchAddressCommand());
            app.ui.click(map, "OK");
        });
        app.ui.trigger(editor, "REG_ADDRESS_acShowMap");
        app.ui.trigger(editor, "acSave");
    });
    // Casting to four decimals gives a fixed text to compare, whatever precision the columns keep.
    // Longitude comes first, as in the expected value.
    EXPECT_EQ(db.rows("select cast(REG_ADDRESS_GPS_LON as numeric(9, 4)) || ' ' || "
                      "cast(REG_ADDRESS_GPS_LAT as numeric(9, 4)) from VIEW_CRM_CONTRACTORS "
                      "where CONTRACTOR_ID = :C",
                      {{"C", client}}),
              QStringList{"23.3219 42.6977"});

    // The client's map tab shows the stored point as its one pin.
    AuditApp->Get<ICRMContractorDetails>().ShowContractorDetails(client);
    auto* details = TFormUtils::FindForm<TCRMContractorsFormDetails>();
    ASSERT_NE(details, nullptr);
    const QString name = reflect::className(typeid(TCRMContractorsFrameDetailsMap));
    // The command is a toggle, so triggering it for a tab that is already on would remove the tab
    // that is looked up next.
    if (!details->DetailFrames.count(name))
        app.ui.trigger(*details, "acDetail" + name);
    app.ui.click(*details, "Details");
    auto* tab = dynamic_cast<TCRMContractorsFrameDetailsMap*>(details->DetailFrames.at(name).data());
    ASSERT_NE(tab, nullptr);
    UiDriver::settle();
    QStringList pins;
    // Hidden pins are skipped, so the expected list is what the user sees. A plain %2 in QString
    // formats numbers by the C locale, which gives 23.3219 with a point although the default
    // locale is German here.
    for (const TMapPin& pin : tab->MapFrame().Map().Pins())
        if (pin.Visible)
            pins << QString("%1 %2 %3").arg(pin.Text).arg(pin.At.Lon, 0, 'f', 4).arg(pin.At.Lat, 0, 'f', 4);
    EXPECT_EQ(pins, QStringList{"Headquarters 23.3219 42.6977"});
    UiDriver::screenshot(*details, "client_map");
}

} // namespace
} // namespace quenley::test
