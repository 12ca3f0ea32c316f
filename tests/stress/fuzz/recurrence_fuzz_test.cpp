/*
 * Mutates stored RRULE and EXDATE texts, parses them and expands each accepted rule over March
 * 2026. When the month has an occurrence, the first one is excluded and the resulting text is
 * parsed again, so a rule written in a form that cannot be read back throws too.
 */
#include "platform/system/error.h"
#include "platform/widgets/calendar/recurrence.h"
#include "stress/fuzz/fuzzer.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

using calendar::Recurrence;

// The repetition of an event as another program may have stored it: read, expanded over a month, given one more
// exception, or refused with a message.
TEST(RecurrenceFuzz, StoredRulesAreExpandedOrRefused)
{
    Fuzzer fuzzer("recurrence rules",
                  {"RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10", "RRULE:FREQ=DAILY;INTERVAL=2\nEXDATE:20260105T090000",
                   "RRULE:FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20271231T235959", "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
                   "RRULE:FREQ=HOURLY;INTERVAL=7;WKST=SU\nEXDATE:20260101,20260102"});
    fuzzer.dictionary = {"RRULE:",    "FREQ=",     "SECONDLY",   "MINUTELY",   "YEARLY",      ";COUNT=",
                         ";UNTIL=",   ";BYDAY=",   ";BYSETPOS=", ";BYWEEKNO=", ";BYYEARDAY=", "-53",
                         "999999999", "\nEXDATE:", "T235959",    ","};
    const QDateTime first(QDate(2026, 1, 5), QTime(9, 0));
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const Recurrence rule = Recurrence::parse(QString::fromUtf8(input));
        const auto month = rule.occurrences(first, 3600, QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                            QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
        // A valid rule may have nothing in the month, and front() needs an element: ten Mondays
        // and Wednesdays from 5 January 2026 end on 4 February.
        if (!month.empty())
            Recurrence::parse(rule.withException(month.front().start));
        rule.simple();
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
