/*
 * Builds a small order database for data tests and a fixture around it. The constructor body fills
 * the schema once the database, connection and transaction members exist, so a test starts from
 * two orders with one line each. Rows are read back through the database helper rather than the
 * fixture's transaction, so uncommitted work does not show there.
 */
#pragma once

#include "platform/data/errors.h"
#include "support/database/test_database.h"

#include <gmock/gmock.h>

namespace quenley::test {

inline SqlText sql(const char* text)
{
    return SqlText::dynamic(text);
}

/// Orders with lines. A line with a negative amount is refused by a trigger.
inline void createShop(TestDatabase& database)
{
    // Order matters: the trigger names ERR_NEGATIVE, LINES references ORDERS, and the orders must
    // exist before their lines.
    for (const char* statement : {
             "create sequence GEN_SHOP start with 100",
             "create exception ERR_NEGATIVE 'NegativeAmount'",
             "create table ORDERS (ORDER_ID bigint primary key, NAME varchar(10) not null, IS_OPEN smallint default 1,"
             " NOTE blob sub_type text, SCAN blob)",
             "create table LINES (LINE_ID bigint primary key, ORDER_ID bigint not null references ORDERS,"
             " AMOUNT numeric(18, 2))",
             "create trigger LINES_CHECK for LINES before insert or update as"
             " begin if (new.AMOUNT < 0) then exception ERR_NEGATIVE; end",
             "insert into ORDERS (ORDER_ID, NAME) values (1, 'first')",
             "insert into ORDERS (ORDER_ID, NAME) values (2, 'second')",
             "insert into LINES values (11, 1, 10.50)",
             "insert into LINES values (21, 2, 20)",
         })
        database.execute(statement);
}

class ShopTest : public testing::Test
{
protected:
    ShopTest() { createShop(database); }

    QStringList storedNames() { return database.rows("select NAME from ORDERS order by ORDER_ID"); }

    // Declaration order is construction order: the connection needs the database's options and the
    // transaction needs the connection. Destruction runs the other way.
    TestDatabase database{TestDatabase::Blank};
    Connection connection{database.options()};
    Transaction transaction{connection};
};

/// The DatabaseError that `work` throws.
inline DatabaseError failureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const DatabaseError& error) {
        return error;
    }
    // Reached when work returns normally. An exception of another type passes through to the
    // caller.
    return {"Nothing was thrown.", {}};
}

} // namespace quenley::test
