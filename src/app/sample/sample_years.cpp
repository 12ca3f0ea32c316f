/*
 * Moves the dates and year numbers written for the sample firm by a fixed number of years, and
 * works out the bank holidays of a given year by calculation instead of from a table. Plain dates
 * are moved by `date`; days of work then pass through `nearestWeekday` as well. The shift itself
 * comes from the environment or from today's date, in `SampleYearsForToday`.
 */
#include "app/sample/sample_years.h"

#include <QRegularExpression>

#include <algorithm>

namespace quenley {

QDate SampleYears::date(int year, int month, int day) const
{
    return QDate(year, month, day).addYears(m_years);
}

QDateTime SampleYears::at(int year, int month, int day, int hour, int minute) const
{
    return {date(year, month, day), QTime(hour, minute)};
}

QDateTime SampleYears::atWork(int year, int month, int day, int hour, int minute) const
{
    return {workday(year, month, day), QTime(hour, minute)};
}

SampleYears SampleYears::forDay(const QDate& day)
{
    const SampleYears ofTheYear = ofYearOfWork(day.year());
    // On 11 February 2027 the last act of that year, on Friday the 12th, still lies ahead, so the
    // result is the firm of 2026; from the 12th on it is that of 2027.
    return ofTheYear.lastRecordedAct() <= day ? ofTheYear : ofYearOfWork(day.year() - 1);
}

QDate SampleYears::nearestWeekday(const QDate& day)
{
    const int week = day.dayOfWeek();
    if (week < Qt::Saturday)
        return day;
    // Qt counts Monday as 1 and Sunday as 7, so a Saturday gives offsets of -1 and +2, and a
    // Sunday -2 and +1.
    const QDate before = day.addDays(Qt::Friday - week), after = day.addDays(Qt::Sunday + Qt::Monday - week);
    const QDate nearer = week == Qt::Saturday ? before : after, farther = week == Qt::Saturday ? after : before;
    return nearer.year() == day.year() ? nearer : farther;
}

QString SampleYears::text(const QString& written) const
{
    // The word boundaries leave a longer number such as 20417 alone, and also a year joined to a
    // letter or an underscore.
    static const QRegularExpression yearInText("\\b20\\d\\d\\b");
    QString moved;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& found : yearInText.globalMatch(written)) {
        // Positions refer to the text as written, not to the moved copy, so `last` stays right
        // whatever has been appended.
        moved += written.mid(last, found.capturedStart() - last);
        moved += QString::number(year(found.captured().toInt()));
        last = found.capturedEnd();
    }
    return moved + written.mid(last);
}

namespace {

/// Easter Sunday of the Gregorian calendar (the anonymous algorithm of 1876).
QDate easterSunday(int year)
{
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4, f = (b + 8) / 25,
              g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4,
              l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    // The divisions are all of integers. For 2026, h is 12, l is 2 and m is 0, so the sum is 128:
    // month 128 / 31 = 4 and day 128 % 31 + 1 = 5, the 5th of April.
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return {year, month, day};
}

QDate firstMonday(int year, int month)
{
    const QDate first(year, month, 1);
    // The remainder turns a full week into no step when the 1st is a Monday. In May 2026 the 1st
    // is a Friday (5), so 3 days lead to the 4th.
    return first.addDays((8 - first.dayOfWeek()) % 7);
}

QDate lastMonday(int year, int month)
{
    const QDate last = QDate(year, month, 1).addMonths(1).addDays(-1);
    // Steps back 0 days from a Monday and 6 from a Sunday: 31 May 2026 is a Sunday, which gives
    // the 25th.
    return last.addDays(-((last.dayOfWeek() + 6) % 7));
}

bool isWeekend(const QDate& day)
{
    return day.dayOfWeek() >= Qt::Saturday;
}

} // namespace

std::vector<std::pair<QDate, QString>> SampleBankHolidays(int year)
{
    const QString substitute = QStringLiteral(" (substitute day)");
    std::vector<std::pair<QDate, QString>> holidays;
    const QDate newYear(year, 1, 1);
    holidays.emplace_back(isWeekend(newYear) ? firstMonday(year, 1) : newYear,
                          QString("New Year's Day") + (isWeekend(newYear) ? substitute : QString()));
    const QDate easter = easterSunday(year);
    holidays.emplace_back(easter.addDays(-2), "Good Friday");
    holidays.emplace_back(easter.addDays(1), "Easter Monday");
    holidays.emplace_back(firstMonday(year, 5), "Early May bank holiday");
    holidays.emplace_back(lastMonday(year, 5), "Spring bank holiday");
    holidays.emplace_back(lastMonday(year, 8), "Summer bank holiday");
    // Christmas Day and Boxing Day each keep their own day when it is a weekday, and the first free weekday after
    // the weekend otherwise: a Christmas Day on Saturday is kept on Monday, and Boxing Day on Sunday on Tuesday.
    std::vector<std::pair<QDate, QString>> christmas;
    // Starts invalid, which sorts before any real date, so `std::max` takes the first weekday
    // holiday it meets.
    QDate taken;
    for (const auto& [day, name] : {std::pair{QDate(year, 12, 25), QString("Christmas Day")},
                                    std::pair{QDate(year, 12, 26), QString("Boxing Day")}}) {
        if (!isWeekend(day)) {
            christmas.emplace_back(day, name);
            taken = std::max(taken, day);
        }
    }
    // Substitutes wait for a second pass because they must know the weekdays already taken. With
    // Christmas Day on a Sunday, as in 2022, Boxing Day keeps Monday the 26th and Christmas Day
    // moves to Tuesday the 27th.
    for (const auto& [day, name] : {std::pair{QDate(year, 12, 25), QString("Christmas Day")},
                                    std::pair{QDate(year, 12, 26), QString("Boxing Day")}}) {
        if (!isWeekend(day))
            continue;
        QDate kept = day;
        while (isWeekend(kept) || (taken.isValid() && kept <= taken))
            kept = kept.addDays(1);
        christmas.emplace_back(kept, name + substitute);
        taken = kept;
    }
    std::sort(christmas.begin(), christmas.end());
    holidays.insert(holidays.end(), christmas.begin(), christmas.end());
    return holidays;
}

QDate SampleFirstWorkingDay(int year)
{
    const auto holidays = SampleBankHolidays(year);
    QDate day(year, 1, 1);
    // In 2028 the 1st is a Saturday and Monday the 3rd its substitute day, so the result is
    // Tuesday the 4th.
    while (isWeekend(day) ||
           std::any_of(holidays.begin(), holidays.end(), [&](const auto& holiday) { return holiday.first == day; }))
        day = day.addDays(1);
    return day;
}

SampleYears SampleYearsForToday()
{
    bool given = false;
    const int year = qEnvironmentVariableIntValue("QUENLEY_SAMPLE_YEAR", &given);
    // A value that is not an integer leaves `given` false, just as an unset variable does, and
    // today's date decides.
    return given ? SampleYears::ofYearOfWork(year) : SampleYears::forDay(QDate::currentDate());
}

} // namespace quenley
