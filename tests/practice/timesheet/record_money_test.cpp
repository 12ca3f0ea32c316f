#include "support/database/test_database.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// The money of a record, as every report reads it from its view: by the hour from the rounded time and from the time
/// to bill, rounded to the cent as a bill is, or the price itself when it is fixed.
TEST(RecordMoney, IsTheTimeByTheHourToTheNearestCentOrTheFixedPrice)
{
    struct Case
    {
        int duration;
        const char* billing;
        const char* price;
        const char* minimum;
        const char* step;
        int calculation;
        const char* sums; // ROUNDED_DURATION_TIME|RECORD_SUM|BILLING_SUM
    };
    const Case cases[] = {
        {20, "20", "60", "30", "15", 1, "30|30.00|20.00"},      // the minimum, by the hour
        {40, "50", "100", "null", "null", 1, "40|66.67|83.33"}, // two thirds of an hour is 66.67, not 66.66
        {25, "25", "100", "null", "null", 1, "25|41.67|41.67"},
        {1, "1", "0.99", "null", "null", 1, "1|0.02|0.02"},  // 0.0165
        {20, "null", "60", "30", "15", 2, "30|60.00|60.00"}, // a fixed price, whatever the time
        {20, "20", "60", "30", "15", 3, "30|60.00|60.00"},   // the fixed price of older data
        {20, "20", "60", "30", "15", 0, "30|<null>|<null>"}, // no price
    };
    TestDatabase db;
    db.execute("insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME) values (1, 'Anna')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Calder Mills')");
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        db.execute(QString("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_NAME, ACTIVITY_PRICE, "
                           "ACTIVITY_MIN_QTY, ACTIVITY_ROUND_QTY_TO, ACTIVITY_PRICE_FORMATION) "
                           "values (%1, 'A%1', %2, %3, %4, %5)")
                       .arg(id)
                       .arg(c.price, c.minimum, c.step)
                       .arg(c.calculation));
        db.execute(QString("insert into TIMESHEET_WORKRECORDS (RECORD_ID, EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, "
                           "BILLING_TIME, CONTRACTOR_ID, ACTIVITY_ID) values (%1, 1, '2026-03-%1', %2, %3, 1, %1)")
                       .arg(id)
                       .arg(c.duration)
                       .arg(c.billing));
        EXPECT_EQ(db.rows("select ROUNDED_DURATION_TIME, RECORD_SUM, BILLING_SUM from VIEW_TIMESHEET_ALLRECORDS "
                          "where RECORD_ID = :R",
                          {{"R", id}}),
                  QStringList{c.sums})
            << c.duration << " minutes at " << c.price << ", calculation " << c.calculation;
    }
}

} // namespace
} // namespace quenley::test
