#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "practice/crm/clients/client_form.h"
#include "practice/crm/clients/client_types_form.h"
#include "practice/crm/clients/clients_edit_form.h"
#include "practice/crm/clients/clients_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "support/ui/look_checks.h"
#include <QLabel>
#include <QLineEdit>

namespace quenley::test {
namespace {

const QString kDuplicate = "There is already record with this value";

QString HintOf(TCRMContractorsFormContractor& editor, const QString& field)
{
    return editor.LayoutControl().item(field).widget()->toolTip();
}

/// The user adds a client to the selected group with a tag and the VAT number of another client: only that field
/// warns, and the client is stored with the defaults of a new client and its registration address alone.
TEST(ClientEditor, AddsAClientInTheGroupAndWarnsOfADuplicateVatNumberButSaves)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("insert into CRM_CONTRACTOR_GROUPS (GROUP_ID, GROUP_NAME) values (5, 'Banks')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_NAME, CONTRACTOR_VATID) values ('Old Bank', 'BG123456789')");
    db.execute("insert into NOM_TAGS (TAG_ID, TAG_NAME) values (7, 'Key account')");
    db.execute("insert into ORGANISATION_STRUCTURE (DEPARTMENT_ID, DEPARTMENT_NAME) values (3, 'Partners')");
    db.execute("insert into ORGANISATION_STRUCTURE (DEPARTMENT_NAME, PARENT_ID) values ('Audit and assurance', 3)");
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    GridDriver(list.grGroups).select("GROUP_NAME", "Banks");

    app.ui.expectDialog<TCRMContractorsFormContractor>([&](TCRMContractorsFormContractor& editor) {
        DataSet& client = editor.DM.fbdsContractor;
        EXPECT_FALSE(client["CONTRACTOR_ID"].isNull()) << "a new client has its key before it is saved";
        EXPECT_EQ(client["GROUP_ID"], 5);
        EXPECT_EQ(client["CONTRACTOR_STATUS"], 0);
        EXPECT_EQ(client["CONTRACTOR_ADDRESS_SAME_AS_REG"], true);
        EXPECT_FALSE(UiDriver::isShown(editor, "lgEmployees")) << "a new client has no lists of its own";
        app.ui.type(editor, "CONTRACTOR_NAME", "New Bank");
        app.ui.type(editor, "CONTRACTOR_VATID", "BG123456789");
        EXPECT_EQ(HintOf(editor, "CONTRACTOR_VATID"), kDuplicate);
        EXPECT_EQ(HintOf(editor, "CONTRACTOR_NAME"), "");
        app.ui.type(editor, "REG_ADDRESS_LINE", "1 Main Street");
        // A plain office number and address are read whole in a window at its first size.
        for (const auto& [field, text] : {std::pair<QString, QString>{"CONTRACTOR_TEL", "01422 555 0134"},
                                          {"CONTRACTOR_EMAIL", "accounts@caldermills.example"}}) {
            app.ui.type(editor, field, text);
            QWidget& shown = *editor.LayoutControl().item(field).widget();
            auto* line =
                qobject_cast<QLineEdit*>(&shown) ? qobject_cast<QLineEdit*>(&shown) : shown.findChild<QLineEdit*>();
            ASSERT_NE(line, nullptr) << field.toStdString();
            const QFontMetrics metrics = line->fontMetrics();
            EXPECT_GE(line->width(), metrics.horizontalAdvance(text) + metrics.averageCharWidth() * 2)
                << field.toStdString();
        }
        app.ui.screenshot(editor, "client_editor_registration");
        app.ui.click(editor, "More information");
        // A department below another reads as it is named, not indented as the list that offers it.
        app.ui.type(editor, "DEPARTMENT_ID", "Audit and assurance");
        EXPECT_EQ(UiDriver::text(editor, "DEPARTMENT_ID"), "Audit and assurance");
        GridDriver(editor, "grTags").append({{"TAG_ID", "Key account"}});
        app.ui.screenshot(editor, "client_editor");
        app.ui.trigger(editor, "acSave");
    });
    app.ui.trigger(list, "acAdd");

    EXPECT_EQ(db.rows("select CONTRACTOR_NAME, GROUP_ID, CONTRACTOR_STATUS, CONTRACTOR_IS_PARTNER, "
                      "CONTRACTOR_ADDRESS_SAME_AS_REG from CRM_CONTRACTORS where CONTRACTOR_VATID = 'BG123456789' "
                      "order by CONTRACTOR_ID"),
              QStringList({"Old Bank|<null>|0|0|1", "New Bank|5|0|0|1"}));
    EXPECT_EQ(db.rows("select C.CONTRACTOR_NAME, T.TAG_NAME from CRM_CONTRACTOR_TAGS L join CRM_CONTRACTORS C "
                      "using (CONTRACTOR_ID) join NOM_TAGS T using (TAG_ID)"),
              QStringList{"New Bank|Key account"});
    EXPECT_EQ(db.rows("select V.ADDRESS_LINE, A.IS_REG_ADDRESS from VIEW_CRM_CONTRACTORS V join "
                      "CRM_CONTRACTORS_EXT_ADDRESS A using (CONTRACTOR_ID) where V.CONTRACTOR_NAME = 'New Bank'"),
              QStringList{"1 Main Street|1"})
        << "the contact address is the registration address";
    EXPECT_EQ(list.ibdsMain["CONTRACTOR_NAME"], "New Bank");
}

/// What the register found goes into the client as the options of the search say.
TEST(ClientEditor, CopiesACompanyOfTheRegisterAsTheOptionsSay)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME, COUNTRY_CODE3, COUNTRY_FIXED_SETTLEMENTS) "
               "values ('XB', 'Bulgaria', 'XBG', 1)");
    db.execute("insert into NOM_COUNTRY_REGIONS (REGION_ID, COUNTRY_CODE, REGION_NAME, REGION_CODE) "
               "values (31, 'XB', 'Sofia region', 'SOF')");
    db.execute("insert into NOM_COUNTRY_REGIONS (REGION_ID, COUNTRY_CODE, REGION_NAME, REGION_CODE) "
               "values (32, 'XB', 'Varna region', 'VAR')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_TEL) "
               "values (20, 'Kept name', '111')");
    db.execute("update VIEW_CRM_CONTRACTORS set REG_ADDRESS_COUNTRY_CODE = 'XB', REG_ADDRESS_REGION_ID = 31 "
               "where CONTRACTOR_ID = 20");
    TRegisterCompany company{.Fields = {{"companyName", "Register name"},
                                        {"legalForm", "Ltd"},
                                        {"seat.addressCountryCode", "XBG"},
                                        {"seat.addressDistrictEkatte", "VAR"},
                                        {"seat.addressPostCode", "9000"},
                                        {"seat.contactsPhone", "222"},
                                        {"seat.contactsEmail", ""}},
                             .OverrideExisting = false,
                             .CopyToContactInfo = false};
    const auto copied = [&](const TRegisterCompany& found) {
        TInstance<TCRMContractorsFormContractor> editor(20, QString(), -1);
        editor.CopyFromRegister(found);
        const DataSet& client = editor.DM.fbdsContractor;
        return QStringList{client["CONTRACTOR_NAME"].toString(),         client["REG_ADDRESS_REGION_ID"].toString(),
                           client["REG_ADDRESS_POSTAL_CODE"].toString(), client["CONTRACTOR_TEL"].toString(),
                           client["ADDRESS_POSTAL_CODE"].toString(),     client["CONTRACTOR_EMAIL"].toString()};
    };
    EXPECT_EQ(copied(company), QStringList({"Kept name", "31", "9000", "222", "", ""}))
        << "existing values stay, empty ones are filled, a contact the register has replaces ours";
    company.OverrideExisting = true;
    company.CopyToContactInfo = true;
    EXPECT_EQ(copied(company), QStringList({"Register name Ltd", "32", "9000", "222", "9000", ""}));
}

/// The VAT number is made from the registration country and number before it is checked; a number of two characters
/// is not checked at all.
TEST(ClientEditor, BuildsTheVatNumberBeforeOfferingTheCheck)
{
    TestApp app;
    app.database().execute("insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values ('DE', 'Germany')");
    TInstance<TCRMContractorsFormContractor> editor(-1, "Hansa", -1);
    app.ui.show(editor);
    DataSet& client = editor.DM.fbdsContractor;
    client.setValues({{"REG_ADDRESS_COUNTRY_CODE", "DE"}, {"CONTRACTOR_UIC", "123456789"}});
    app.ui.expectMessage("Check the VAT number in the VIES register?", "No");
    editor.CheckVat();
    EXPECT_EQ(client["CONTRACTOR_VATID"], "DE123456789");

    client.setValues({{"REG_ADDRESS_COUNTRY_CODE", Value()}, {"CONTRACTOR_VATID", "DE"}});
    editor.CheckVat();
    EXPECT_EQ(client["CONTRACTOR_VATID"], "DE");
    app.ui.expectMessage("Apply updates?", "No");
    editor.Close();
}

template <class Form>
void EnterTypeRow(TestApp& app, const QString& command, const QString& prefix, const QString& table)
{
    SCOPED_TRACE(command.toStdString());
    auto& form = app.open<Form>(command);
    const QPointer<Form> open(&form);
    const bool hasCode = table != "CRM_CONTRACTOR_OFFICE_TYPES";
    GridDriver grid(form.dgMainGrid);
    grid.append(hasCode ? GridDriver::Entries{{prefix + "_CODE", "C1"}, {prefix + "_NAME", "First"}}
                        : GridDriver::Entries{{prefix + "_NAME", "First"}});
    app.ui.trigger(form, "acSave");
    EXPECT_EQ(app.database().rows(QString("select %1_NAME from %2").arg(prefix, table)), QStringList{"First"});
    if (open)
        open->close();
}

/// Each of the five lists opens from the main window and stores what is typed into it.
TEST(ClientTypeLists, StoreTheirCodesAndNames)
{
    TestApp app;
    EnterTypeRow<TCRMContractorsActivityTypesForm>(app, "acNomCRMActivityTypes", "TYPE", "CRM_ACTIVITY_TYPES");
    EnterTypeRow<TCRMContractorsMarketTypesForm>(app, "acNomCRMMarketTypes", "MARKET", "CRM_MARKET_TYPE");
    EnterTypeRow<TCRMContractorsSectorsOfEconomyForm>(app, "acNomCRMSectorsOfEconomy", "SECTOR",
                                                      "CRM_SECTORS_OF_ECONOMY");
    EnterTypeRow<TCRMContractorsOwnershipTypeForm>(app, "acNomCRMOwnershipTypes", "OWNERSHIP", "CRM_OWNERSHIP_TYPE");
    EnterTypeRow<TCRMContractorsOfficeTypesForm>(app, "acNomCRMOfficeTypes", "TYPE", "CRM_CONTRACTOR_OFFICE_TYPES");
}

/// The premise types' window is "Contractor premise types", its ribbon tab "Premise types"; the other lists' tabs bear
/// their windows' captions.
TEST(ClientTypeLists, ThePremiseTypesTabIsShorterThanItsWindowsCaption)
{
    TestApp app;
    auto& premises = app.open<TCRMContractorsOfficeTypesForm>("acNomCRMOfficeTypes");
    EXPECT_EQ(premises.windowTitle(), "Contractor premise types");
    EXPECT_EQ(premises.findChild<Ribbon*>()->partCaption("rtData"), "Premise types");
    auto& markets = app.open<TCRMContractorsMarketTypesForm>("acNomCRMMarketTypes");
    EXPECT_EQ(markets.findChild<Ribbon*>()->partCaption("rtData"), "Market types");
}

/// Browsing and choosing are all that a reader may do; a row added by a writer starts as a lead.
TEST(ClientEditAsList, ReadersOnlyBrowseAndChooseWritersAddLeads)
{
    TestApp app(TestServices::Server);
    app.addUser("ANNA", {{"Contractors", aclRead}});
    app.addUser("BORIS", {{"Contractors", aclWrite}});
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (3, 'Acme')");
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (4, 'Brill')");

    app.restart("ANNA");
    {
        TInstance<TCRMContractorsFormEdit> form;
        form.GoToRecord(4);
        EXPECT_TRUE(form.ibdsMain.isReadOnly());
        EXPECT_FALSE(form.dgMainGrid.allows(GridOperation::Insert));
        EXPECT_FALSE(form.dgMainGrid.allows(GridOperation::Update));
        app.ui.expectDialog<TCRMContractorsFormEdit>([&](TCRMContractorsFormEdit& shown) {
            EXPECT_EQ(shown.ibdsMain["CONTRACTOR_NAME"], "Brill");
            shown.Close();
        });
        EXPECT_EQ(form.ChooseRecord("CONTRACTOR_ID"), 4);
    }

    app.restart("BORIS");
    TInstance<TCRMContractorsFormEdit> form;
    app.ui.show(form);
    GridDriver(form.dgMainGrid).append({{"CONTRACTOR_NAME", "Corvid"}});
    app.ui.trigger(form, "acSave");
    EXPECT_EQ(app.database().rows("select CONTRACTOR_STATUS, CONTRACTOR_IS_SUPPLIER from CRM_CONTRACTORS "
                                  "where CONTRACTOR_NAME = 'Corvid'"),
              QStringList{"0|0"});
}

/// The list for editing has a column for each of the client's data; it opens as wide as the screen allows, so that
/// the names, codes, phones and addresses that the client list shows first are in sight before it scrolls.
TEST(ClientEditAsList, ShowsTheClientsNamesCodesAndAddressesInSight)
{
    TestApp app;
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, "
                           "CONTRACTOR_VATID, CONTRACTOR_TEL, CONTRACTOR_EMAIL, CONTRACTOR_WEB) values (3, 'ACME', "
                           "'Acme Holdings Ltd', 'GB123456789', '0113 496 0000', 'accounts@acme.example', "
                           "'www.acme.example')");
    TInstance<TCRMContractorsFormEdit> form;
    app.ui.show(form);
    ASSERT_LE(form.width(), 1366);
    const GridGeometry& places = form.dgMainGrid.view().places();
    const auto web = std::ranges::find_if(places.columnSlots(),
                                          [](const auto& slot) { return slot.column->name() == "CONTRACTOR_WEB"; });
    ASSERT_NE(web, places.columnSlots().end());
    EXPECT_LE(web->x + web->width, places.scrollRight()) << "in " << form.width();
}

/// A client's e-mail address and website show whole, however many columns the list has beside them.
TEST(ClientEditAsList, ShowsTheAddressesWhole)
{
    TestApp app;
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_EMAIL, "
                           "CONTRACTOR_WEB) values (3, 'Acme', 'accounts.payable@acme-holdings.example', "
                           "'https://www.acme-holdings.example/investors')");
    TInstance<TCRMContractorsFormEdit> form;
    app.ui.show(form);
    GridDriver clients(form.dgMainGrid);
    for (const char* column : {"CONTRACTOR_EMAIL", "CONTRACTOR_WEB"})
        EXPECT_TRUE(clients.showsWhole(clients.rowOf("CONTRACTOR_NAME", "Acme"), column)) << column;
}

/// The editor of a stored client shows its potential services, contact persons and premises with every column in
/// sight, on a screen of 1366 pixels, and the premises' names whole.
TEST(ClientEditor, ShowsEveryColumnOfTheClientsListsInSight)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Alpha')");
    db.execute("insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME, EMPLOYEE_POSITION, EMPLOYEE_EMAIL, "
               "EMPLOYEE_PHONE) values (1, 'Tom Ashworth', 'Finance director', 'tom.ashworth@alpha.example', "
               "'01422 555 0871')");
    db.execute("insert into CRM_CONTRACTOR_OFFICES (CONTRACTOR_ID, OFFICE_NAME, ADDRESS_CITY_NAME, ADDRESS_LINE) "
               "values (1, 'Howley Park bakery', 'Morley', '12 Howley Park Road East')");
    db.execute("insert into CRM_CONTRACTOR_OFFICES (CONTRACTOR_ID, OFFICE_NAME, ADDRESS_CITY_NAME, ADDRESS_LINE) "
               "values (1, 'Hebden Bridge dye works', 'Hebden Bridge', 'Victoria Road')");
    TInstance<TCRMContractorsFormContractor> editor(1, QString(), -1);
    app.ui.show(editor);
    EXPECT_LE(editor.frameGeometry().width(), 1366);
    // As a window opens on a screen 1366 pixels wide.
    editor.resize(std::min(editor.width(), 1366 * 95 / 100), editor.height());
    UiDriver::settle();
    QStringList seen;
    forEachOtherPage(editor, [&](QTabWidget&, int) {
        for (DataGrid* grid : editor.findChildren<DataGrid*>()) {
            if (!grid->isVisible() || seen.contains(grid->objectName()))
                continue;
            seen << grid->objectName();
            EXPECT_EQ(grid->view().places().maximumScrollX(), 0)
                << qPrintable(grid->objectName()) << " in " << grid->width();
            // Empty columns beside it give room to a premise's name.
            if (grid->objectName() == "tvOffices") {
                const GridDriver premises(*grid);
                EXPECT_TRUE(
                    premises.showsWhole(premises.rowOf("OFFICE_NAME", "Hebden Bridge dye works"), "OFFICE_NAME"));
            }
        }
    });
    EXPECT_TRUE(seen.contains("tvProducts") && seen.contains("tvEmployees") && seen.contains("tvOffices"))
        << qPrintable(seen.join(' '));
}

/// A potential service shows its product's type and own department as it is chosen, as it shows them once saved: they
/// stood empty until a save was tried.
TEST(ClientEditor, APotentialServiceShowsItsTypeAndDepartmentAsItIsChosen)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Alpha')");
    // "Statutory audit" of no department of its own: its group's is offered beside it in the choices, none on the list.
    addAssuranceGroup(db);
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID, DEPARTMENT_ID) "
               "values (12, 'Tax return', 2, 10, 2)");
    const QStringList shown{"Tax return|Product|Tax", "Statutory audit|Service|"};
    // Whoever may change clients, and nothing more.
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.restart("ANNA");
    {
        TInstance<TCRMContractorsFormContractor> editor(1, QString(), -1);
        app.ui.show(editor);
        auto* grid = editor.findChild<DataGrid*>("tvProducts");
        ASSERT_TRUE(grid);
        auto* pages = editor.findChild<QTabWidget*>();
        for (int page = 0; pages && page < pages->count(); ++page) {
            if (pages->widget(page)->isAncestorOf(grid))
                pages->setCurrentIndex(page);
        }
        UiDriver::settle();
        GridDriver services(*grid);
        services.append({{"PRODUCT_ID", "Tax return"}});
        services.append({{"PRODUCT_ID", "Statutory audit"}});
        EXPECT_EQ(services.rows({"PRODUCT_ID", "PRODUCT_TYPE", "DEPARTMENT_NAME"}), shown);
        UiDriver::screenshotInBothPalettes(editor, "client_editor_potential_services");
        EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTOR_PRODUCTS"), 0) << "nothing is stored before Save";
        app.ui.trigger(editor, "acSave");
    }
    TInstance<TCRMContractorsFormContractor> editor(1, QString(), -1);
    app.ui.show(editor);
    GridDriver services(*editor.findChild<DataGrid*>("tvProducts"));
    QStringList stored = services.rows({"PRODUCT_ID", "PRODUCT_TYPE", "DEPARTMENT_NAME"});
    std::ranges::sort(stored, std::greater());
    EXPECT_EQ(stored, shown);
}

/// The registered seat names its region, the contact address its state or region; both give their city and address
/// line an access key, and the contact address its postal code. Both addresses stood with the contact address's
/// captions and no access keys.
TEST(ClientEditor, NamesEachAddressesPlaceAsItsPageDoesWithItsAccessKeys)
{
    TestApp app;
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Alpha')");
    TInstance<TCRMContractorsFormContractor> editor(1, QString(), -1);
    app.ui.show(editor);
    QStringList captions;
    for (const QString prefix : {"REG_ADDRESS_", "ADDRESS_"}) {
        QStringList address;
        for (const char* part : {"REGION_NAME", "REGION_ID", "CITY_NAME", "CITY_ID", "POSTAL_CODE", "LINE"})
            address << editor.LayoutControl().item(prefix + part).caption();
        captions << address.join('|');
    }
    EXPECT_EQ(captions.join('\n').toStdString(), "&Region|&Region|&City|&City|Postal code|&Address line\n"
                                                 "State/Region|State/Region|&City|&City|&Postal Code|&Address line");
}

/// The client's representative and chief accountant head its registration data, as its details show them, and do not
/// stand under the heading of the address's GPS coordinates.
TEST(ClientEditor, PutsTheRepresentativeAboveTheRegistrationAddressAsTheDetailsDo)
{
    TestApp app;
    app.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_REPRESENTATIVE) "
                           "values (1, 'Alpha', 'Helen Royd')");
    TInstance<TCRMContractorsFormContractor> editor(1, QString(), -1);
    app.ui.show(editor);
    const QWidget* representative = editor.LayoutControl().item("CONTRACTOR_REPRESENTATIVE").widget();
    ASSERT_TRUE(representative && representative->isVisible());
    QList<const QLabel*> headings;
    for (const QLabel* label : editor.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == "GPS Coordinates")
            headings << label;
    }
    ASSERT_EQ(headings.size(), 1);
    EXPECT_LT(representative->mapTo(&editor, QPoint()).y(), headings[0]->mapTo(&editor, QPoint()).y());
}

} // namespace
} // namespace quenley::test
