/*
 * Takes numbers from counters and gives them back through stored procedures, each call in a
 * transaction of its own on the object's connection.
 */
#include "core/counters/counters.h"

#include "platform/data/connection.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

const Sql kGetValue{"select COUNTER_VALUE, VERSION_DATE from CORE_COUNTER_GET_VALUE(:COUNTER_ID, :FOR_DATE)"};
const Sql kReleaseValue{
    "select VALUE_RELEASED from CORE_COUNTER_RELEASE_VALUE(:COUNTER_ID, :VERSION_DATE, :COUNTER_VALUE)"};

/// Another user holds a counter only for a moment, so it is worth waiting for.
constexpr TransactionOptions kTakingTurns{.lockTimeout = 10};

Record Call(Connection& connection, const Sql& procedure, const Params& arguments)
{
    const WaitCursor waiting;
    Transaction transaction(connection, kTakingTurns);
    // Declared after the transaction, so it is destroyed before it; the returned record is already
    // built by then.
    const SaveScope save(transaction);
    return transaction.row(procedure, arguments).value();
}

} // namespace

TCounterValue TVelCounters::GetValue(qint64 counterID, QDate forDate)
{
    const Record next = Call(FConnection, kGetValue, {{"COUNTER_ID", counterID}, {"FOR_DATE", forDate}});
    // The version date travels with the number because `ReleaseValue` passes both back to the
    // database.
    return {next["COUNTER_VALUE"].toInt64(), next["VERSION_DATE"].toDate()};
}

bool TVelCounters::ReleaseValue(qint64 counterID, const TCounterValue& value)
{
    const Params number{
        {"COUNTER_ID", counterID}, {"VERSION_DATE", value.VersionDate}, {"COUNTER_VALUE", value.Number}};
    // The result is the procedure's own answer, so a caller can learn that a number was not
    // released.
    return Call(FConnection, kReleaseValue, number)["VALUE_RELEASED"].toBool();
}

} // namespace quenley
