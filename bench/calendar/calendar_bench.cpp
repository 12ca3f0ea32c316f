#include "platform/system/error.h"
#include "practice/work/events/events_calendar.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

constexpr int kEmployees = 200;
constexpr int kEvents = 100'000;
/// June shows as many appearances as April, most of them made from weekly series that begin on its first days;
/// April's are single events. The rest of the year holds the other events.
constexpr int kSeries = 1'000;
constexpr int kJuneSingles = 7'500;
constexpr int kAprilSingles = 12'000;
constexpr int kSamples = 5;

const QDate kApril(2026, 4, 1);
const QDate kJune(2026, 6, 1);

/// 200 employees' calendar of 100,000 events: singles of one to two hours across the year, and in June weekly
/// series of the same length.
struct Firm
{
    Firm()
    {
        test::TestDatabase& db = services.database();
        db.execute(QString("execute block as declare I integer = 0; begin while (I < %1) do begin "
                           "insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) "
                           "values (1000 + :I, 'Employee', lpad(:I, 3, '0')); I = I + 1; end end")
                       .arg(kEmployees));
        // A single event of a month: its day from the month's first, its hour from 8 to 16.
        const auto singles = [&](int count, const QDate& month, int days, int first) {
            db.execute(QString("execute block as declare I integer = 0; declare S timestamp; begin "
                               "while (I < %1) do begin "
                               "S = dateadd(mod(:I * 7, %3) day to timestamp '%2 00:00'); "
                               "S = dateadd(8 + mod(:I, 9) hour to S); "
                               "insert into PM_EVENTS (EMPLOYEE_ID, EVENT_CAPTION, EVENT_START, EVENT_FINISH) "
                               "values (1000 + mod(:I + %4, %5), 'Meeting ' || :I, :S, dateadd(60 + mod(:I, 2) * 60 "
                               "minute to :S)); I = I + 1; end end")
                           .arg(count)
                           .arg(month.toString("yyyy-MM-dd"))
                           .arg(days)
                           .arg(first)
                           .arg(kEmployees));
        };
        singles(kAprilSingles, kApril, 30, 0);
        singles(kJuneSingles, kJune, 30, 1);
        db.execute(QString("execute block as declare I integer = 0; declare S timestamp; begin "
                           "while (I < %1) do begin "
                           "S = dateadd(mod(:I, 7) day to timestamp '2026-06-01 00:00'); "
                           "S = dateadd(8 + mod(:I, 9) hour to S); "
                           "insert into PM_EVENTS (EMPLOYEE_ID, EVENT_CAPTION, EVENT_START, EVENT_FINISH, "
                           "RECURRENCE_INFO) values (1000 + mod(:I, %2), 'Weekly ' || :I, :S, dateadd(60 + mod(:I, 2) "
                           "* 60 minute to :S), 'RRULE:FREQ=WEEKLY'); I = I + 1; end end")
                       .arg(kSeries)
                       .arg(kEmployees));
        // The rest in the other months, so that a month's read finds its rows among a year's.
        const int rest = kEvents - kAprilSingles - kJuneSingles - kSeries;
        const QList<QDate> others{{2026, 1, 1}, {2026, 2, 1}, {2026, 3, 1},  {2026, 5, 1},  {2026, 7, 1},
                                  {2026, 8, 1}, {2026, 9, 1}, {2026, 10, 1}, {2026, 11, 1}, {2026, 12, 1}};
        for (const QDate& month : others)
            singles(rest / int(others.size()), month, 28, 2);
    }

    test::TestServices services;
};

Firm& firm()
{
    return shared<Firm>();
}

/// Everybody's events of the month, read and laid out in the month view and painted.
int showMonth(const QDate& month)
{
    TPMEventsCalendar calendar(TPMEventsScope::All);
    calendar.Store.SetEmployeesAsResources(true);
    calendar.resize(1366, 700);
    calendar.View.setViewKind(calendar::ViewKind::Month);
    calendar.View.setDate(month);
    calendar.Load();
    calendar.grab();
    const QDateTime from(month, QTime(0, 0)), to(month.addMonths(1), QTime(0, 0));
    return int(calendar.Store.Model.occurrences(from, to).size());
}

Measurement month()
{
    firm();
    // Both months hold about as many appearances; the comparison is of how they are made.
    const int april = showMonth(kApril), june = showMonth(kJune);
    if (april < kAprilSingles || june < kJuneSingles + 4 * kSeries || june > april * 11 / 10 + kSeries)
        throw Error(QString("April shows %1 appearances and June %2").arg(april).arg(june));
    return compare({.work = [] { showMonth(kJune); }}, {.work = [] { showMonth(kApril); }}, kSamples);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    return {{"calendar-month", 2, month}};
}

} // namespace quenley::bench
