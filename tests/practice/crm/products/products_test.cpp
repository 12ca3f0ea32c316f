#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/products.h"
#include "platform/data/errors.h"
#include "platform/data/value_format.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/theme/theme.h"
#include "practice/crm/products/prices_form.h"
#include "practice/crm/products/products.h"
#include "practice/crm/products/products_form.h"
#include "support/app/test_app.h"
#include "support/database/test_server.h"
#include "support/grid/grid_driver.h"
#include "support/ui/look_checks.h"
#include "support/ui/ui_driver.h"
#include "ui/templates/customisation/customisation_dialog.h"

#include <QInputDialog>
#include <QSet>

namespace quenley::test {
namespace {

QStringList Catalogue(TestApp& app)
{
    return app.database().rows(
        "select P.PRODUCT_NAME || ' < ' || coalesce(G.PRODUCT_NAME, '-') || ' ' || P.PRODUCT_TYPE "
        "from CRM_PRODUCTS P left join CRM_PRODUCTS G on G.PRODUCT_ID = P.PARENT_ID order by 1");
}

// The catalogue's three list windows, each with the list that its Auto edit switches.
const struct
{
    const char* Command;
    const char* Grid;
    std::function<QWidget&(TestApp&, const char*)> Open;
} kListWindows[] = {
    {"acNomCRMProducts", "grProducts",
     [](TestApp& app, const char* command) -> QWidget& { return app.open<TCRMProductsForm>(command); }},
    {"acNomCRMPricelists", "grVersions",
     [](TestApp& app, const char* command) -> QWidget& { return app.open<TCRMProductsPricelistsForm>(command); }},
    {"acCRMProductCharacteristics", "dgMainGrid",
     [](TestApp& app, const char* command) -> QWidget& { return app.open<TCRMProductsCharacteristicsForm>(command); }}};

TEST(Products, AreEnteredInGroupsMovedAndCopiedWithTheirOptions)
{
    TestApp app;
    app.database().execute("insert into VIEW_CRM_PRODUCT_UNITS (UNIT_NAME) values ('hour')");
    auto& form = app.open<TCRMProductsForm>("acNomCRMProducts");
    GridDriver groups(form, "dgMainGrid");
    EXPECT_EQ(groups.rows({"GROUP_NAME"}), QStringList{"<no group>"});
    groups.append({{"GROUP_NAME", "Assurance"}});
    groups.append({{"GROUP_NAME", "Statutory audit"}});
    groups.select("GROUP_NAME", "Assurance");

    GridDriver products(form, "grProducts");
    EXPECT_EQ(products.titleHint("INCLUDE_ALL_OPTIONS"), "Include all options by default");
    products.append({{"PRODUCT_CODE", "AUD"}, {"PRODUCT_NAME", "Audit of accounts"}, {"UNIT_ID", "hour"}});
    EXPECT_EQ(products.current("PRODUCT_TYPE"), "Service");
    GridDriver options(form, "grOptions");
    options.append({{"OPTION_CODE", "RDC"},
                    {"OPTION_NAME", "Research and development claim"},
                    {"OPTION_DESCRIPTION", "The enhanced relief claimed with the return"}});
    // On the smallest screen the groups' name, code and department share their narrow pane, and an option's name and
    // description read whole in theirs.
    app.mainWindow().resize(1366, 768);
    UiDriver::settle();
    EXPECT_EQ(groups->view().places().maximumScrollX(), 0) << "the groups scroll sideways";
    EXPECT_EQ(options->view().places().maximumScrollX(), 0) << "the options scroll sideways";
    for (const char* column : {"OPTION_NAME", "OPTION_DESCRIPTION"})
        EXPECT_TRUE(options.showsWhole(0, column)) << column << " in " << options->width() << " px";
    app.ui.screenshot(app.mainWindow(), "products");
    EXPECT_EQ(Catalogue(app),
              QStringList({"Assurance < - 0", "Audit of accounts < Assurance 1", "Statutory audit < - 0"}));

    // A group never goes below one of its own.
    const Row assurance = form.ibdsMain.find("GROUP_NAME", "Assurance");
    groups.select("GROUP_NAME", "Statutory audit");
    form.ibdsMain.update(form.ibdsMain.currentId(), {{"PARENT_ID", assurance["GROUP_ID"]}});
    const Row statutory = form.ibdsMain.find("GROUP_NAME", "Statutory audit");
    EXPECT_FALSE(form.CanMoveGroup(assurance, statutory));
    EXPECT_FALSE(form.CanMoveGroup(assurance, assurance));
    EXPECT_FALSE(form.CanMoveGroup(form.ibdsMain.rowAt(0), statutory)) << "the row for no group stays";

    groups.select("GROUP_NAME", "Assurance");
    app.ui.expectDialog<QInputDialog>([](QInputDialog& input) {
        EXPECT_EQ(input.textValue(), "Copy of Audit of accounts");
        input.setTextValue("Review of accounts");
        input.accept();
    });
    app.ui.trigger(form, "acCopy");
    EXPECT_EQ(form.fbqProducts["PRODUCT_NAME"], "Review of accounts");
    EXPECT_EQ(app.database().scalar("select count(*) from CRM_PRODUCT_OPTIONS"), 2);

    AuditApp->Get<ICRMProducts>().MoveProductsToGroup({}, {form.fbqProducts["PRODUCT_ID"].toInt64()});
    groups.select("GROUP_NAME", "<no group>");
    EXPECT_EQ(products.rows({"PRODUCT_NAME"}), QStringList{"Review of accounts"});

    // Without Auto edit a grid starts editing only on F2 or from its navigator.
    app.ui.trigger(form, "acAutoEdit");
    for (const char* grid : {"dgMainGrid", "grProducts", "grOptions", "grCharacteristics", "grOptionCharacteristics"})
        EXPECT_FALSE(GridDriver(form, grid)->options().autoEdit) << grid;
}

TEST(Products, NameTheirDepartmentAsTheOrganisationDoes)
{
    TestApp app;
    const Value partners = app.database().scalar(
        "insert into VIEW_ORGANISATION_STRUCTURE (DEPARTMENT_NAME) values ('Partners') returning DEPARTMENT_ID");
    app.database().execute(
        "insert into VIEW_ORGANISATION_STRUCTURE (DEPARTMENT_NAME, PARENT_ID) values ('Audit and assurance', :P)",
        {{"P", partners}});
    auto& form = app.open<TCRMProductsForm>("acNomCRMProducts");
    GridDriver groups(form, "dgMainGrid");
    groups.append({{"GROUP_NAME", "Assurance"}, {"DEPARTMENT_ID", "Audit and assurance"}});
    GridDriver products(form, "grProducts");
    products.append({{"PRODUCT_NAME", "Audit of accounts"}, {"DEPARTMENT_ID", "Audit and assurance"}});
    // A department below another is named in the cell, in print and in files as it is named, not indented as in the
    // list that offers it.
    EXPECT_EQ(groups.current("DEPARTMENT_ID"), "Audit and assurance");
    EXPECT_EQ(products.current("DEPARTMENT_ID"), "Audit and assurance");
    EXPECT_EQ(app.database().rows("select D.DEPARTMENT_NAME from CRM_PRODUCTS P "
                                  "join ORGANISATION_STRUCTURE D on D.DEPARTMENT_ID = P.DEPARTMENT_ID"),
              QStringList({"Audit and assurance", "Audit and assurance"}));
}

// A product that a client's list, an engagement's contract or a quote's or order's line names stays, and the user is
// told why; one that a contract or a line named was refused with the server's bare words on its foreign key.
TEST(Products, OneThatAClientAnEngagementsContractOrADocumentsLineNamesIsNotDeleted)
{
    // On the server, by one who keeps the products and reads none of the tables that name them.
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.restart("ANNA");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Client')");
    const Value audit =
        db.scalar("insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE) values (1, 4) returning AUDIT_ID");
    // The documents' lines are priced by the default list.
    const Value version = db.scalar("insert into CRM_PRICELIST_VERSIONS (PRICELIST_ID, VERSION_NAME) values (0, 'V') "
                                    "returning VERSION_ID");
    const Value quote = db.scalar("insert into FDOCS_QUOTES (QUOTE_DATE, CONTRACTOR_ID, EMPLOYEE_ID) values "
                                  "(current_date, 1, (select min(EMPLOYEE_ID) from EMPLOYEE)) returning QUOTE_ID");
    const Value order = db.scalar("insert into FDOCS_ORDERS (ORDER_DATE, CONTRACTOR_ID, EMPLOYEE_ID) values "
                                  "(current_date, 1, (select min(EMPLOYEE_ID) from EMPLOYEE)) returning ORDER_ID");
    const std::vector<std::pair<QString, QString>> uses{
        {"a client's list", "insert into CRM_CONTRACTOR_PRODUCTS (CONTRACTOR_ID, PRODUCT_ID) values (1, :P)"},
        {"an engagement's contract", "insert into AUDIT_CONTRACT_PRODUCTS (AUDIT_ID, PRODUCT_ID) values (:A, :P)"},
        {"a quote's line", "insert into FDOCS_QUOTE_ITEMS (QUOTE_ID, PRODUCT_ID) values (:Q, :P)"},
        {"an order's line", "insert into FDOCS_ORDER_ITEMS (ORDER_ID, PRODUCT_ID) values (:O, :P)"}};
    for (const auto& [use, link] : uses) {
        SCOPED_TRACE(use.toStdString());
        const Value product = db.scalar(
            "insert into CRM_PRODUCTS (PRODUCT_NAME, PRODUCT_TYPE) values (:N, 1) returning PRODUCT_ID", {{"N", use}});
        db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE) values (:P, :V, 10)",
                   {{"P", product}, {"V", version}});
        db.execute(link, {{"P", product}, {"A", audit}, {"Q", quote}, {"O", order}});
        try {
            VelDM->fdtVel.execute(SqlText::dynamic("delete from VIEW_CRM_PRODUCTS where PRODUCT_ID = :P"),
                                  {{"P", product}});
            ADD_FAILURE() << "deleted";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(TServerMessages::GetTranslatedMessage(error), "The record is in use.");
        }
        VelDM->fdtVel.rollback();
        EXPECT_EQ(db.scalar("select count(*) from CRM_PRODUCTS where PRODUCT_ID = :P", {{"P", product}}), 1);
    }
}

// The ribbon's Delete and Insert work on the list in focus: with a product chosen Delete deletes the product, with an
// option chosen the option, and the group that the products stand in stays; it deleted the group, its products falling
// to no group. On the server, by one who keeps the products.
TEST(Products, TheRibbonsRecordCommandsWorkOnTheListInFocusAndNotOnTheGroup)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (1, 'Assurance', 0)");
    for (const auto& [id, name] : {std::pair{2, "Statutory audit"}, {3, "Review"}})
        db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID) values (:I, :N, 1, 1)",
                   {{"I", id}, {"N", name}});
    for (const auto& [id, option] : {std::pair{1, "Group consolidation"}, {2, "Report to the lender"}})
        db.execute("insert into CRM_PRODUCT_OPTIONS (OPTION_ID, PRODUCT_ID, OPTION_NAME) values (:I, 2, :N)",
                   {{"I", id}, {"N", option}});
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.restart("ANNA");
    auto& form = app.open<TCRMProductsForm>("acNomCRMProducts");
    GridDriver(form, "dgMainGrid").select("GROUP_NAME", "Assurance");
    GridDriver products(form, "grProducts");
    products.select("PRODUCT_NAME", "Statutory audit");
    GridDriver(form, "grOptions").select("OPTION_NAME", "Report to the lender");
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(form, "acDSDelete");
    products.select("PRODUCT_NAME", "Review");
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(form, "acDSDelete");
    EXPECT_EQ(Catalogue(app), QStringList({"Assurance < - 0", "Statutory audit < Assurance 1"}));
    EXPECT_EQ(db.rows("select OPTION_NAME from CRM_PRODUCT_OPTIONS"), QStringList{"Group consolidation"});
    app.ui.trigger(form, "acDSInsert");
    EXPECT_EQ(form.fbqProducts.state(), DataSet::State::Insert);
    EXPECT_FALSE(form.ibdsMain.isEditing());
}

// In the price lists and the characteristics, as in every list window of a master beside its details, the ribbon's
// Delete with a detail chosen deletes that detail: a price list's version, a characteristic's item; it deleted the
// price list with all its versions, the characteristic with all its items. On the server, by one who keeps them.
TEST(Products, TheRibbonsDeleteInAMastersWindowDeletesTheDetailChosen)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    for (const char* statement :
         {"insert into CRM_PRICELISTS (PRICELIST_ID, PRICELIST_NAME) values (7, 'Wholesale')",
          "insert into CRM_PRICELIST_VERSIONS (PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM) values (7, 'Old', "
          "'2026-01-01')",
          "insert into CRM_PRICELIST_VERSIONS (PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM) values (7, 'New', "
          "'2027-01-01')",
          "insert into VIEW_CRM_NOM_PRODUCT_CHARACT (CHARACTERISTICS_ID, CHARACTERISTICS_NAME) values (7, 'Size')",
          "insert into VIEW_CRM_NOM_PRODUCT_CHARAC_IT (CHARACTERISTICS_ID, CHARACTERISTIC_NAME) values (7, 'Small')",
          "insert into VIEW_CRM_NOM_PRODUCT_CHARAC_IT (CHARACTERISTICS_ID, CHARACTERISTIC_NAME) values (7, 'Large')"})
        db.execute(statement);
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.restart("ANNA");
    const std::tuple<std::function<QWidget&()>, const char*, const char*, const char*, const char*, const char*>
        cases[] = {
            {[&]() -> QWidget& { return app.open<TCRMProductsPricelistsForm>("acNomCRMPricelists"); }, "PRICELIST_NAME",
             "Wholesale", "grVersions", "VERSION_NAME", "New"},
            {[&]() -> QWidget& { return app.open<TCRMProductsCharacteristicsForm>("acCRMProductCharacteristics"); },
             "CHARACTERISTICS_NAME", "Size", "grItems", "CHARACTERISTIC_NAME", "Large"}};
    for (const auto& [open, masterColumn, master, detail, detailColumn, chosen] : cases) {
        SCOPED_TRACE(detail);
        QWidget& window = open();
        GridDriver masters(window, "dgMainGrid");
        masters.select(masterColumn, master);
        GridDriver details(window, detail);
        details.select(detailColumn, chosen);
        app.ui.expectMessage("Delete record?", "Yes");
        app.ui.trigger(window, "acDSDelete");
        EXPECT_TRUE(masters.rows({masterColumn}).contains(master));
        EXPECT_EQ(details.rows({detailColumn}).size(), 1);
    }
    EXPECT_EQ(db.rows("select L.PRICELIST_NAME || ':' || V.VERSION_NAME from CRM_PRICELISTS L join "
                      "CRM_PRICELIST_VERSIONS V on V.PRICELIST_ID = L.PRICELIST_ID where L.PRICELIST_ID = 7"),
              QStringList{"Wholesale:Old"});
    EXPECT_EQ(db.rows("select G.CHARACTERISTICS_NAME || ':' || I.CHARACTERISTIC_NAME from VIEW_CRM_NOM_PRODUCT_CHARACT "
                      "G join VIEW_CRM_NOM_PRODUCT_CHARAC_IT I on I.CHARACTERISTICS_ID = G.CHARACTERISTICS_ID"),
              QStringList{"Size:Small"});
}

// A product that a timesheet activity bills as goes, by one who keeps the products but not the activities, and the
// activity stays without it; was refused with "You don't have permission." by the activities' own guard.
TEST(Products, OneThatATimesheetActivityBillsAsIsDeletedAndTheActivityKeptWithoutIt)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    app.addUser("ANNA", {{"Contractors", aclWrite}, {"Timesheet", aclWrite}});
    app.restart("ANNA");
    const Value product =
        db.scalar("insert into CRM_PRODUCTS (PRODUCT_NAME, PRODUCT_TYPE) values ('Audit', 1) returning PRODUCT_ID");
    db.execute(
        "insert into TIMESHEET_ACTIVITIES (ACTIVITY_NAME, ACTIVITY_PRICE, PRODUCT_ID) values ('Fieldwork', 90, :P)",
        {{"P", product}});
    VelDM->fdtVel.execute(SqlText::dynamic("delete from VIEW_CRM_PRODUCTS where PRODUCT_ID = :P"), {{"P", product}});
    VelDM->fdtVel.commit();
    EXPECT_EQ(db.scalar("select count(*) from CRM_PRODUCTS"), 0);
    EXPECT_EQ(db.rows("select ACTIVITY_NAME || '|' || ACTIVITY_PRICE || '|' || coalesce(PRODUCT_ID, '<null>') "
                      "from TIMESHEET_ACTIVITIES"),
              QStringList{"Fieldwork|90.00|<null>"});

    // Anything else of the activity is still changed only by who may change the nomenclatures.
    try {
        VelDM->fdtVel.execute(SqlText::dynamic("update VIEW_TIMESHEET_ACTIVITIES set ACTIVITY_PRICE = 1"));
        ADD_FAILURE() << "changed";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(TServerMessages::GetTranslatedMessage(error), "You don't have permission.");
    }
    VelDM->fdtVel.rollback();
    EXPECT_EQ(db.scalar("select ACTIVITY_PRICE from TIMESHEET_ACTIVITIES").toString(), "90.00");
}

TEST(Pricelists, AVersionIsPricedCopiedOnceADayAndTheLatestValidOneApplies)
{
    TestApp app;
    app.database().execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (10, 'Audit', 1)");
    auto& form = app.open<TCRMProductsPricelistsForm>("acNomCRMPricelists");
    GridDriver(form, "dgMainGrid").select("PRICELIST_NAME", "default");
    GridDriver(form, "grVersions")
        .append({{"VERSION_NAME", "2020"}, {"VERSION_VALID_FROM", formatValue(QDate(2020, 1, 1))}});

    app.ui.expectDialog<TCRMProductsPricesForm>([&](TCRMProductsPricesForm& prices) {
        GridDriver grid(prices.grPrices);
        grid.select("PRODUCT_NAME", "Audit");
        grid.type("PRODUCT_PRICE", "100");
        grid.post();
        EXPECT_EQ(prices.fbqPrices["PRODUCT_PRICE_CALC"], 1);
        app.ui.screenshot(prices, "prices");
        app.ui.click(prices, "Save");
    });
    app.ui.trigger(form, "acEditPrices");
    EXPECT_EQ(app.database().rows("select PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_PRICE_CALC from CRM_PRODUCT_PRICES"),
              QStringList{"100.0000|1.00|1"});

    for (int copy = 0; copy < 2; ++copy) {
        app.ui.expectInput("Today");
        if (copy == 1)
            app.ui.expectError("UNQ_CRM_PRICELIST_VERSIONS_DT");
        app.ui.trigger(form, "acCopyVersion");
    }
    EXPECT_EQ(app.database().scalar("select count(*) from CRM_PRICELIST_VERSIONS"), 2);
    app.ui.screenshot(app.mainWindow(), "pricelists");
    app.ui.trigger(form, "acAutoEdit");
    EXPECT_FALSE(GridDriver(form, "grVersions")->options().autoEdit);
    EXPECT_FALSE(GridDriver(form, "dgMainGrid")->options().autoEdit);
    app.database().execute("update CRM_PRODUCT_PRICES set PRODUCT_PRICE = 120 where VERSION_ID = "
                           "(select VERSION_ID from CRM_PRICELIST_VERSIONS where VERSION_NAME = 'Today')");
    const auto priceOn = [&](const QString& date) {
        return app.database().scalar(
            "select PRODUCT_PRICE from GET_CRM_PRODUCT_PRICES(null, null, :D) where PRODUCT_ID = 10", {{"D", date}});
    };
    EXPECT_EQ(priceOn("2021-06-01").toString(), "100.0000");
    EXPECT_EQ(priceOn(QDate::currentDate().toString(Qt::ISODate)).toString(), "120.0000");
    EXPECT_TRUE(priceOn("2019-06-01").isNull());
}

// A price whose every value is cleared, its calculation set back to none, is no longer stored; one that keeps its
// calculation stays, without a price, and a price of the same product in another version is untouched.
TEST(Pricelists, APriceClearedOfEverythingGoesAndOneThatKeepsItsCalculationStays)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (10, 'Audit', 1)");
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (11, 'Tax review', 1)");
    db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM) "
               "values (5, 0, 'Old', '2020-01-01')");
    db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME) values (6, 0, 'Current')");
    for (const int version : {5, 6})
        for (const int product : {10, 11})
            db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE, PRODUCT_QTY, "
                       "PRODUCT_MIN_QTY, PRODUCT_PRICE_CALC) values (:P, :V, 100, 2, 1, 1)",
                       {{"P", product}, {"V", version}});

    auto& form = app.open<TCRMProductsPricelistsForm>("acNomCRMPricelists");
    GridDriver(form, "dgMainGrid").select("PRICELIST_NAME", "default");
    GridDriver(form, "grVersions").select("VERSION_NAME", "Current");
    app.ui.expectDialog<TCRMProductsPricesForm>([&](TCRMProductsPricesForm& prices) {
        GridDriver grid(prices.grPrices);
        for (const QString product : {"Audit", "Tax review"}) {
            grid.select("PRODUCT_NAME", product);
            for (const char* column : {"PRODUCT_PRICE", "PRODUCT_MIN_QTY"})
                grid.type(column, "");
            grid.type("PRODUCT_QTY", "1");
            if (product == "Audit")
                grid.type("PRODUCT_PRICE_CALC", PriceCalcNames().at(0));
            grid.post();
        }
        app.ui.click(prices, "Save");
    });
    app.ui.trigger(form, "acEditPrices");
    EXPECT_EQ(db.rows("select VERSION_ID, PRODUCT_ID, PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_MIN_QTY, PRODUCT_PRICE_CALC "
                      "from CRM_PRODUCT_PRICES order by VERSION_ID, PRODUCT_ID"),
              QStringList({"5|10|100.0000|2.00|1.00|1", "5|11|100.0000|2.00|1.00|1", "6|11|<null>|1.00|<null>|1"}));
}

// On the firm's server two who keep the price lists price one product at once: her save writes the price she typed
// and keeps the minimum quantity that her colleague stored meanwhile.
TEST(Pricelists, APricesSaveKeepsWhatAColleagueChangedMeanwhileInItsOtherColumns)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    app.addUser("PIA", {{"Contractors", aclWrite}});
    app.addUser("RAY", {{"Contractors", aclWrite}});
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (10, 'Audit', 1)");
    db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME) values (5, 0, 'Prices')");
    db.execute(
        "insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_PRICE_CALC) "
        "values (10, 5, 100, 2, 1)");
    app.restart("PIA");
    auto& form = app.open<TCRMProductsPricelistsForm>("acNomCRMPricelists");
    GridDriver(form, "grVersions").select("VERSION_NAME", "Prices");
    app.ui.expectDialog<TCRMProductsPricesForm>([&](TCRMProductsPricesForm& prices) {
        Connection ray(db.options("RAY"));
        Transaction write(ray);
        write.execute(Sql{"execute procedure UPDATE_CRM_PRODUCT_PRICES(10, 5, 100, 2, 5, null, 1)"});
        write.commit();
        GridDriver grid(prices.grPrices);
        grid.select("PRODUCT_NAME", "Audit");
        grid.type("PRODUCT_PRICE", "90");
        grid.post();
        app.ui.click(prices, "Save");
    });
    app.ui.trigger(form, "acEditPrices");
    app.ui.verify();
    EXPECT_EQ(db.rows("select PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_MIN_QTY, PRODUCT_PRICE_CALC from CRM_PRODUCT_PRICES"),
              QStringList{"90.0000|2.00|5.00|1"});
}

// A product without a price: the quantity and calculation that the window fills in as it is edited are its defaults,
// not the user's change. RAY gives one product its first price while PIA's window stands open, and PIA's price keeps
// his quantity and calculation; the product nobody priced meanwhile takes the defaults.
TEST(Pricelists, AFirstPriceKeepsTheQuantityAColleagueGaveItMeanwhileAndTakesTheDefaultsOtherwise)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    app.addUser("PIA", {{"Contractors", aclWrite}});
    app.addUser("RAY", {{"Contractors", aclWrite}});
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (10, 'Audit', 1)");
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (11, 'Review', 1)");
    db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME) values (5, 0, 'Prices')");
    app.restart("PIA");
    auto& form = app.open<TCRMProductsPricelistsForm>("acNomCRMPricelists");
    GridDriver(form, "grVersions").select("VERSION_NAME", "Prices");
    app.ui.expectDialog<TCRMProductsPricesForm>([&](TCRMProductsPricesForm& prices) {
        GridDriver grid(prices.grPrices);
        for (const char* product : {"Audit", "Review"}) {
            grid.select("PRODUCT_NAME", product);
            grid.type("PRODUCT_PRICE", "90");
            grid.post();
        }
        Connection ray(db.options("RAY"));
        Transaction write(ray);
        write.execute(Sql{"execute procedure UPDATE_CRM_PRODUCT_PRICES(10, 5, 80, 5, null, null, 2)"});
        write.commit();
        app.ui.click(prices, "Save");
    });
    app.ui.trigger(form, "acEditPrices");
    app.ui.verify();
    EXPECT_EQ(db.rows("select PRODUCT_ID, PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_MIN_QTY, PRODUCT_PRICE_CALC "
                      "from CRM_PRODUCT_PRICES order by PRODUCT_ID"),
              (QStringList{"10|90.0000|5.00|<null>|2", "11|90.0000|1.00|<null>|1"}));
}

// A quantity that the window filled in as a default is no change, but once the price is stored and read again, the
// user's 1 over a stored 5 is his change: it is stored, whether Refresh applied the first edit or kept it pending.
TEST(Pricelists, AQuantitySetToOneOverAStoredOneIsStoredAfterARefresh)
{
    for (const char* answer : {"Yes", "No"}) {
        SCOPED_TRACE(answer);
        TestApp app;
        TestDatabase& db = app.database();
        db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (10, 'Audit', 1)");
        db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME) values (5, 0, 'P')");
        auto& form = app.open<TCRMProductsPricelistsForm>("acNomCRMPricelists");
        GridDriver(form, "grVersions").select("VERSION_NAME", "P");
        app.ui.expectDialog<TCRMProductsPricesForm>([&](TCRMProductsPricesForm& prices) {
            GridDriver grid(prices.grPrices);
            grid.select("PRODUCT_NAME", "Audit");
            grid.type("PRODUCT_PRICE", "90");
            grid.type("PRODUCT_QTY", "5");
            grid.post();
            app.ui.expectMessage("Apply updates before refreshing data?", answer);
            app.ui.trigger(prices, "acRefresh");
            GridDriver again(prices.grPrices);
            again.select("PRODUCT_NAME", "Audit");
            again.type("PRODUCT_QTY", "1");
            again.post();
            app.ui.click(prices, "Save");
        });
        app.ui.trigger(form, "acEditPrices");
        app.ui.verify();
        EXPECT_EQ(db.rows("select PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_PRICE_CALC from CRM_PRODUCT_PRICES"),
                  QStringList{"90.0000|1.00|1"});
    }
}

// The prices' editor offers the customisation of its layout beside Save and Cancel; it had no button for it.
TEST(Pricelists, ThePricesEditorOffersItsLayoutBesideSaveAndCancel)
{
    TestApp app;
    app.database().execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME) "
                           "values (5, 0, 'Prices of 2026')");
    TInstance<TCRMProductsPricesForm> prices(5);
    app.ui.show(prices);
    ASSERT_TRUE(app.ui.isShown(prices, "acLayout"));
    app.ui.trigger(prices, "acLayout");
    auto& customisation = app.ui.find<TVelDialogCustomisation>(prices);
    EXPECT_TRUE(customisation.isVisible());
    customisation.close();
}

// On the firm's server the price lists are the managers': the assistant, who may only read them, opens a version's
// prices to see them, and the editor shows them without the means to change them and offers Close, where it offered a
// Save that the server then refused. The manager edits and saves them.
TEST(Pricelists, TheirPricesOpenReadOnlyForOneWhoMayOnlyReadThem)
{
    TestApp app(TestApp::Server);
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    app.database().execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (10, 'Audit', 1)");
    app.database().execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME) "
                           "values (5, 0, 'Prices of 2026')");
    for (const QString login : {"NAIR", "OKAFOR"}) {
        SCOPED_TRACE(qPrintable(login));
        const bool writes = login == "OKAFOR";
        app.restart(login);
        auto& form = app.open<TCRMProductsPricelistsForm>("acNomCRMPricelists");
        GridDriver(form, "grVersions").select("VERSION_NAME", "Prices of 2026");
        app.ui.expectDialog<TCRMProductsPricesForm>([&](TCRMProductsPricesForm& prices) {
            app.ui.screenshot(prices, "prices_" + login.toLower());
            EXPECT_EQ(UiDriver::action(prices, "acSave").isVisible(), writes);
            EXPECT_EQ(prices.fbqPrices.isReadOnly(), !writes);
            EXPECT_EQ(prices.fbqOptions.isReadOnly(), !writes);
            if (!writes)
                return app.ui.click(prices, "Close");
            GridDriver grid(prices.grPrices);
            grid.select("PRODUCT_NAME", "Audit");
            grid.type("PRODUCT_PRICE", "90");
            grid.post();
            app.ui.click(prices, "Save");
        });
        app.ui.trigger(form, "acEditPrices");
        form.close();
    }
    EXPECT_EQ(app.database().rows("select PRODUCT_PRICE from CRM_PRODUCT_PRICES"), QStringList{"90.0000"});
}

// The window's lists keep its margins alike at its sides, as the price lists and the characteristics do: the groups
// and the products stood against its left and right edges, the options and characteristics below them inside the
// margins.
TEST(Products, TheirListsKeepTheWindowsMarginsAtItsSidesAsThePriceListsAndCharacteristicsDo)
{
    TestApp app;
    app.mainWindow().resize(1366, 768);
    // The lists that stand at a side of their window, by name, with how far they keep from it.
    const auto atTheSides = [](QWidget& form) {
        QStringList sides;
        for (const DataGrid* grid : form.findChildren<DataGrid*>()) {
            if (!grid->isVisible())
                continue;
            const QRect place(grid->mapTo(&form, QPoint()), grid->size());
            const int left = place.left();
            const int right = form.width() - 1 - place.right();
            if (left < form.width() / 4)
                sides << QString("%1 left %2").arg(grid->objectName()).arg(left);
            if (right < form.width() / 4)
                sides << QString("%1 right %2").arg(grid->objectName()).arg(right);
        }
        sides.sort();
        return sides;
    };
    for (const auto& shown : kListWindows) {
        SCOPED_TRACE(shown.Command);
        QWidget& form = shown.Open(app, shown.Command);
        UiDriver::settle();
        const QStringList sides = atTheSides(form);
        QSet<QString> margins;
        for (const QString& side : sides)
            margins << side.section(' ', -1);
        EXPECT_EQ(margins, QSet<QString>{QString::number(spacing::kWindowMargin)}) << sides.join(", ").toStdString();
        UiDriver::screenshotInBothPalettes(app.mainWindow(), QString("margins_%1").arg(shown.Command));
        form.close();
    }
}

// On the firm's server "Auto edit" of the products, the price lists and the characteristics is greyed for the
// assistant, who may only read them, and drawn released, as it switches nothing on for her; the manager finds it on,
// as the windows open, and typing in a grid starts editing. Switching it off and on works for him as it did.
TEST(Products, AutoEditIsDrawnReleasedWhereTheUserMayOnlyReadTheList)
{
    TestApp app(TestApp::Server);
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    for (const QString login : {"NAIR", "OKAFOR"}) {
        SCOPED_TRACE(qPrintable(login));
        const bool writes = login == "OKAFOR";
        app.restart(login);
        for (const auto& shown : kListWindows) {
            SCOPED_TRACE(shown.Command);
            QWidget& form = shown.Open(app, shown.Command);
            UiDriver::settle();
            QAction& toggle = UiDriver::action(form, "acAutoEdit");
            EXPECT_EQ(toggle.isEnabled(), writes);
            EXPECT_EQ(toggle.isChecked(), writes);
            const QString faults = lookFaults(form).join('\n');
            EXPECT_FALSE(faults.contains("\"Auto edit\"")) << faults.toStdString();
            UiDriver::screenshotInBothPalettes(app.mainWindow(),
                                               QString("auto_edit_%1_%2").arg(login.toLower(), shown.Command));
            if (writes) {
                app.ui.trigger(form, "acAutoEdit");
                EXPECT_FALSE(toggle.isChecked());
                EXPECT_FALSE(GridDriver(form, shown.Grid)->options().autoEdit);
                app.ui.trigger(form, "acAutoEdit");
                EXPECT_TRUE(toggle.isChecked());
                EXPECT_TRUE(GridDriver(form, shown.Grid)->options().autoEdit);
            }
            form.close();
        }
    }
}

// On the firm's server, under a login that holds only the clients and products at write: an option's price is stored
// and cleared where the option is there; one whose option a colleague deleted while the prices were open is refused at
// the save, which stores nothing of it and keeps the window open, where the update found no row and said saved.
TEST(Pricelists, AnOptionsPriceIsStoredOnlyWhereTheOptionIsStillThere)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    app.addUser("PIA", {{"Contractors", aclWrite}});
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (10, 'Audit', 1)");
    db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME) values (5, 0, 'Prices')");
    for (const auto& [id, name] : {std::pair{1, "Rush"}, {2, "Weekend"}, {3, "Gone"}})
        db.execute("insert into CRM_PRODUCT_OPTIONS (OPTION_ID, PRODUCT_ID, OPTION_NAME) values (:I, 10, :N)",
                   {{"I", id}, {"N", name}});
    db.execute("insert into CRM_PRODUCT_PRICES_OPTIONS (PRODUCT_ID, VERSION_ID, OPTION_ID, OPTION_PRICE) "
               "values (10, 5, 2, 20)");
    app.restart("PIA");
    const auto stored = [&] {
        return db.rows("select O.OPTION_NAME, P.OPTION_PRICE from CRM_PRODUCT_PRICES_OPTIONS P "
                       "join CRM_PRODUCT_OPTIONS O on O.OPTION_ID = P.OPTION_ID order by 1");
    };
    auto& form = app.open<TCRMProductsPricelistsForm>("acNomCRMPricelists");
    GridDriver(form, "grVersions").select("VERSION_NAME", "Prices");
    const struct
    {
        std::vector<std::pair<QString, QString>> typed;
        bool colleagueDeletes;
        QStringList after;
    } saves[] = {{{{"Rush", "50"}, {"Weekend", ""}}, false, {"Rush|50.0000"}},
                 {{{"Gone", "70"}}, true, {"Rush|50.0000"}}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.typed.front().first.toStdString());
        app.ui.expectDialog<TCRMProductsPricesForm>([&](TCRMProductsPricesForm& prices) {
            GridDriver(prices.grPrices).select("PRODUCT_NAME", "Audit");
            GridDriver options(prices, "grOptions");
            for (const auto& [option, price] : save.typed) {
                options.select("OPTION_NAME", option);
                options.type("OPTION_PRICE", price);
                options.post();
            }
            if (save.colleagueDeletes) {
                db.execute("delete from CRM_PRODUCT_OPTIONS where OPTION_NAME = :N", {{"N", save.typed.front().first}});
                app.ui.expectError("deleted by another user");
            }
            app.ui.click(prices, "Save");
            EXPECT_EQ(prices.isVisible(), save.colleagueDeletes) << "the window stays open with the edits";
            if (prices.isVisible()) {
                app.ui.expectMessage("Apply updates?", "No");
                prices.close();
            }
        });
        app.ui.trigger(form, "acEditPrices");
        app.ui.verify();
        EXPECT_EQ(stored(), save.after);
    }
}

} // namespace
} // namespace quenley::test
