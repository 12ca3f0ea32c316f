#include "stress/crowd/saves_race.h"
#include "support/app/test_app.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

// Lines added to a quote while colleagues save the quote itself, some of their saves meeting each other's and taken
// back: every line is stored at the server's price, or refused and told as a change at the same moment. A reader of
// committed rows may miss the quote's row just as a save of it is taken back, and the line was then stored without
// its amount, or at the one that its writer sent.

namespace quenley::test::crowd {
namespace {

/// ANNA the seller and BEN, both writing clients and quotes, a client and a product to sell it.
struct Sale
{
    qint64 seller;
    Value client, product;
};

Sale sellersOfAProduct(TestApp& app)
{
    TestDatabase& db = app.database();
    Sale sale{app.addUser("ANNA", {{"Contractors", aclWrite}}), {}, {}};
    app.addUser("BEN", {{"Contractors", aclWrite}});
    sale.client = insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
    sale.product = db.scalar("insert into CRM_PRODUCTS (PRODUCT_NAME, PRODUCT_TYPE) values ('Stock count', 1) "
                             "returning PRODUCT_ID");
    return sale;
}

/// The client's quote on the firm's price list, the program then closed, so that only the racing users' connections
/// stay on the server.
Value quoteReadyForTheRace(TestApp& app, const Value& client, qint64 seller)
{
    TestDatabase& db = app.database();
    const Value quote = db.scalar("insert into FDOCS_QUOTES (QUOTE_DATE, CONTRACTOR_ID, EMPLOYEE_ID, QUOTE_STATE, "
                                  "PRICELIST_ID) values ('2026-03-02', :C, :E, 0, 0) returning QUOTE_ID",
                                  {{"C", client}, {"E", seller}});
    app.stop();
    db.admin().close();
    return quote;
}

TEST(QuoteLines, AddedWhileColleaguesSaveTheQuoteArePricedOrRefused)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const auto [seller, client, product] = sellersOfAProduct(app);
    const Value version = db.scalar("insert into CRM_PRICELIST_VERSIONS (PRICELIST_ID, VERSION_NAME, "
                                    "VERSION_VALID_FROM) values (0, '2026', '2026-01-01') returning VERSION_ID");
    db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE) values (:P, :V, 40)",
               {{"P", product}, {"V", version}});
    const Value quote = quoteReadyForTheRace(app, client, seller);

    // The quote's window and its lines' statements. A caller's amount is never what is stored.
    SavesRace race;
    raceSaves(
        db, race, "ANNA",
        [&](Transaction& save, int number) {
            save.scalar(SqlText::dynamic("update VIEW_FDOCS_QUOTES set QUOTE_DATE = '2026-03-02', CONTRACTOR_ID = :C, "
                                         "QUOTE_NOTES = :V, QUOTE_STATE = :STATE, PRICELIST_ID = 0 where QUOTE_ID = :Q "
                                         "returning APPROVED_BY"),
                        {{"C", client}, {"V", QString::number(number)}, {"Q", quote}, {"STATE", 1 + number % 2}});
            save.commit();
        },
        "BEN",
        [&](Transaction& save) {
            save.execute(SqlText::dynamic("insert into VIEW_FDOCS_QUOTE_ITEMS (QUOTE_ID, ITEM_NO, PRODUCT_ID, "
                                          "PRODUCT_QTY, PRODUCT_DISCOUNT, PRODUCT_SUM, PRODUCT_NOTE) values (:Q, 1, "
                                          ":P, 2, 0, 1, 'line')"),
                         {{"Q", quote}, {"P", product}});
            save.commit();
        });
    Connection check(db.options());
    std::cout << race.saves << " saves of the quote stored and " << race.refusedSaves << " refused, " << race.writes
              << " lines stored and " << race.refusedWrites << " refused" << std::endl;
    EXPECT_THAT(race.unexpected, testing::IsEmpty());
    Transaction& read = check.defaultTransaction();
    EXPECT_EQ(read.scalar(Sql{"select count(*) from FDOCS_QUOTE_ITEMS"}).toInt(), int(race.writes));
    // Their amounts but the server's, 80 each, as "amount×lines".
    EXPECT_EQ(read.scalar(Sql{"select list(AMOUNT || '×' || LINES, ' ') from (select coalesce(cast(PRODUCT_SUM as "
                              "varchar(20)), 'none') as AMOUNT, count(*) as LINES from FDOCS_QUOTE_ITEMS where "
                              "PRODUCT_SUM is distinct from 80 group by 1)"})
                  .toString(),
              QString());
    EXPECT_GT(race.refusedSaves, 0) << "no save of the quote met another's";
}

// Lines added while colleagues save the newest version of the quote's price list, some of their saves taken back:
// every line is priced from that version, or refused as a change at the same moment. A reader of committed rows that
// missed the newest version as its save was taken back found the older one, and priced the line from that.
TEST(QuoteLines, AddedWhileColleaguesSaveThePriceListArePricedFromItsNewestVersion)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const auto [seller, client, product] = sellersOfAProduct(app);
    // Last year's version at 30 a piece, this year's at 40.
    Value newest;
    for (const auto& [year, price] : {std::pair{2025, 30}, {2026, 40}}) {
        newest = db.scalar("insert into CRM_PRICELIST_VERSIONS (PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM) "
                           "values (0, :Y, :D) returning VERSION_ID",
                           {{"Y", QString::number(year)}, {"D", QDate(year, 1, 1)}});
        db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE) values (:P, :V, :PRICE)",
                   {{"P", product}, {"V", newest}, {"PRICE", price}});
    }
    const Value quote = quoteReadyForTheRace(app, client, seller);

    // The version's window stores its name, and now and then its user cancels, or the save fails and is taken back.
    SavesRace race;
    raceSaves(
        db, race, "ANNA",
        [&](Transaction& save, int number) {
            save.execute(SqlText::dynamic("update VIEW_CRM_PRICELIST_VERSIONS set VERSION_NAME = :V where "
                                          "VERSION_ID = :I"),
                         {{"V", "2026 " + QString::number(number)}, {"I", newest}});
            takeBackEveryOther(save, number);
        },
        "BEN",
        [&](Transaction& save) {
            save.execute(SqlText::dynamic("insert into VIEW_FDOCS_QUOTE_ITEMS (QUOTE_ID, ITEM_NO, PRODUCT_ID, "
                                          "PRODUCT_QTY, PRODUCT_DISCOUNT, PRODUCT_NOTE) values (:Q, 1, :P, 2, 0, "
                                          "'line')"),
                         {{"Q", quote}, {"P", product}});
            save.commit();
        },
        {.savesTold = false});
    std::cout << race.saves << " saves of the version, " << race.writes << " lines stored and " << race.refusedWrites
              << " refused" << std::endl;
    EXPECT_THAT(race.unexpected, testing::IsEmpty());
    Connection check(db.options());
    // Their amounts but this year's, 80 each, as "amount×lines".
    EXPECT_EQ(check.defaultTransaction()
                  .scalar(Sql{"select list(AMOUNT || '×' || LINES, ' ') from (select coalesce(cast(PRODUCT_SUM as "
                              "varchar(20)), 'none') as AMOUNT, count(*) as LINES from FDOCS_QUOTE_ITEMS where "
                              "PRODUCT_SUM is distinct from 80 group by 1)"})
                  .toString(),
              QString());
    EXPECT_GT(race.writes, 0);
}

} // namespace
} // namespace quenley::test::crowd
