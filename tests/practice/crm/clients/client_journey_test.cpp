/*
 * Drives the client list, the editor and the register search as one user flow against a loopback
 * HTTP server and a server database. Replies, settings and rows are set up first, and the restart
 * then continues as the user ANNA. Each dialog handler is handed over before the trigger that
 * opens its dialog, so the nested lambdas run later than the lines that follow them. Checks inside
 * the editor read its dataset, while those after it read what was stored.
 */
#include "practice/crm/client_details/details_form.h"
#include "practice/crm/clients/client_form.h"
#include "practice/crm/clients/clients_form.h"
#include "practice/crm/register_search/register_search_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/http/http_server.h"

#include <QSettings>

namespace quenley::test {
namespace {

// The country comes as BGR and the district as SOF, while a client stores BG and a region id, so
// filling the editor depends on the nomenclature rows inserted in the test.
const QByteArray kCompanies = R"([
  {"id": "1", "companyName": "Acme", "uic": "121212121", "legalForm": "Ltd",
   "seat": {"addressCountryCode": "BGR", "addressDistrict": "Sofia City", "addressDistrictEkatte": "SOF",
            "addressPostCode": "1000", "addressLine": "1 Vitosha Blvd", "contactsPhone": "+359 2 100",
            "contactsEmail": "office@acme.example"}}
])";

const QByteArray kValidVat = "<e:Envelope xmlns:e='http://schemas.xmlsoap.org/soap/envelope/' "
                             "xmlns:t='urn:ec.europa.eu:taxud:vies:services:checkVat:types'><e:Header/><e:Body>"
                             "<t:checkVatResponse><t:countryCode>BG</t:countryCode><t:vatNumber>121212121</t:vatNumber>"
                             "<t:requestDate>2026-12-28+01:00</t:requestDate><t:valid>true</t:valid>"
                             "</t:checkVatResponse></e:Body></e:Envelope>";

/// The user adds a client to a group, fills it from the company register and checks its VAT number, both services
/// on loopback; the VAT number is another client's too, which warns but does not keep the client from being saved.
/// Its details open once it is stored.
TEST(ClientJourney, AClientAddedInAGroupIsFilledFromTheRegisterAndSavedDespiteADuplicateVatNumber)
{
    // Declared before the application, so it is destroyed after it and can answer requests for as
    // long as the windows live.
    HttpServer server;
    // The path is the register's base address from the settings plus a part ending in the number
    // typed into the editor.
    server.serve("/register/CompanyList/Company/121212121.json", {.body = kCompanies});
    server.serve("/vies", {.body = kValidVat});

    TestApp app(TestServices::Server);
    QSettings().setValue("Services/CompanyRegister", server.url("/register/").toString());
    QSettings().setValue("Services/CompanyRegisterID", 42);
    QSettings().setValue("Services/CompanyRegisterSecret", "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");
    QSettings().setValue("Services/VatCheck", server.url("/vies").toString());
    TestDatabase& db = app.database();
    db.execute("insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME, COUNTRY_CODE3, COUNTRY_FIXED_SETTLEMENTS) "
               "values ('BG', 'Bulgaria', 'BGR', 1)");
    db.execute("insert into NOM_COUNTRY_REGIONS (REGION_ID, COUNTRY_CODE, REGION_NAME, REGION_CODE) "
               "values (31, 'BG', 'Sofia City', 'SOF')");
    db.execute("insert into CRM_CONTRACTOR_GROUPS (GROUP_ID, GROUP_NAME) values (5, 'Industry')");
    // This row makes the VAT number a duplicate. It has no group or address, hence the nulls in
    // the final query.
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_NAME, CONTRACTOR_VATID) values ('Acme (old)', 'BG121212121')");
    app.addUser("ANNA", {{"Contractors", aclWrite}, {"Nomenclatures", aclRead}, {"Organisation", aclRead}});
    app.restart("ANNA");

    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    // The group in focus decides where the new client goes: the stored row ends up with GROUP_ID
    // 5.
    GridDriver(list.grGroups).select("GROUP_NAME", "Industry");
    app.ui.expectDialog<TCRMContractorsFormContractor>([&](TCRMContractorsFormContractor& editor) {
        app.ui.type(editor, "CONTRACTOR_UIC", "121212121");
        app.ui.expectDialog<TCRMContractorsSearchInRegister>([&](TCRMContractorsSearchInRegister& dialog) {
            EXPECT_EQ(GridDriver(dialog, "grClients").rows({"companyName"}), QStringList{"Acme"});
            app.ui.trigger(dialog, "acSelect");
        });
        app.ui.trigger(editor, "acSearchInRegister");
        DataSet& client = editor.DM.fbdsContractor;
        // Name and legal form are joined: "Acme" and "Ltd" give "Acme Ltd".
        EXPECT_EQ(client["CONTRACTOR_NAME"], "Acme Ltd");
        EXPECT_EQ(client["REG_ADDRESS_COUNTRY_CODE"], "BG");
        EXPECT_EQ(client["REG_ADDRESS_REGION_ID"], 31);
        EXPECT_EQ(client["CONTRACTOR_TEL"], "+359 2 100");

        app.ui.expectMessage("Check the VAT number in the VIES register?", "Yes");
        app.ui.expectMessage("The VAT number is valid.");
        app.ui.trigger(editor, "acCheckVat");
        // Nobody typed this value: it is the country code BG followed by 121212121.
        EXPECT_EQ(client["CONTRACTOR_VATID"], "BG121212121");
        EXPECT_EQ(editor.LayoutControl().item("CONTRACTOR_VATID").widget()->toolTip(),
                  "There is already record with this value");
        app.ui.trigger(editor, "acSave");
    });
    app.ui.trigger(list, "acAdd");

    // Ordering by id puts the older client first, and CREATEDBY tells the row inserted by the
    // setup from the one ANNA saved.
    EXPECT_EQ(db.rows("select C.CONTRACTOR_NAME, C.GROUP_ID, V.REG_ADDRESS_REGION_NAME, V.REG_ADDRESS_POSTAL_CODE, "
                      "V.ADDRESS_LINE, C.CREATEDBY from CRM_CONTRACTORS C join VIEW_CRM_CONTRACTORS V "
                      "using (CONTRACTOR_ID) where C.CONTRACTOR_VATID = 'BG121212121' order by C.CONTRACTOR_ID"),
              QStringList(
                  {"Acme (old)|<null>|<null>|<null>|<null>|SYSDBA", "Acme Ltd|5|Sofia City|1000|1 Vitosha Blvd|ANNA"}));
    EXPECT_EQ(list.ibdsMain["CONTRACTOR_NAME"], "Acme Ltd");
    const QList<TCRMContractorsFormDetails*> details = UiDriver::windows<TCRMContractorsFormDetails>();
    // An assertion rather than an expectation, because front() below needs a list that is not
    // empty.
    ASSERT_EQ(details.size(), 1) << "the new client opens in its details";
    app.ui.screenshot(*details.front(), "client_journey_details");
    details.front()->close();
}

} // namespace
} // namespace quenley::test
