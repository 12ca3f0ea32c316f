#include "core/database/vel_dm.h"
#include "core/modules/products.h"
#include "core/modules/work_management.h"
#include "platform/data/value_format.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/editors/lookup_editor.h"
#include "practice/quotes/fdocs_edit_form.h"
#include "practice/quotes/order_edit_form.h"
#include "practice/quotes/order_workflow_form.h"
#include "practice/quotes/quote_edit_form.h"
#include "practice/quotes/quotes_form.h"
#include "practice/work/workflows/workflow_dialogs.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "support/ui/look_checks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// A client with a contact, an engagement, and three products: one priced 10 for 2 with a minimum of 5, one at 100,
/// and one without a price, on the default list's version of 2020 and on another list's.
void SampleCatalogue(TestDatabase& db)
{
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Alpha Ltd')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (2, 'Beta plc')");
    db.execute("insert into CRM_CONTRACTOR_EMPLOYEES (EMPLOYEE_ID, CONTRACTOR_ID, EMPLOYEE_NAME) "
               "values (5, 1, 'Ivo Petrov')");
    db.execute("insert into AUDIT_AUDITS (AUDIT_ID, CONTRACTOR_ID, AUDIT_NAME, AUDIT_SHIF) "
               "values (7, 1, 'Audit 2026', 'A26')");
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (10, 'Audit', 1)");
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (11, 'Review', 1)");
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (12, 'Training', 1)");
    db.execute("insert into CRM_PRICELISTS (PRICELIST_ID, PRICELIST_NAME) values (1, 'Partners')");
    db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM) "
               "values (1, 0, '2020', '2020-01-01')");
    db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM) "
               "values (2, 1, '2020', '2020-01-01')");
    db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_MIN_QTY) "
               "values (10, 1, 10, 2, 5)");
    db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE, PRODUCT_QTY) "
               "values (11, 1, 100, 0)");
    db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE) values (10, 2, 7)");
}

/// Writes, for ANNA, who works with clients, one row of each of `states` by `insert` (its key :K, her employee :E, the
/// state's number :S), logs her on, opens the list of `List` through `command` and finds its rows in every one of
/// `states`, each shown with an image of its own in `column`; then edits the row in `chosen`, whose `Editor` shows it
/// in its Status among every state, each with its image. Pictures of both, named after `pictures`, in both palettes.
template <class List, class Editor>
void ExpectEachStateWithItsOwnImage(TestApp& app, const QString& insert, const char* command, const QString& column,
                                    const QStringList& states, const QString& chosen, const QString& pictures)
{
    TestDatabase& db = app.database();
    SampleCatalogue(db);
    const qint64 anna = app.addUser("ANNA", {{"Contractors", aclWrite}});
    for (int state = 0; state < states.size(); ++state)
        db.execute(insert, {{"K", state + 1}, {"E", anna}, {"S", state}});
    app.restart("ANNA");
    auto& list = app.open<List>(command);
    GridDriver rows(list.dgMainGrid);
    ASSERT_THAT(rows.rows({column}), testing::UnorderedElementsAreArray(states));
    std::vector<QImage> images;
    for (int row = 0; row < states.size(); ++row) {
        const QIcon image = rows.style(row, column).icon;
        EXPECT_FALSE(image.isNull()) << rows.cell(row, column).toStdString();
        const QImage drawn = image.pixmap(16).toImage();
        EXPECT_EQ(std::ranges::count(images, drawn), 0)
            << "each state an image of its own: " << rows.cell(row, column).toStdString();
        images.push_back(drawn);
    }
    UiDriver::screenshotInBothPalettes(list, pictures + "_states");
    rows.click(rows.rowOf(column, chosen));
    app.ui.expectDialog<Editor>([&](Editor& editor) {
        UiDriver::screenshotInBothPalettes(editor, pictures + "_editor_state");
        const auto& status = editor.LayoutControl().template widget<QComboBox>(column);
        EXPECT_EQ(status.currentText(), chosen);
        EXPECT_EQ(status.count(), states.size());
        for (int item = 0; item < status.count(); ++item)
            EXPECT_FALSE(status.itemIcon(item).isNull()) << status.itemText(item).toStdString();
        app.ui.trigger(editor, "acCancel");
    });
    app.ui.trigger(list, "acEdit");
}

TEST(QuoteLines, ArePricedForTheQuantityThePriceIsForAboveTheMinimum)
{
    struct Case
    {
        const char* quantity;
        Value price, per, minimum;
        const char* sum;
    };
    for (const Case& line :
         std::initializer_list<Case>{{"3", Decimal(10), Decimal(2), Decimal(5), "25.00"}, // the minimum wins
                                     {"7", Decimal(10), Decimal(2), Decimal(5), "35.00"}, // the quantity wins
                                     {"2", Decimal(100), Decimal(0), {}, "200.00"},  // no quantity: per single unit
                                     {"1", Decimal("9.99"), Decimal(3), {}, "3.33"}, // to the cent
                                     {"1", {}, Decimal(1), {}, ""}}) {               // no price, no sum
        const Value sum = LineSum(Decimal(QString(line.quantity)), line.price, line.per, line.minimum);
        EXPECT_EQ(sum.isNull() ? QString() : sum.toDecimal().toString(), line.sum) << line.quantity;
    }
    EXPECT_EQ(Discounted(Decimal(25), 20).toString(), "20.00");
    EXPECT_EQ(Discounted(Decimal("10.01"), 15).toString(), "8.51");
}

/// The product list of a line shows its prices as amounts, in the user's money format and at the right, as the line's
/// own price does; the lines take the room that the notes leave.
TEST(QuoteLines, TheProductListShowsPricesAsAmounts)
{
    TestApp app;
    SampleCatalogue(app.database());
    app.database().execute("update CRM_PRODUCT_PRICES set PRODUCT_PRICE = 14500 where PRODUCT_ID = 11");
    auto& list = app.open<TFDocsQuotesForm>("acCRMQuotes");
    app.ui.expectDialog<TFDocsQuotesEditForm>([&](TFDocsQuotesEditForm& quote) {
        // The lines have the room of the dialog, and the notes a few lines of it.
        const GridGeometry& room = quote.dgLines.view().places();
        EXPECT_GE(room.bodyArea().height() / room.plainRowHeight(), 5) << room.bodyArea().height();
        app.ui.type(quote, "CONTRACTOR_ID", "Alpha Ltd");
        GridDriver lines(quote.dgLines);
        lines.append({{"PRODUCT_ID", "Review"}});
        EXPECT_EQ(lines.cell(0, "PRODUCT_UNPRICE"), "14,500.00");
        lines.click(0, "PRODUCT_ID");
        app.ui.press(quote, "F2");
        auto* product = quote.dgLines.findChild<LookupEditor*>();
        ASSERT_TRUE(product);
        product->dropDown();
        const auto* shown = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        ASSERT_TRUE(shown);
        QStringList rows;
        for (int row = 0; row < shown->model()->rowCount(); ++row)
            rows << shown->model()->index(row, 1).data().toString() + "|" +
                        shown->model()->index(row, 2).data().toString();
        EXPECT_EQ(rows, QStringList({"Audit|10.00", "Review|14,500.00", "Training|"}));
        const auto alignment = [&](int column) {
            return Qt::Alignment(shown->model()->index(0, column).data(Qt::TextAlignmentRole).toInt()) &
                   Qt::AlignHorizontal_Mask;
        };
        EXPECT_EQ(alignment(2), Qt::AlignRight) << "amounts stand at the right";
        EXPECT_NE(alignment(1), Qt::AlignRight) << "names at the left";
        EXPECT_EQ(Qt::Alignment(shown->model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignRight)
            << "over the amounts, their title";
        app.ui.press(quote, "Escape");
        app.ui.press(quote, "Escape");
        app.ui.expectMessage("Apply updates?", "No");
        quote.close();
    });
    app.ui.trigger(list, "acNew");
}

/// The list shows the columns that its window lists, the client's phone and e-mail last among them, in a main window
/// on the smallest screen: the firm's name and a long note give way to them.
TEST(Quotes, TheListShowsItsColumnsToTheClientsEmailWithoutScrolling)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_TEL, CONTRACTOR_EMAIL) "
               "values (1, 'Brightwater Foods Ltd', '0113 555 0172', 'finance@brightwater.example')");
    db.execute("insert into CRM_CONTRACTOR_EMPLOYEES (EMPLOYEE_ID, CONTRACTOR_ID, EMPLOYEE_NAME) "
               "values (5, 1, 'Tom Ashworth')");
    db.execute("insert into FDOCS_QUOTES (QUOTE_DATE, QUOTE_VALID_TO, CONTRACTOR_ID, ATTENTION_OF, QUOTE_STATE, "
               "QUOTE_NOTES) values ('2026-02-10', '2026-03-31', 1, 5, 2, "
               "'Audit of the accounts for the year to 31 December 2025, with the group reporting pack')");
    auto& list = app.open<TFDocsQuotesForm>("acCRMQuotes");
    ASSERT_EQ(GridDriver(list.dgMainGrid).rows({"CONTRACTOR_EMAIL"}), QStringList{"finance@brightwater.example"});
    const GridGeometry& places = list.dgMainGrid.view().places();
    const auto email = std::ranges::find_if(places.columnSlots(),
                                            [](const auto& slot) { return slot.column->name() == "CONTRACTOR_EMAIL"; });
    ASSERT_NE(email, places.columnSlots().end());
    EXPECT_LE(email->x + email->width, places.scrollRight()) << "in " << list.dgMainGrid.width();
    EXPECT_EQ(places.maximumScrollX(), 0);
}

/// A quote's state shows with its own image beside its caption, in the list and in the editor's Status, where both
/// showed the caption alone, so that the quotes waiting approval stand out from the approved and the sent.
TEST(Quotes, EachStateShowsItsOwnImageInTheListAndInTheEditor)
{
    TestApp app(TestApp::Server);
    ExpectEachStateWithItsOwnImage<TFDocsQuotesForm, TFDocsQuotesEditForm>(
        app,
        "insert into FDOCS_QUOTES (QUOTE_ID, QUOTE_DATE, CONTRACTOR_ID, EMPLOYEE_ID, QUOTE_STATE) "
        "values (:K, current_date, 1, :E, :S)",
        "acCRMQuotes", "QUOTE_STATE", {"Draft", "Waiting approval", "Approved", "Sent", "Accepted", "Rejected"},
        "Waiting approval", "quotes/quote");
}

/// An order's state, as a quote's, shows its own image in the list and in the editor's Status.
TEST(Orders, EachStateShowsItsOwnImageInTheListAndInTheEditor)
{
    TestApp app(TestApp::Server);
    ExpectEachStateWithItsOwnImage<TFDocsOrdersForm, TFDocsOrdersEditForm>(
        app,
        "insert into FDOCS_ORDERS (ORDER_ID, ORDER_DATE, ORDER_NO, CONTRACTOR_ID, EMPLOYEE_ID, ORDER_TITLE, "
        "ORDER_STAGE) values (:K, current_date, :K, 1, :E, 'Statutory audit', :S)",
        "acCRMOrders", "ORDER_STAGE", {"Scheduled", "Active", "Canceled"}, "Active", "quotes/order");
}

/// An order numbered by its year and its place in it, as a firm numbers them, shows its number whole in the list, and
/// so does a number of ten digits.
TEST(Orders, TheListShowsAnOrderNumberOfTheYearAndItsPlaceWhole)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    SampleCatalogue(db);
    const qint64 anna = app.addUser("ANNA", {{"Contractors", aclRead}});
    for (const auto& [order, number] : {std::pair{1, 2027001LL}, std::pair{2, 2027000123LL}})
        db.execute("insert into FDOCS_ORDERS (ORDER_ID, ORDER_DATE, ORDER_NO, CONTRACTOR_ID, EMPLOYEE_ID, ORDER_TITLE) "
                   "values (:O, current_date, :N, 1, :E, 'Statutory audit')",
                   {{"O", order}, {"N", number}, {"E", anna}});
    app.restart("ANNA");
    auto& list = app.open<TFDocsOrdersForm>("acCRMOrders");
    GridView& view = list.dgMainGrid.view();
    const QStringList numbers = GridDriver(list.dgMainGrid).rows({"ORDER_NO"});
    ASSERT_EQ(numbers.size(), 2);
    const GridGeometry& places = view.places();
    const auto column =
        std::ranges::find_if(places.columnSlots(), [](const auto& slot) { return slot.column->name() == "ORDER_NO"; });
    ASSERT_NE(column, places.columnSlots().end());
    const QFontMetrics metrics(view.font());
    for (const QString& number : numbers)
        EXPECT_GE(column->width - 2 * grid_metrics::kPadding, metrics.horizontalAdvance(number))
            << number.toStdString();
}

/// Write a quote with discounted lines, approve and print it; a later price does not change it. An order written
/// from it takes its lines; choosing another client clears its engagement; cancelling leaves nothing.
TEST(Quotes, AreWrittenApprovedPrintedAndOrderedUnderAnOrdinaryLogin)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    SampleCatalogue(db);
    const qint64 anna = app.addUser("ANNA", {{"Contractors", aclWrite}, {"Audits", aclRead}});
    app.restart("ANNA");
    auto& list = app.open<TFDocsQuotesForm>("acCRMQuotes");

    // A new quote or order that nobody touched closes by its close button without asking, and stores nothing;
    // one that was touched asks.
    app.ui.expectDialog<TFDocsQuotesEditForm>([&](TFDocsQuotesEditForm& quote) { quote.close(); });
    app.ui.trigger(list, "acNew");
    app.ui.expectDialog<TFDocsQuotesEditForm>([&](TFDocsQuotesEditForm& quote) {
        app.ui.type(quote, "QUOTE_NOTES", "Draft");
        app.ui.expectMessage("Apply updates?", "No");
        quote.close();
    });
    app.ui.trigger(list, "acNew");
    EXPECT_EQ(db.scalar("select count(*) from FDOCS_QUOTES"), 0);

    QTemporaryDir folder;
    app.ui.expectDialog<TFDocsQuotesEditForm>([&](TFDocsQuotesEditForm& quote) {
        EXPECT_EQ(quote.mtHeader["QUOTE_STATE"], 0);
        EXPECT_EQ(quote.mtHeader["QUOTE_VALID_TO"].toDate(), QDate::currentDate().addDays(30));
        app.ui.type(quote, "CONTRACTOR_ID", "Alpha Ltd");
        app.ui.type(quote, "ATTENTION_OF", "Ivo Petrov");
        app.ui.type(quote, "QUOTE_STATE", "Approved");
        GridDriver lines(quote.dgLines);
        lines.append({{"PRODUCT_ID", "Audit"}, {"PRODUCT_QTY", "3"}, {"PRODUCT_DISCOUNT", "20"}});
        lines.append({{"PRODUCT_ID", "Review"}, {"PRODUCT_QTY", "1"}, {"PRODUCT_DISCOUNT", "0"}});
        // The new lines' discounted sums count before anything is saved.
        EXPECT_EQ(lines.rows({"LINE_NO", "PRODUCT_CALCULATED_PRICE", "PRODUCT_TOTAL_SUM"}),
                  QStringList({"1|25.00|20.00", "2|100.00|100.00"}));
        EXPECT_EQ(lines.footer("PRODUCT_TOTAL_SUM"), "120.00");
        EXPECT_EQ(quote.dgLines.column("PRODUCT_CALCULATED_PRICE").title(), "Calculated sum");
        // The lines show every column, their Note last, without scrolling sideways.
        EXPECT_EQ(quote.dgLines.view().places().maximumScrollX(), 0);
        app.ui.screenshot(quote, "quote");
        // Its header's rows stand as those of other forms, not each with the window's margin above and below it.
        EXPECT_THAT(lookFaults(quote), testing::IsEmpty());

        const QString pdf = folder.filePath("quote.pdf");
        ASSERT_TRUE(quote.GetReportTemplate()->SaveDefaultReport(pdf));
        QFile printed(pdf);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        const QString text = pdfText(printed.readAll());
        for (const char* expected : {"Alpha Ltd", "Ivo Petrov", "Audit", "Review", "20.00", "120.00"})
            EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
        app.ui.click(quote, "Save");
    });
    app.ui.trigger(list, "acNew");
    app.ui.screenshot(app.mainWindow(), "quotes");
    EXPECT_EQ(db.rows("select EMPLOYEE_ID, APPROVED_BY, QUOTE_STATE, PRICELIST_ID, ATTENTION_OF, QUOTE_TOTAL "
                      "from VIEW_FDOCS_QUOTES"),
              QStringList{QString("%1|%1|2|0|5|120.00").arg(anna)});
    EXPECT_EQ(db.rows("select ITEM_NO, PRODUCT_ID, PRODUCT_SUM from FDOCS_QUOTE_ITEMS order by ITEM_NO"),
              QStringList({"0|10|25.00", "1|11|100.00"}));
    EXPECT_EQ(GridDriver(list.dgMainGrid).rows({"CONTRACTOR_NAME", "QUOTE_TOTAL"}), QStringList{"Alpha Ltd|120.00"});
    EXPECT_EQ(GridDriver(list.dgMainGrid).footer("QUOTE_TOTAL"), "120.00");
    // The list keeps the order in which the quotes were written, whatever their dates.
    db.execute("insert into FDOCS_QUOTES (QUOTE_ID, QUOTE_DATE, EMPLOYEE_ID, CONTRACTOR_ID, QUOTE_NOTES) "
               "values (1000, dateadd(1 day to current_date), :E, 1, 'Later')",
               {{"E", anna}});
    app.ui.trigger(list, "acRefresh");
    EXPECT_EQ(GridDriver(list.dgMainGrid).rows({"QUOTE_NOTES", "QUOTE_TOTAL"}), QStringList({"|120.00", "Later|"}));
    db.execute("delete from FDOCS_QUOTES where QUOTE_ID = 1000");
    app.ui.trigger(list, "acRefresh");

    // A line changed and changed back leaves nothing to ask about.
    app.ui.expectDialog<TFDocsQuotesEditForm>([&](TFDocsQuotesEditForm& quote) {
        GridDriver lines(quote.dgLines);
        lines.click(0, "PRODUCT_QTY");
        lines.type("PRODUCT_QTY", "4");
        lines.post();
        lines.type("PRODUCT_QTY", "3");
        quote.close();
    });
    app.ui.trigger(list, "acEdit");

    // Next month's prices do not reach a quote of today when it is saved again.
    db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM) "
               "values (3, 0, 'Next', :D)",
               {{"D", QDate::currentDate().addMonths(1)}});
    db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE, PRODUCT_QTY) "
               "values (10, 3, 50, 1)");
    app.ui.expectDialog<TFDocsQuotesEditForm>([&](TFDocsQuotesEditForm& quote) {
        app.ui.type(quote, "QUOTE_NOTES", "Valid for the year's audit");
        EXPECT_EQ(GridDriver(quote.dgLines).footer("PRODUCT_TOTAL_SUM"), "120.00");
        app.ui.click(quote, "Save");
    });
    app.ui.trigger(list, "acEdit");
    EXPECT_EQ(db.scalar("select QUOTE_TOTAL from VIEW_FDOCS_QUOTES").toString(), "120.00");

    // Another list on the same date prices the lines afresh, and one without a price for a line is refused.
    app.ui.expectDialog<TFDocsQuotesEditForm>([&](TFDocsQuotesEditForm& quote) {
        app.ui.type(quote, "PRICELIST_ID", "Partners");
        EXPECT_TRUE(GridDriver(quote.dgLines).cell(1, "PRODUCT_UNPRICE").isEmpty());
        app.ui.expectError("\"Review\" has no price in the pricelist \"Partners\"");
        app.ui.click(quote, "Save");
        GridDriver(quote.dgLines).select("PRODUCT_ID", "Review");
        app.ui.expectMessage("Delete record?", "Yes");
        app.ui.trigger(quote, "acGridDelete");
        app.ui.click(quote, "Save");
    });
    app.ui.trigger(list, "acEdit");
    EXPECT_EQ(db.rows("select PRODUCT_ID, PRODUCT_SUM from FDOCS_QUOTE_ITEMS"), QStringList{"10|21.00"});
    EXPECT_EQ(db.scalar("select QUOTE_TOTAL from VIEW_FDOCS_QUOTES").toString(), "16.80");

    // An order written from a quote that nobody touched closes unasked too.
    app.ui.expectDialog<TFDocsOrdersEditForm>([&](TFDocsOrdersEditForm& order) { order.close(); });
    app.ui.trigger(list, "acNewOrder");
    // The order takes the quote's client, list and lines; another client leaves it without the engagement.
    app.ui.expectDialog<TFDocsOrdersEditForm>([&](TFDocsOrdersEditForm& order) {
        EXPECT_EQ(order.mtHeader["CONTRACTOR_ID"], 1);
        EXPECT_EQ(order.mtHeader["ORDER_STAGE"], 1);
        EXPECT_EQ(order.mtHeader["EMPLOYEE_ID"], anna);
        EXPECT_EQ(GridDriver(order.dgLines).rows({"PRODUCT_ID", "PRODUCT_QTY", "PRODUCT_DISCOUNT"}),
                  QStringList{"Audit|3.00|20"});
        EXPECT_EQ(order.mtHeader.field("ENGAGEMENT_ID").label(), "Enagement");
        app.ui.type(order, "ENGAGEMENT_ID", "Audit 2026");
        app.ui.type(order, "ORDER_TITLE", "Statutory audit");
        EXPECT_EQ(order.dgLines.view().places().maximumScrollX(), 0);
        UiDriver::screenshotInBothPalettes(order, "order");
        EXPECT_THAT(lookFaults(order), testing::IsEmpty());
        app.ui.type(order, "CONTRACTOR_ID", "Beta plc");
        EXPECT_TRUE(order.mtHeader["ENGAGEMENT_ID"].isNull());
        app.ui.type(order, "CONTRACTOR_ID", "Alpha Ltd");
        app.ui.click(order, "Cancel");
    });
    app.ui.trigger(list, "acNewOrder");
    EXPECT_EQ(db.scalar("select count(*) from FDOCS_ORDERS"), 0) << "neither closing nor Cancel stores an order";

    // The number takes digits only; a refused one keeps its reason on the field after the user has gone on, until
    // it is mended.
    app.ui.expectDialog<TFDocsOrdersEditForm>([&](TFDocsOrdersEditForm& order) {
        app.ui.type(order, "ENGAGEMENT_ID", "Audit 2026");
        app.ui.type(order, "ORDER_NO", "2027-001");
        app.ui.type(order, "ORDER_TITLE", "Statutory audit");
        QWidget& number = UiDriver::find(order, "ORDER_NO");
        EXPECT_EQ(number.toolTip(), "Number: \"2027-001\" is not a valid value: type a whole number.");
        app.ui.type(order, "ORDER_NO", "42");
        EXPECT_EQ(number.toolTip(), "");
        app.ui.click(order, "Save");
    });
    app.ui.trigger(list, "acNewOrder");
    EXPECT_EQ(
        db.rows("select O.CONTRACTOR_ID, O.ENGAGEMENT_ID, O.ORDER_NO, O.ORDER_STAGE, O.QUOTE_ID, O.ORDER_TOTAL, "
                "I.PRODUCT_SUM from VIEW_FDOCS_ORDERS O join FDOCS_ORDER_ITEMS I on I.ORDER_ID = O.ORDER_ID"),
        QStringList{QString("1|7|42|1|%1|16.80|21.00").arg(db.scalar("select QUOTE_ID from FDOCS_QUOTES").toString())});
    auto& orders = app.open<TFDocsOrdersForm>("acCRMOrders");
    // Unlike the quotes list, the orders list shows no amount and has no footer.
    const GridDriver ordersGrid(orders.dgMainGrid);
    EXPECT_EQ(ordersGrid.titles(),
              QStringList({"State", "Date", "№", "Contractor name", "Assigned to", "Title", "Engagement name"}));
    EXPECT_EQ(ordersGrid.rows({"CONTRACTOR_NAME", "AUDIT_NAME"}), QStringList{"Alpha Ltd|Audit 2026"});
    EXPECT_EQ(orders.dgMainGrid.columns().footerRows(), 0);
    // The contact person's key and the client's other columns wait to be shown.
    QStringList offered;
    for (const char* name : {"CONTRACTOR_EMPLOYEE_ID", "CONTRACTOR_CODE", "CONTRACTOR_VATID", "REG_ADDRESS_CITY_NAME",
                             "ACCOUNT_MANAGER_NAME", "AUDIT_START_DATE"})
        offered << orders.dgMainGrid.column(name).title();
    EXPECT_EQ(offered, QStringList({"Client employee ID", "Contractor code", "VAT ID", "City", "Account manager",
                                    "Engagement date"}));
    EXPECT_EQ(list.dgMainGrid.column("REG_ADDRESS_CITY_NAME").title(), "City") << "as the quotes offer them";
    app.ui.screenshot(app.mainWindow(), "orders");

    // Each quote and order has a folder and a discussion of its own, which no write of its can exchange for another
    // record's, and which go with it.
    const QString quoteFolder = db.scalar("select FOLDER_ID from FDOCS_QUOTES").toString();
    EXPECT_EQ(db.rows("select OBJECT_TYPE from AD_ATTACHMENT_FOLDERS F join FDOCS_QUOTES Q on Q.FOLDER_ID = "
                      "F.FOLDER_ID union all select OBJECT_TYPE from DISCUSSION_THREADS T join FDOCS_ORDERS O "
                      "on O.THREAD_ID = T.THREAD_ID"),
              QStringList({"Quote", "Order"}));
    Transaction write(VelDM->cnVel);
    write.execute(Sql{"update VIEW_FDOCS_ORDERS set FOLDER_ID = :F, THREAD_ID = null"}, {{"F", quoteFolder}});
    write.commit();
    EXPECT_EQ(db.rows("select count(*) from FDOCS_ORDERS where FOLDER_ID is null or FOLDER_ID = :F or THREAD_ID "
                      "is null",
                      {{"F", quoteFolder}}),
              QStringList{"0"});
    db.execute("delete from FDOCS_ORDERS");
    db.execute("delete from FDOCS_QUOTES");
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS where OBJECT_TYPE in ('Quote', 'Order')"), 0);
    EXPECT_EQ(db.scalar("select count(*) from DISCUSSION_THREADS where OBJECT_TYPE in ('Quote', 'Order')"), 0);
}

/// Delete in the lists takes the document in focus and nothing beside it, and the focus stays where it was, or on the
/// new last row; a quote whose client is gone leaves the list.
TEST(Quotes, DeleteTakesOnlyTheDocumentInFocusAndKeepsThePlace)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    SampleCatalogue(db);
    const qint64 anna = app.addUser("ANNA", {{"Contractors", aclWrite}, {"Audits", aclRead}});
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (3, 'Gamma AG')");
    for (const int quote : {1, 2, 3, 4})
        db.execute("insert into FDOCS_QUOTES (QUOTE_ID, QUOTE_DATE, EMPLOYEE_ID, CONTRACTOR_ID, QUOTE_NOTES) "
                   "values (:Q, current_date, :E, :C, :N)",
                   {{"Q", quote}, {"E", anna}, {"C", quote == 4 ? 3 : 1}, {"N", QString("Q%1").arg(quote)}});
    for (const int order : {1, 2})
        db.execute("insert into FDOCS_ORDERS (ORDER_ID, ORDER_DATE, CONTRACTOR_ID, EMPLOYEE_ID, QUOTE_ID, ORDER_TITLE) "
                   "values (:O, current_date, 1, :E, 1, :T)",
                   {{"O", order}, {"E", anna}, {"T", QString("O%1").arg(order)}});
    db.execute("delete from CRM_CONTRACTORS where CONTRACTOR_ID = 3");
    app.restart("ANNA");
    auto& list = app.open<TFDocsQuotesForm>("acCRMQuotes");
    GridDriver quotes(list.dgMainGrid);
    EXPECT_EQ(quotes.rows({"QUOTE_NOTES"}), QStringList({"Q1", "Q2", "Q3"})) << "Gamma's quote has no client";
    quotes.select("QUOTE_NOTES", "Q2");
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(list, "acDelete");
    EXPECT_EQ(quotes.rows({"QUOTE_NOTES"}), QStringList({"Q1", "Q3"}));
    EXPECT_EQ(list.ibdsMain["QUOTE_NOTES"], "Q3") << "the same place";
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(list, "acDelete");
    EXPECT_EQ(list.ibdsMain["QUOTE_NOTES"], "Q1") << "the new last row";
    app.ui.expectMessage("Delete record?", "No");
    app.ui.trigger(list, "acDelete");
    EXPECT_EQ(quotes.rows({"QUOTE_NOTES"}), QStringList{"Q1"});

    auto& orders = app.open<TFDocsOrdersForm>("acCRMOrders");
    GridDriver(orders.dgMainGrid).select("ORDER_TITLE", "O2");
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(orders, "acDelete");
    EXPECT_EQ(db.rows("select ORDER_ID, QUOTE_ID from FDOCS_ORDERS"), QStringList{"1|1"});
    EXPECT_EQ(db.rows("select QUOTE_ID from FDOCS_QUOTES order by QUOTE_ID"), QStringList({"1", "4"}));
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(orders, "acDelete");
    EXPECT_TRUE(GridDriver(orders.dgMainGrid).rows({"ORDER_TITLE"}).isEmpty());
    EXPECT_FALSE(app.ui.isEnabled(orders, "acDelete"));
}

/// Two users at work on one quote or order: while BEN has it open, ANNA stores its notes and a line's note; BEN then
/// changes who the document is for and the line's quantity, and saves. His save writes what he changed and keeps hers:
/// it wrote back every column of the header and of the line as his editor had read them, and her notes were gone.
TEST(Quotes, ASaveKeepsWhatAColleagueStoredOfTheDocumentAndItsLinesWhileTheEditorWasOpen)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    SampleCatalogue(db);
    const qint64 anna = app.addUser("ANNA", {{"Contractors", aclWrite}, {"Audits", aclRead}});
    app.addUser("BEN", {{"Contractors", aclWrite}, {"Audits", aclRead}});
    db.execute("insert into FDOCS_QUOTES (QUOTE_ID, QUOTE_DATE, EMPLOYEE_ID, CONTRACTOR_ID, PRICELIST_ID, QUOTE_NOTES) "
               "values (1, current_date, :E, 1, 0, 'First draft')",
               {{"E", anna}});
    db.execute("insert into FDOCS_QUOTE_ITEMS (ITEM_ID, QUOTE_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, PRODUCT_NOTE) "
               "values (1, 1, 0, 11, 1, 'As agreed')");
    db.execute("insert into FDOCS_ORDERS (ORDER_ID, ORDER_DATE, CONTRACTOR_ID, EMPLOYEE_ID, PRICELIST_ID, ORDER_TITLE, "
               "ORDER_NOTE) values (1, current_date, 1, :E, 0, 'Statutory audit', 'First draft')",
               {{"E", anna}});
    db.execute("insert into FDOCS_ORDER_ITEMS (ITEM_ID, ORDER_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, PRODUCT_NOTE) "
               "values (1, 1, 0, 11, 1, 'As agreed')");
    app.restart("BEN");
    Connection hers(db.options("ANNA"));
    const auto colleagueStores = [&](const QString& document, const QString& note) {
        Transaction save(hers);
        save.executeOnRow(SqlText::dynamic(
            QString("update VIEW_FDOCS_%1S set %2 = 'Her notes' where %1_ID = 1").arg(document, note)));
        save.executeOnRow(SqlText::dynamic(
            QString("update VIEW_FDOCS_%1_ITEMS set PRODUCT_NOTE = 'Her line' where ITEM_ID = 1").arg(document)));
        save.commit();
    };
    const auto changeAndSave = [&](TFDocsEditForm& editor, const QString& field, const QString& text) {
        app.ui.type(editor, field, text);
        GridDriver lines(editor.dgLines);
        lines.click(0, "PRODUCT_QTY");
        lines.type("PRODUCT_QTY", "2");
        app.ui.click(editor, "Save");
    };

    auto& quotes = app.open<TFDocsQuotesForm>("acCRMQuotes");
    app.ui.expectDialog<TFDocsQuotesEditForm>([&](TFDocsQuotesEditForm& quote) {
        colleagueStores("QUOTE", "QUOTE_NOTES");
        changeAndSave(quote, "ATTENTION_OF", "Ivo Petrov");
    });
    app.ui.trigger(quotes, "acEdit");
    EXPECT_EQ(db.rows("select Q.QUOTE_NOTES, Q.ATTENTION_OF, I.PRODUCT_NOTE, I.PRODUCT_QTY, I.PRODUCT_SUM from "
                      "FDOCS_QUOTES Q join FDOCS_QUOTE_ITEMS I on I.QUOTE_ID = Q.QUOTE_ID"),
              QStringList{"Her notes|5|Her line|2.00|200.00"});

    auto& orders = app.open<TFDocsOrdersForm>("acCRMOrders");
    app.ui.expectDialog<TFDocsOrdersEditForm>([&](TFDocsOrdersEditForm& order) {
        colleagueStores("ORDER", "ORDER_NOTE");
        changeAndSave(order, "ORDER_TITLE", "Statutory audit 2026");
    });
    app.ui.trigger(orders, "acEdit");
    EXPECT_EQ(db.rows("select O.ORDER_NOTE, O.ORDER_TITLE, I.PRODUCT_NOTE, I.PRODUCT_QTY, I.PRODUCT_SUM from "
                      "FDOCS_ORDERS O join FDOCS_ORDER_ITEMS I on I.ORDER_ID = O.ORDER_ID"),
              QStringList{"Her notes|Statutory audit 2026|Her line|2.00|200.00"});
}

/// Chooses the workflow 7 for whatever asks.
class TChosenWorkflow : public IPMWorkflows
{
public:
    void Show() override {}
    bool EditWorkflow(qint64) override { return false; }
    Value CopyWorkflow(qint64, const QString&) override { return {}; }
    void MoveWorkflowsToGroup(const Value&, const QList<qint64>&) override {}
    QList<Value> CreateWorkflows(TWorkflowAvailableInModule, const QList<qint64>& values) override
    {
        return QList<Value>(values.size());
    }
    Value CreateWorkflow(TWorkflowAvailableInModule, qint64) override { return {}; }
    std::optional<qint64> SelectWorkflow(TWorkflowAvailableInModule module) override
    {
        Asked = module;
        return 7;
    }

    static inline std::optional<TWorkflowAvailableInModule> Asked;
};

/// The order's "Workflow" comes with the workflows; it edits the order within its editor, and Cancel puts back what
/// the order held.
TEST(Orders, AWorkflowEditsTheOrderInItsEditorAndCancelPutsItBack)
{
    TestApp app;
    SampleCatalogue(app.database());
    auto& orders = app.open<TFDocsOrdersForm>("acCRMOrders");
    app.ui.expectDialog<TFDocsOrdersEditForm>([&](TFDocsOrdersEditForm& order) {
        EXPECT_TRUE(UiDriver::action(order, "acWorkflow").isVisible());
        order.close();
    });
    app.ui.trigger(orders, "acNew");

    RegisterModule<IPMWorkflows, TChosenWorkflow>();
    app.ui.expectDialog<TFDocsOrdersEditForm>([&](TFDocsOrdersEditForm& order) {
        app.ui.type(order, "ORDER_TITLE", "Statutory audit");
        app.ui.expectDialog<TFDocsOrdersWorkflowEditForm>([&](TFDocsOrdersWorkflowEditForm& workflow) {
            EXPECT_EQ(workflow.WorkflowID(), 7);
            app.ui.type(workflow, "ORDER_TITLE", "Interim review");
            app.ui.click(workflow, "Cancel");
        });
        app.ui.trigger(order, "acWorkflow");
        EXPECT_EQ(TChosenWorkflow::Asked, wfmOrders);
        EXPECT_EQ(order.mtHeader["ORDER_TITLE"], "Statutory audit");
        app.ui.expectDialog<TFDocsOrdersWorkflowEditForm>([&](TFDocsOrdersWorkflowEditForm& workflow) {
            app.ui.type(workflow, "ORDER_NO", "42");
            app.ui.screenshot(workflow, "order_workflow");
            app.ui.click(workflow, "Save");
        });
        app.ui.trigger(order, "acWorkflow");
        EXPECT_EQ(order.mtHeader["ORDER_NO"], 42);
        // Closed as it opened, it asks nothing; a change asks, and No puts back what the order held.
        app.ui.expectDialog<TFDocsOrdersWorkflowEditForm>(
            [&](TFDocsOrdersWorkflowEditForm& workflow) { workflow.close(); });
        app.ui.trigger(order, "acWorkflow");
        app.ui.expectDialog<TFDocsOrdersWorkflowEditForm>([&](TFDocsOrdersWorkflowEditForm& workflow) {
            app.ui.type(workflow, "ORDER_NO", "43");
            app.ui.expectMessage("Apply updates?", "No");
            workflow.close();
        });
        app.ui.trigger(order, "acWorkflow");
        EXPECT_EQ(order.mtHeader["ORDER_NO"], 42);
        app.ui.click(order, "Cancel");
    });
    app.ui.trigger(orders, "acNew");
    EXPECT_EQ(app.database().scalar("select count(*) from FDOCS_ORDERS"), 0);
}

/// The order's "Workflow" lists the workflows available in orders; where none is, as where one is available only in
/// the clients, the list says where a workflow is made available in orders, not only that it has nothing to show.
TEST(Orders, TheWorkflowChooserWithNoneForOrdersSaysWhereOneIsMadeAvailableThere)
{
    TestApp app;
    SampleCatalogue(app.database());
    app.database().execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (1, 'Onboarding')");
    app.database().execute("insert into PM_WORKFLOW_MODULES (WORKFLOW_ID, MODULE_ID) values (1, 'Contractors')");
    auto& orders = app.open<TFDocsOrdersForm>("acCRMOrders");
    const auto chooser = [&](const QStringList& listed, const QString& told) {
        app.ui.expectDialog<TFDocsOrdersEditForm>([&](TFDocsOrdersEditForm& order) {
            app.ui.expectDialog<TPMWorkflowSelectForm>([&](TPMWorkflowSelectForm& select) {
                EXPECT_EQ(GridDriver(select.grWorkflows).rows({"WORKFLOW_NAME"}), listed);
                EXPECT_EQ(select.grWorkflows.options().emptyText, told);
                EXPECT_EQ(app.ui.isEnabled(select, "acOK"), !listed.isEmpty());
                UiDriver::screenshotInBothPalettes(select, listed.isEmpty() ? "order_workflow_none" : "order_workflow");
                app.ui.trigger(select, "acCancel");
            });
            app.ui.trigger(order, "acWorkflow");
            app.ui.click(order, "Cancel");
        });
        app.ui.trigger(orders, "acNew");
    };
    const QString told = "No workflow is available in Orders. Add Orders to the \"Available in\" of a workflow in "
                         "Settings ▸ Workflows.";
    chooser({}, told);
    app.database().execute("insert into PM_WORKFLOW_MODULES (WORKFLOW_ID, MODULE_ID) values (1, 'Orders')");
    chooser({"Onboarding"}, told);
}

/// The dialog edits the order's own lines: Cancel, or No on closing, takes back what it changed there and leaves what
/// the editor had changed before; a line changed there asks on closing.
TEST(Orders, AWorkflowsLineChangesGoWithItsCancel)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    SampleCatalogue(db);
    const qint64 anna = app.addUser("ANNA", {{"Contractors", aclWrite}});
    db.execute("insert into FDOCS_ORDERS (ORDER_ID, ORDER_DATE, CONTRACTOR_ID, EMPLOYEE_ID, PRICELIST_ID, ORDER_TITLE) "
               "values (1, current_date, 1, :E, 0, 'Statutory audit')",
               {{"E", anna}});
    db.execute("insert into FDOCS_ORDER_ITEMS (ITEM_ID, ORDER_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, PRODUCT_DISCOUNT) "
               "values (1, 1, 0, 11, 2, 0)");
    db.execute("insert into FDOCS_ORDER_ITEMS (ITEM_ID, ORDER_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, PRODUCT_DISCOUNT) "
               "values (2, 1, 1, 10, 4, 0)");
    app.restart("ANNA");
    RegisterModule<IPMWorkflows, TChosenWorkflow>();
    const auto quantities = [](const DataSet& lines) {
        QStringList shown;
        for (const Row& line : lines.rows())
            shown << line.text("PRODUCT_QTY");
        return shown.join(" ");
    };

    // The first line's quantity typed in the dialog's grid and posted, then the dialog closed, its question answered.
    const auto closeWithFirstQuantity = [&](TFDocsOrdersWorkflowEditForm& workflow, const char* quantity,
                                            const char* answer) {
        GridDriver its(workflow, "dgWorkflowLines");
        its.click(0, "PRODUCT_QTY");
        its.type("PRODUCT_QTY", quantity);
        its.click(1, "PRODUCT_QTY");
        app.ui.expectMessage("Apply updates?", answer);
        workflow.close();
    };

    auto& orders = app.open<TFDocsOrdersForm>("acCRMOrders");
    app.ui.expectDialog<TFDocsOrdersEditForm>([&](TFDocsOrdersEditForm& order) {
        // The editor's own change, which the dialog's Cancel must leave.
        GridDriver lines(order.dgLines);
        lines.click(1, "PRODUCT_QTY");
        lines.type("PRODUCT_QTY", "5");
        ASSERT_EQ(quantities(order.mtLines), "2.00 5.00");
        const std::function<void(TFDocsOrdersWorkflowEditForm&)> cases[] = {
            [&](TFDocsOrdersWorkflowEditForm& workflow) {
                GridDriver its(workflow, "dgWorkflowLines");
                its.click(0, "PRODUCT_QTY");
                its.type("PRODUCT_QTY", "7");
                its.click(1, "PRODUCT_DISCOUNT");
                its.type("PRODUCT_DISCOUNT", "10");
                app.ui.click(workflow, "Cancel");
            },
            [&](TFDocsOrdersWorkflowEditForm& workflow) { closeWithFirstQuantity(workflow, "7", "No"); },
            // Cancel keeps the dialog with the change, to be closed again.
            [&](TFDocsOrdersWorkflowEditForm& workflow) {
                closeWithFirstQuantity(workflow, "7", "Cancel");
                ASSERT_TRUE(workflow.isVisible());
                EXPECT_EQ(quantities(order.mtLines), "7.00 5.00");
                app.ui.expectMessage("Apply updates?", "No");
                workflow.close();
            },
        };
        for (const auto& dialog : cases) {
            app.ui.expectDialog<TFDocsOrdersWorkflowEditForm>(dialog);
            app.ui.trigger(order, "acWorkflow");
            EXPECT_EQ(quantities(order.mtLines), "2.00 5.00");
            EXPECT_EQ(order.mtLines.row(order.mtLines.rowIdAt(1)).text("PRODUCT_DISCOUNT"), "0");
        }
        // Kept, the dialog's change stays in the order to be saved with it.
        app.ui.expectDialog<TFDocsOrdersWorkflowEditForm>(
            [&](TFDocsOrdersWorkflowEditForm& workflow) { closeWithFirstQuantity(workflow, "3", "Yes"); });
        app.ui.trigger(order, "acWorkflow");
        EXPECT_EQ(quantities(order.mtLines), "3.00 5.00");
        app.ui.click(order, "Save");
    });
    app.ui.trigger(orders, "acEdit");
    EXPECT_EQ(db.rows("select ITEM_ID, PRODUCT_QTY, PRODUCT_DISCOUNT from FDOCS_ORDER_ITEMS order by ITEM_ID"),
              (QStringList{"1|3.00|0", "2|5.00|0"}));
}

} // namespace
} // namespace quenley::test
