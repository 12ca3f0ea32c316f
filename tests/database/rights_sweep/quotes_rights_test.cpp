#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

class QuotesRightsOnServer : public RightsSweepOnServer
{
protected:
    QuotesRightsOnServer()
    {
        seller = services.addUser("SELLER", {{"Contractors", aclWrite}});
        services.addUser("VIEWER", {{"Contractors", aclRead}});
        client = db.scalar("select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}}).toInt64();
        db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (9001, 'Stranger')");
        db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (9001, 'Audit', 1)");
        db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM) "
                   "values (9001, 0, 'Now', '2020-01-01')");
        db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE) values (9001, 9001, 40)");
    }

    qint64 seller = -1;
    qint64 client = -1;
};

TEST_F(QuotesRightsOnServer, TheServerStampsAuthorApproverAndAmountsAndRefusesKeysAndForeignEngagements)
{
    const Params forged{{"C", client}, {"E", partner}};
    // A reader reads but does not write; an employee without the right reads nothing.
    const QString add = "insert into VIEW_FDOCS_QUOTES (QUOTE_ID, QUOTE_DATE, CONTRACTOR_ID, EMPLOYEE_ID, QUOTE_STATE, "
                        "APPROVED_BY, PRICELIST_ID) values (%1, current_date, :C, :E, %2, :E, 0)";
    EXPECT_THAT(runAs("VIEWER", add.arg("null", "0"), forged), HasSubstr("no permission"));
    EXPECT_THAT(runAs("NEWCOMER", "select count(*) from VIEW_FDOCS_QUOTES"), HasSubstr("no permission"));
    EXPECT_THAT(runAs("SELLER", add.arg("5000", "0"), forged), HasSubstr("ERRINCORRECTOPERATION"));

    EXPECT_EQ(runAs("SELLER", add.arg("null", "1"), forged), "no error");
    const Value quote = db.scalar("select max(QUOTE_ID) from FDOCS_QUOTES");
    EXPECT_EQ(db.rows("select EMPLOYEE_ID, coalesce(APPROVED_BY, 0) from FDOCS_QUOTES"),
              QStringList{QString("%1|0").arg(seller)})
        << "the author is the caller, and a quote waiting approval has no approver";
    EXPECT_EQ(runAs("SELLER", "update VIEW_FDOCS_QUOTES set EMPLOYEE_ID = :E, QUOTE_STATE = 2 where QUOTE_ID = :Q",
                    {{"E", partner}, {"Q", quote}}),
              "no error");
    EXPECT_EQ(db.rows("select EMPLOYEE_ID, APPROVED_BY from FDOCS_QUOTES"), QStringList{QString("%1|%1").arg(seller)});

    // The amount of a line is the server's, whatever the caller says.
    EXPECT_EQ(runAs("SELLER",
                    "insert into VIEW_FDOCS_QUOTE_ITEMS (QUOTE_ID, PRODUCT_ID, PRODUCT_QTY, PRODUCT_DISCOUNT, "
                    "PRODUCT_SUM) values (:Q, 9001, 2, 50, 1)",
                    {{"Q", quote}}),
              "no error");
    EXPECT_EQ(db.rows("select PRODUCT_SUM, PRODUCT_TOTAL_SUM from VIEW_FDOCS_QUOTE_ITEMS"), QStringList{"80.00|40.00"});
    EXPECT_THAT(runAs("VIEWER", "update VIEW_FDOCS_QUOTE_ITEMS set PRODUCT_QTY = 9"), HasSubstr("no permission"));

    // An order's engagement is one of its client's that the caller may see.
    const QString order = "insert into VIEW_FDOCS_ORDERS (ORDER_DATE, CONTRACTOR_ID, EMPLOYEE_ID, ENGAGEMENT_ID, "
                          "PRICELIST_ID) values (current_date, :C, :E, :A, 0)";
    EXPECT_THAT(runAs("SELLER", order, {{"C", 9001}, {"E", seller}, {"A", engagement}}),
                HasSubstr("ERRORDERENGAGEMENTOFCLIENT"));
    EXPECT_THAT(runAs("SELLER", order, {{"C", client}, {"E", seller}, {"A", engagement}}),
                HasSubstr("ERRORDERENGAGEMENTOFCLIENT"))
        << "the seller may not list engagements";
    EXPECT_EQ(runAs("SELLER", order, {{"C", client}, {"E", seller}, {"A", Value()}}), "no error");
    EXPECT_EQ(db.scalar("select count(*) from FDOCS_ORDERS"), 1);
}

} // namespace
} // namespace quenley::test
