/*
 * Checks what the server makes of quotes and orders whose caller supplies an author, an approver,
 * an amount or a key of his own. Each test sends statements under a login through runAs, which
 * gives back the error text or "no error", and then reads the stored rows through db to see what
 * was kept. The fixture prepares the logins, a second contractor and a priced product; the tests
 * make the quotes and orders themselves, and always the parent before its lines.
 */
#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

// A seller with "Contractors" at write level, a viewer with it at read level, and a price list
// with one product, on top of the engagement of the base fixture.
class QuotesRightsOnServer : public RightsSweepOnServer
{
protected:
    QuotesRightsOnServer()
    {
        seller = services.addUser("SELLER", {{"Contractors", aclWrite}});
        services.addUser("VIEWER", {{"Contractors", aclRead}});
        // The engagement's own contractor, so that an order can name the engagement with its right
        // client as well as with the stranger 9001.
        client = db.scalar("select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}}).toInt64();
        db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (9001, 'Stranger')");
        db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (9001, 'Audit', 1)");
        // The version belongs to price list 0, the one that the tests' quotes and orders name, and
        // is valid from a past date, so the price of 40 below applies to a quote dated today.
        db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM) "
                   "values (9001, 0, 'Now', '2020-01-01')");
        db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE) values (9001, 9001, 40)");
    }

    qint64 seller = -1;
    qint64 client = -1;
};

TEST_F(QuotesRightsOnServer, TheServerStampsAuthorApproverAndAmountsAndRefusesKeysAndForeignEngagements)
{
    // The partner stands for somebody other than the caller: the statements below name him as
    // author and as approver.
    const Params forged{{"C", client}, {"E", partner}};
    // A reader reads but does not write; an employee without the right reads nothing.
    const QString add = "insert into VIEW_FDOCS_QUOTES (QUOTE_ID, QUOTE_DATE, CONTRACTOR_ID, EMPLOYEE_ID, QUOTE_STATE, "
                        "APPROVED_BY, PRICELIST_ID) values (%1, current_date, :C, :E, %2, :E, 0)";
    // In the template %1 is the key and %2 the state. With a null key the statement asks for
    // nothing but a new row, so the viewer's refusal is about his right.
    EXPECT_THAT(runAs("VIEWER", add.arg("null", "0"), forged), HasSubstr("no permission"));
    EXPECT_THAT(runAs("NEWCOMER", "select count(*) from VIEW_FDOCS_QUOTES"), HasSubstr("no permission"));
    // Write level does not help here: a key chosen by the caller is refused, while the same insert
    // with a null key passes below.
    EXPECT_THAT(runAs("SELLER", add.arg("5000", "0"), forged), HasSubstr("ERRINCORRECTOPERATION"));

    EXPECT_EQ(runAs("SELLER", add.arg("null", "1"), forged), "no error");
    const Value quote = db.scalar("select max(QUOTE_ID) from FDOCS_QUOTES");
    // The coalesce turns a missing approver into 0, so the row reads as the seller's number, then
    // 0; the partner sent in both columns is not kept.
    EXPECT_EQ(db.rows("select EMPLOYEE_ID, coalesce(APPROVED_BY, 0) from FDOCS_QUOTES"),
              QStringList{QString("%1|0").arg(seller)})
        << "the author is the caller, and a quote waiting approval has no approver";
    // State 2 makes the caller the approver, and the author sent along in the same update is
    // dropped without an error.
    EXPECT_EQ(runAs("SELLER", "update VIEW_FDOCS_QUOTES set EMPLOYEE_ID = :E, QUOTE_STATE = 2 where QUOTE_ID = :Q",
                    {{"E", partner}, {"Q", quote}}),
              "no error");
    // Both %1 marks take the seller's number: he is still the author and is now the approver too.
    EXPECT_EQ(db.rows("select EMPLOYEE_ID, APPROVED_BY from FDOCS_QUOTES"), QStringList{QString("%1|%1").arg(seller)});

    // The amount of a line is the server's, whatever the caller says.
    EXPECT_EQ(runAs("SELLER",
                    "insert into VIEW_FDOCS_QUOTE_ITEMS (QUOTE_ID, PRODUCT_ID, PRODUCT_QTY, PRODUCT_DISCOUNT, "
                    "PRODUCT_SUM) values (:Q, 9001, 2, 50, 1)",
                    {{"Q", quote}}),
              "no error");
    // Two pieces at 40 make 80.00, and the discount of 50 percent leaves 40.00; the sum of 1 that
    // the caller sent is gone.
    EXPECT_EQ(db.rows("select PRODUCT_SUM, PRODUCT_TOTAL_SUM from VIEW_FDOCS_QUOTE_ITEMS"), QStringList{"80.00|40.00"});
    EXPECT_THAT(runAs("VIEWER", "update VIEW_FDOCS_QUOTE_ITEMS set PRODUCT_QTY = 9"), HasSubstr("no permission"));

    // An order's engagement is one of its client's that the caller may see.
    const QString order = "insert into VIEW_FDOCS_ORDERS (ORDER_DATE, CONTRACTOR_ID, EMPLOYEE_ID, ENGAGEMENT_ID, "
                          "PRICELIST_ID) values (current_date, :C, :E, :A, 0)";
    // The engagement exists but belongs to another client than 9001. The next order names the
    // right client and fails with the same error, so a caller cannot tell a foreign engagement
    // from one that he may not see.
    EXPECT_THAT(runAs("SELLER", order, {{"C", 9001}, {"E", seller}, {"A", engagement}}),
                HasSubstr("ERRORDERENGAGEMENTOFCLIENT"));
    EXPECT_THAT(runAs("SELLER", order, {{"C", client}, {"E", seller}, {"A", engagement}}),
                HasSubstr("ERRORDERENGAGEMENTOFCLIENT"))
        << "the seller may not list engagements";
    EXPECT_EQ(runAs("SELLER", order, {{"C", client}, {"E", seller}, {"A", Value()}}), "no error");
    // Only the order without an engagement was stored; the two refused ones left no row.
    EXPECT_EQ(db.scalar("select count(*) from FDOCS_ORDERS"), 1);
}

// The server draws the keys of quotes, orders and their lines, and keeps them: a key moved on to one ahead of its
// generator would be a colleague's next quote's, order's or line's, whose save would then be refused.
TEST_F(QuotesRightsOnServer, AQuoteAnOrderAndTheirLinesKeepTheKeysThatTheServerDrew)
{
    const Params ours{{"C", client}, {"E", seller}};
    // The lines inserted further down need this quote and the order after it, so a failure here
    // ends the test at once.
    ASSERT_EQ(runAs("SELLER",
                    "insert into VIEW_FDOCS_QUOTES (QUOTE_DATE, CONTRACTOR_ID, PRICELIST_ID) "
                    "values (current_date, :C, 0)",
                    ours),
              "no error");
    ASSERT_EQ(runAs("SELLER",
                    "insert into VIEW_FDOCS_ORDERS (ORDER_DATE, CONTRACTOR_ID, EMPLOYEE_ID, PRICELIST_ID) "
                    "values (current_date, :C, :E, 0)",
                    ours),
              "no error");
    const Value quote = db.scalar("select max(QUOTE_ID) from FDOCS_QUOTES");
    const Value order = db.scalar("select max(ORDER_ID) from FDOCS_ORDERS");
    // Each entry pairs a view and its key column with the generator of that key and with an insert
    // that needs no parameters: the parent's key or the client and seller are already written into
    // the text.
    const struct
    {
        const char* view;
        const char* key;
        const char* generator;
        QString add;
    } kRows[] = {
        {"VIEW_FDOCS_QUOTE_ITEMS", "ITEM_ID", "GEN_FDOCS_QUOTE_ITEMS_ID",
         QString("insert into VIEW_FDOCS_QUOTE_ITEMS (QUOTE_ID, PRODUCT_ID) values (%1, 9001)").arg(quote.toInt64())},
        {"VIEW_FDOCS_ORDER_ITEMS", "ITEM_ID", "GEN_FDOCS_ORDER_ITEMS_ID",
         QString("insert into VIEW_FDOCS_ORDER_ITEMS (ORDER_ID, PRODUCT_ID) values (%1, 9001)").arg(order.toInt64())},
        {"VIEW_FDOCS_QUOTES", "QUOTE_ID", "GEN_FDOCS_QUOTES_ID",
         "insert into VIEW_FDOCS_QUOTES (QUOTE_DATE, PRICELIST_ID) values (current_date, 0)"},
        {"VIEW_FDOCS_ORDERS", "ORDER_ID", "GEN_FDOCS_ORDERS_ID",
         QString("insert into VIEW_FDOCS_ORDERS (ORDER_DATE, CONTRACTOR_ID, EMPLOYEE_ID, PRICELIST_ID) "
                 "values (current_date, %1, %2, 0)")
             .arg(client)
             .arg(seller)},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.view);
        // Gives the view at least one row, which the update below then tries to move.
        ASSERT_EQ(runAs("SELLER", row.add), "no error");
        const QString keys = QString("select list(%1) from %2").arg(row.key, row.view);
        const QString before = db.scalar(keys).toString();
        // A step of 0 reads the generator without advancing it. If it stands at 7, the key ahead
        // is 8, the one that the next insert would draw.
        const qint64 ahead =
            db.scalar(QString("select gen_id(%1, 0) + 1 from RDB$DATABASE").arg(row.generator)).toInt64();
        EXPECT_THAT(runAs("SELLER",
                          QString("update %1 set %2 = :K where %2 = (select max(%2) from %1)").arg(row.view, row.key),
                          {{"K", ahead}}),
                    HasSubstr("ERRINCORRECTOPERATION"));
        EXPECT_EQ(db.scalar(keys).toString(), before);
        EXPECT_EQ(runAs("SELLER", row.add), "no error") << "the next row takes the next key";
    }
}

} // namespace
} // namespace quenley::test
