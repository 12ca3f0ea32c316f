/*
 * Checks which pins a client's map gets, by writing clients, addresses and offices straight into a
 * test database and comparing the pins that come back as flat strings. The lists are compared
 * whole, so a missing, extra or reordered pin fails as surely as a wrong coordinate.
 */
#include "platform/data/transaction.h"
#include "practice/crm/client_map/client_map_tab.h"
#include "support/database/test_database.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// "name lon lat border" of each pin, in the order of the query.
QStringList PinsOf(TestDatabase& db, qint64 contractorID)
{
    Transaction read(db.admin(), Transaction::ReadOnly);
    QStringList pins;
    // The arguments are filled in one after another, so a pin text that itself held a marker such
    // as %2 would be altered by the next one.
    for (const TMapPin& pin : ClientAddressPins(read, contractorID))
        pins << QString("%1 %2 %3 %4").arg(pin.Text).arg(pin.At.Lon).arg(pin.At.Lat).arg(pin.BorderWidth);
    return pins;
}

TEST(ClientMap, PinsAreTheAddressesWithBothCoordinates)
{
    TestDatabase db;
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_ADDRESS_SAME_AS_REG) "
               "values (1, 'Acme', 0)");
    db.execute("insert into CRM_CONTRACTORS_EXT_ADDRESS (CONTRACTOR_ID, IS_REG_ADDRESS, ADDRESS_GPS_LON, "
               "ADDRESS_GPS_LAT) values (1, 1, 23.32, 42.69)");
    // With the same-as-registration flag at 0, this second row must give a pin of its own.
    db.execute("insert into CRM_CONTRACTORS_EXT_ADDRESS (CONTRACTOR_ID, IS_REG_ADDRESS, ADDRESS_GPS_LON, "
               "ADDRESS_GPS_LAT) values (1, 0, 24.75, 42.15)");
    db.execute("insert into CRM_CONTRACTOR_OFFICES (CONTRACTOR_ID, OFFICE_NAME, ADDRESS_GPS_LON, ADDRESS_GPS_LAT) "
               "values (1, 'Depot', 27.91, 43.21)");
    // Longitude alone is stored, so latitude stays null and client 1 ends with three pins from
    // four places.
    db.execute("insert into CRM_CONTRACTOR_OFFICES (CONTRACTOR_ID, OFFICE_NAME, ADDRESS_GPS_LON) "
               "values (1, 'Half-placed', 25.5)");
    // The second client's contact address is its registration address.
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_ADDRESS_SAME_AS_REG) "
               "values (2, 'Brill', 1)");
    db.execute("insert into CRM_CONTRACTORS_EXT_ADDRESS (CONTRACTOR_ID, IS_REG_ADDRESS, ADDRESS_GPS_LON, "
               "ADDRESS_GPS_LAT) values (2, 1, 23.5, 42.5)");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (3, 'Nowhere')");

    // Registration address, contact address, then office, with borders 3, 2 and 1.
    EXPECT_EQ(PinsOf(db, 1),
              (QStringList{"Headquarters 23.32 42.69 3", "Contact address 24.75 42.15 2", "Depot 27.91 43.21 1"}));
    EXPECT_EQ(PinsOf(db, 2), (QStringList{"Headquarters 23.5 42.5 3"}));
    // Client 3 exists without any address, while 99 was never inserted; both give an empty list,
    // not an error.
    EXPECT_EQ(PinsOf(db, 3), QStringList{});
    EXPECT_EQ(PinsOf(db, 99), QStringList{});
}

} // namespace
} // namespace quenley::test
