#pragma once

#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace quenley {

/// The sample firm's calendar. The firm is written for its year of work 2026, in which it audits Calder Mills' year
/// ended 31 December 2025, and `years` moves every date, year and year in a text of it alike, so that the firm can be
/// written for another year of work. A date keeps its day and month; the firm's dates include no 29 February, which a
/// move to a common year would have to make the 28th (`QDate::addYears`). Weekdays move with the years, but for the
/// bank holidays, which are each year's own (`SampleBankHolidays`), and for the days of the firm's work, its meetings,
/// time, sign-offs and plans, which `workday` keeps on weekdays.
class SampleYears
{
public:
    /// The year of work that the firm's dates are written for.
    static constexpr int kWrittenFor = 2026;

    constexpr SampleYears() = default;
    explicit constexpr SampleYears(int years) : m_years(years) {}
    /// The firm whose year of work is `year`.
    static constexpr SampleYears ofYearOfWork(int year) { return SampleYears(year - kWrittenFor); }
    /// The firm written on `day`: of that year once its recorded work of the year is done by then (`lastRecordedAct`),
    /// else of the year before, so that no sign-off, completion, posting, time record or mail of its lies after the
    /// day it is written. Its plans, deadlines and meetings may lie ahead.
    static SampleYears forDay(const QDate& day);

    constexpr int years() const { return m_years; }
    constexpr int year(int written) const { return written + m_years; }
    QDate date(int year, int month, int day) const;
    QDateTime at(int year, int month, int day, int hour, int minute = 0) const;
    /// A day of the firm's work: the date moved, or where that falls at a weekend the nearest weekday of its year.
    /// The days of work keep their order, though two may come to fall on one day.
    QDate workday(int year, int month, int day) const { return nearestWeekday(date(year, month, day)); }
    QDateTime atWork(int year, int month, int day, int hour, int minute = 0) const;
    /// The day itself on a weekday, a Saturday the Friday before and a Sunday the Monday after, unless that is in
    /// another year: a Saturday the first of January gives the Monday after, a Sunday the 31st of December the Friday
    /// before.
    static QDate nearestWeekday(const QDate& day);
    /// The day of the last thing the firm did, in its year of work: the adjustment of the sales cut-off, posted on 12
    /// February. The rest of its work up to now, the staff's sign-offs, time and tasks, the findings, the quote and
    /// the order, comes before it; what comes after is planned.
    QDate lastRecordedAct() const { return workday(kWrittenFor, 2, 12); }
    /// The text with each year in it, a number of four digits from 2000 to 2099 that stands alone, moved.
    QString text(const QString& written) const;

private:
    int m_years = 0;
};

/// The bank holidays of England in `year` by their standing rules: New Year's Day, Good Friday, Easter Monday, the
/// first and the last Monday of May, the last Monday of August, Christmas Day and Boxing Day; one at a weekend is kept
/// on the next weekday that no other holiday takes, as a substitute day. In the order of their dates.
std::vector<std::pair<QDate, QString>> SampleBankHolidays(int year);

/// The first working day of `year`: its first weekday that no bank holiday takes, the day after New Year's Day or
/// after its substitute Monday.
QDate SampleFirstWorkingDay(int year);

/// The year of work of the firm that the program's switches --sample and --samplefile write: that of today
/// (`SampleYears::forDay`), the current year from mid-February, so that the windows that open on today's date or year
/// show the firm's work, or the year that the environment variable QUENLEY_SAMPLE_YEAR gives, by which the tests keep
/// the dates that they check.
SampleYears SampleYearsForToday();

} // namespace quenley
