/*
 * Expands recurrence rules into occurrences within a period and compares them with dates worked
 * out by hand, or with the same series walked from its start. Further tests cover rules that
 * cannot be read, simple rules written and read back, and the calendar model, which combines
 * single events with series. Times are local, and one test changes the time zone of the whole
 * process and restores it at the end.
 */
#include "platform/system/error.h"
#include "platform/widgets/calendar/calendar_model.h"

#include <gtest/gtest.h>

#include <ctime>

namespace quenley::test {
namespace {

using calendar::CalendarEvent;
using calendar::CalendarModel;
using calendar::Frequency;
using calendar::Recurrence;
using calendar::SimpleRule;

// The text carries no zone, so the result is in local time; text in another format would give an
// invalid date.
QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, "yyyy-MM-dd HH:mm");
}

// Takes the length in minutes and passes it on in seconds. Each occurrence becomes its start and
// its number, so "01-07 09:00#1" is the second of a series counted from 0.
QStringList startsOf(const Recurrence& rule, const QString& first, qint64 minutes, const QString& from,
                     const QString& to)
{
    QStringList result;
    for (const auto& occurrence : rule.occurrences(at(first), minutes * 60, at(from), at(to)))
        result << occurrence.start.toString("MM-dd HH:mm") + "#" + QString::number(occurrence.index);
    return result;
}

TEST(Recurrence, ExpandsCountedAndOpenSeriesInTheirPeriodWithoutTheExceptions)
{
    // A counted series keeps the numbers of its occurrences, even those before the period.
    const auto weekly = Recurrence::parse("RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=5");
    // The series runs on 5, 7, 12, 14 and 19 January. The first, number 0, lies before the period,
    // so the list begins with number 1.
    EXPECT_EQ(startsOf(weekly, "2026-01-05 09:00", 60, "2026-01-07 00:00", "2026-02-01 00:00"),
              (QStringList{"01-07 09:00#1", "01-12 09:00#2", "01-14 09:00#3", "01-19 09:00#4"}));

    // An open series jumps to the period; every other week stays every other week after years.
    const auto fortnightly = Recurrence::parse("RRULE:FREQ=WEEKLY;INTERVAL=2");
    // 12 January 2026 is 2198 days after the first, which is 157 steps of 14 days. An open series
    // gives -1 instead of a number.
    EXPECT_EQ(startsOf(fortnightly, "2020-01-06 10:00", 30, "2026-01-01 00:00", "2026-02-01 00:00"),
              (QStringList{"01-12 10:00#-1", "01-26 10:00#-1"}));
    // Every seven hours from midnight keeps to its own hours on a day weeks later, whatever hour the period begins at.
    EXPECT_EQ(startsOf(Recurrence::parse("RRULE:FREQ=HOURLY;INTERVAL=7"), "2025-12-30 00:00", 60, "2026-02-01 00:00",
                       "2026-02-02 00:00"),
              (QStringList{"02-01 06:00#-1", "02-01 13:00#-1", "02-01 20:00#-1"}));

    // An occurrence that began before the period but runs into it is in it; an exception date is not.
    const auto daily = Recurrence::parse("RRULE:FREQ=DAILY\nEXDATE:20260103T230000");
    // Two hours from 23:00 end at 01:00, so the occurrence of 2 January is still running when the
    // period begins at 00:30 on the 3rd. That of the 3rd is the exception, and that of the 4th
    // begins an hour before the period ends.
    EXPECT_EQ(startsOf(daily, "2026-01-01 23:00", 120, "2026-01-03 00:30", "2026-01-05 00:00"),
              (QStringList{"01-02 23:00#-1", "01-04 23:00#-1"}));
    // The result is the rule's new text, with the exception on a line of its own; it has to be
    // parsed before it can be expanded.
    const QString taken = daily.withException(at("2026-01-04 23:00"));
    EXPECT_EQ(taken, "RRULE:FREQ=DAILY\nEXDATE:20260103T230000\nEXDATE:20260104T230000");
    EXPECT_EQ(startsOf(Recurrence::parse(taken), "2026-01-01 23:00", 120, "2026-01-03 00:30", "2026-01-05 00:00"),
              QStringList{"01-02 23:00#-1"});

    // Monthly on the 31st skips the short months rather than moving into the next one.
    EXPECT_EQ(startsOf(Recurrence::parse("RRULE:FREQ=MONTHLY;UNTIL=20260601T000000"), "2026-01-31 08:00", 60,
                       "2026-01-01 00:00", "2027-01-01 00:00"),
              (QStringList{"01-31 08:00#-1", "03-31 08:00#-1", "05-31 08:00#-1"}));
}

/// An open series is jumped to the period asked for; it must give there what the same series walked from its first
/// occurrence gives, whatever its frequency, step and days, from a first on a leap day, a month's end or a late hour.
TEST(Recurrence, AnOpenSeriesJumpedToAPeriodGivesWhatItsWalkFromTheFirstGives)
{
    // Written without the RRULE prefix, because each is used twice below: once with a count added
    // and once as it stands.
    const char* const rules[] = {"FREQ=DAILY;INTERVAL=3",
                                 "FREQ=WEEKLY;INTERVAL=3;BYDAY=TU,FR",
                                 "FREQ=MONTHLY;INTERVAL=5",
                                 "FREQ=MONTHLY;BYDAY=-1FR",
                                 "FREQ=YEARLY",
                                 "FREQ=HOURLY",
                                 "FREQ=HOURLY;INTERVAL=7",
                                 "FREQ=HOURLY;INTERVAL=5;BYDAY=MO,TH",
                                 "FREQ=HOURLY;INTERVAL=3;BYHOUR=9,12,15,18",
                                 "FREQ=MINUTELY;INTERVAL=45",
                                 "FREQ=MINUTELY;INTERVAL=20;BYHOUR=9,10"};
    const char* const firsts[] = {"2024-02-29 09:00", "2026-01-31 23:30", "2025-12-30 00:00", "2026-03-01 00:00"};
    // The April and the 2027 periods lie beyond a spring clock change for the firsts in winter, so
    // a series that counted real hours in Sofia would be an hour out there.
    const std::pair<const char*, const char*> periods[] = {{"2026-02-01 00:00", "2026-02-02 00:00"},
                                                           {"2026-04-01 00:00", "2026-04-02 00:00"},
                                                           {"2027-03-01 00:00", "2027-03-08 00:00"}};
    // Leaves the occurrence's number out, since a counted series numbers its occurrences and an
    // open one gives -1, which would make equal starts look different.
    const auto starts = [](const Recurrence& rule, const char* first, const char* from, const char* to) {
        QStringList result;
        for (const auto& occurrence : rule.occurrences(at(first), 3600, at(from), at(to)))
            result << occurrence.start.toString("yyyy-MM-dd HH:mm");
        return result;
    };
    // The times are the clock's: a zone that puts the clock forward in spring changes none of them.
    const QByteArray zone = qgetenv("TZ");
    for (const char* clock : {"UTC", "Europe/Sofia"}) {
        qputenv("TZ", clock);
        // The C library takes up a changed TZ only with this call.
        tzset();
        int occurrences = 0;
        for (const char* rule : rules)
            for (const char* first : firsts)
                for (const auto& [from, to] : periods) {
                    // A walk of minutes stops where nobody would look: over a few months it is whole.
                    if (QString(rule).contains("MINUTELY") && at(first).daysTo(at(from)) > 90)
                        continue;
                    // The count makes the series a counted one, and is large enough not to end it
                    // before the period: even every hour from February 2024 to March 2027 is under
                    // 27,000 occurrences.
                    const QStringList walked =
                        starts(Recurrence::parse(QString("RRULE:%1;COUNT=100000").arg(rule)), first, from, to);
                    EXPECT_EQ(starts(Recurrence::parse(QString("RRULE:") + rule), first, from, to), walked)
                        << rule << " from " << first << " in " << from << " on the clock of " << clock;
                    occurrences += int(walked.size());
                }
        // Two empty lists are equal, so without this the comparisons could pass while comparing
        // nothing.
        EXPECT_GT(occurrences, 500) << "the periods hold occurrences to compare";
    }
    // A null value means that TZ was not set, which differs from set but empty, so it is removed
    // rather than written back. The lines above use EXPECT, which lets a failing test go on to
    // this point; an exception would skip it.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST(Recurrence, RefusesWhatCannotBeReadWithAMessage)
{
    // Covers empty text, a missing prefix or frequency, unknown values, numbers out of range, an
    // exception that is no date or has month 13, a line of another kind, and a very long part.
    const QStringList unreadable{"",
                                 "FREQ=DAILY",
                                 "RRULE:",
                                 "RRULE:INTERVAL=2",
                                 "RRULE:FREQ=SOMETIMES",
                                 "RRULE:FREQ=WEEKLY;BYDAY=XX",
                                 "RRULE:FREQ=DAILY;INTERVAL=0",
                                 "RRULE:FREQ=DAILY;COUNT=-3",
                                 "RRULE:FREQ=DAILY\nEXDATE:tomorrow",
                                 "RRULE:FREQ=DAILY\nEXDATE:20261341T000000",
                                 "RRULE:FREQ=DAILY\nDTSTART:20260101T000000",
                                 QString("RRULE:FREQ=DAILY;") + QString(3000, 'X')};
    for (const QString& text : unreadable) {
        QString reason;
        // Both ways of reading must refuse the same texts: tryParse by an empty result and a
        // reason, parse by throwing.
        EXPECT_FALSE(Recurrence::tryParse(text, &reason)) << text.toStdString();
        EXPECT_FALSE(reason.isEmpty()) << text.toStdString();
        EXPECT_THROW(Recurrence::parse(text), Error) << text.toStdString();
    }
}

TEST(Recurrence, ThePlainRulesOfTheEditorReadBackAsWritten)
{
    // The fields are frequency, interval, weekdays, count and last day. A count of 0 and an empty
    // date must come back as such, so that a rule without an end does not gain one.
    const std::vector<SimpleRule> rules{{Frequency::Daily, 1, {}, 10, {}},
                                        {Frequency::Weekly, 2, {1, 3, 5}, 0, QDate(2026, 6, 30)},
                                        {Frequency::Monthly, 1, {}, 0, {}},
                                        {Frequency::Yearly, 3, {}, 4, {}}};
    for (const SimpleRule& rule : rules) {
        const QString text = Recurrence::write(rule);
        const auto back = Recurrence::parse(text).simple();
        // Ends the test when the rule does not come back as a simple one, as the lines below
        // dereference it.
        ASSERT_TRUE(back) << text.toStdString();
        EXPECT_EQ(back->frequency, rule.frequency) << text.toStdString();
        EXPECT_EQ(back->interval, rule.interval) << text.toStdString();
        EXPECT_EQ(back->weekDays, rule.weekDays) << text.toStdString();
        EXPECT_EQ(back->count, rule.count) << text.toStdString();
        EXPECT_EQ(back->until, rule.until) << text.toStdString();
    }
    EXPECT_FALSE(Recurrence::parse("RRULE:FREQ=MONTHLY;BYDAY=-1FR").simple()) << "the last Friday is kept as written";
}

TEST(CalendarModel, GivesEveryAppearanceInAPeriodAndLeavesABadRuleAsOneEvent)
{
    CalendarModel model;
    std::vector<CalendarEvent> events(4);
    // Begins before the day asked for and ends after it, so it must be found by overlap and not by
    // its start.
    events[0] = {.id = 1, .start = at("2026-01-02 22:00"), .finish = at("2026-01-05 08:00"), .caption = "Long"};
    events[1] = {.id = 2, .start = at("2026-01-06 09:00"), .finish = at("2026-01-06 10:00"), .caption = "Outside"};
    events[2] = {.id = 3,
                 .start = at("2025-12-29 12:00"),
                 .finish = at("2025-12-29 13:00"),
                 .caption = "Series",
                 .recurrence = "RRULE:FREQ=DAILY"};
    // Its rule cannot be read, so it must appear once, at its own start.
    events[3] = {.id = 4,
                 .start = at("2026-01-04 15:00"),
                 .finish = at("2026-01-04 16:00"),
                 .caption = "Broken",
                 .recurrence = "RRULE:FREQ=NEVER"};
    model.setEvents(events);
    QStringList seen;
    // An occurrence refers to its event by position in the model, not by id.
    for (const auto& o : model.occurrences(at("2026-01-04 00:00"), at("2026-01-05 00:00")))
        seen << model.event(o.event).caption + " " + o.start.toString("dd HH:mm") + (o.recurring ? " r" : "");
    // The series shows its seventh day and is marked as recurring; the event with the unreadable
    // rule carries no mark.
    EXPECT_EQ(seen, (QStringList{"Long 02 22:00", "Series 04 12:00 r", "Broken 04 15:00"}));
    // ruleError takes a position too: 3 is the event with id 4, and 2 is the readable series.
    EXPECT_FALSE(model.ruleError(3).isEmpty());
    EXPECT_TRUE(model.ruleError(2).isEmpty());
    // find goes from an id to a position, and gives -1 for an id that no event has.
    EXPECT_EQ(model.find(4), 3);
    EXPECT_EQ(model.find(99), -1);
}

} // namespace
} // namespace quenley::test
