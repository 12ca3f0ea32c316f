#include "platform/widgets/calendar/recurrence.h"

#include "platform/system/error.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <libical/ical.h>

namespace quenley::calendar {

namespace {

const char* const kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
constexpr int kMostSteps = 200'000;

QString tr(const char* text)
{
    return QCoreApplication::translate("quenley::calendar::Recurrence", text);
}

icaltimetype toIcal(const QDateTime& time)
{
    icaltimetype result = icaltime_null_time();
    const QDate day = time.date();
    const QTime clock = time.time();
    result.year = day.year();
    result.month = day.month();
    result.day = day.day();
    result.hour = clock.hour();
    result.minute = clock.minute();
    result.second = clock.second();
    return result;
}

QDateTime fromIcal(const icaltimetype& time)
{
    return {QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second)};
}

// "20260105T090000" or "20260105": a local time, or the whole day.
std::optional<QDateTime> readTime(const QString& text)
{
    static const QRegularExpression pattern("^(\\d{8})(?:T(\\d{6}))?$");
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(match.captured(1), "yyyyMMdd");
    const QTime clock = match.captured(2).isEmpty() ? QTime(0, 0) : QTime::fromString(match.captured(2), "HHmmss");
    if (!day.isValid() || !clock.isValid())
        return std::nullopt;
    return QDateTime(day, clock);
}

// The seconds between two candidates of a series of hours, minutes or seconds; 0 for any longer one.
qint64 stepOf(const icalrecurrencetype& rule)
{
    const qint64 interval = std::max<qint64>(rule.interval, 1);
    switch (rule.freq) {
    case ICAL_HOURLY_RECURRENCE:
        return 3600 * interval;
    case ICAL_MINUTELY_RECURRENCE:
        return 60 * interval;
    case ICAL_SECONDLY_RECURRENCE:
        return interval;
    default:
        return 0;
    }
}

QString writeTime(const QDateTime& time)
{
    return time.toString("yyyyMMdd'T'HHmmss");
}

} // namespace

struct Recurrence::Data
{
    QString rule; // without "RRULE:"
    icalrecurrencetype parsed{};
    QList<QDateTime> exceptions;
};

Recurrence::Recurrence(std::unique_ptr<Data> data) : d(std::move(data)) {}
Recurrence::Recurrence(const Recurrence& other) : d(std::make_unique<Data>(*other.d)) {}
Recurrence& Recurrence::operator=(const Recurrence& other)
{
    *d = *other.d;
    return *this;
}
Recurrence::Recurrence(Recurrence&&) noexcept = default;
Recurrence& Recurrence::operator=(Recurrence&&) noexcept = default;
Recurrence::~Recurrence() = default;

std::optional<Recurrence> Recurrence::tryParse(const QString& text, QString* reason)
{
    const auto refuse = [reason](const QString& why) -> std::optional<Recurrence> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    auto data = std::make_unique<Data>();
    const QStringList lines = text.split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts);
    if (lines.isEmpty() || !lines.first().startsWith("RRULE:"))
        return refuse(tr("The recurrence rule must begin with \"RRULE:\"."));
    data->rule = lines.first().mid(6).trimmed();
    if (!data->rule.contains("FREQ="))
        return refuse(tr("The recurrence rule names no frequency (FREQ)."));
    for (const QString& line : lines.mid(1)) {
        if (!line.startsWith("EXDATE:"))
            return refuse(tr("The recurrence rule has a line that is not an exception date: %1").arg(line));
        for (const QString& value : line.mid(7).split(',')) {
            const auto time = readTime(value);
            if (!time)
                return refuse(tr("The exception date \"%1\" cannot be read.").arg(value));
            data->exceptions << *time;
        }
    }

    icalerror_set_errors_are_fatal(0);
    icalerror_clear_errno();
    const QByteArray ascii = data->rule.toLatin1();
    data->parsed = icalrecurrencetype_from_string(ascii.constData());
    if (data->parsed.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR) {
        icalerror_clear_errno();
        return refuse(tr("The recurrence rule \"%1\" cannot be read.").arg(data->rule));
    }
    if (data->parsed.interval < 1 || data->parsed.count < 0)
        return refuse(tr("The recurrence rule \"%1\" has an interval or a count below one.").arg(data->rule));
    // A rule that would never give an occurrence, or whose parts libical drops, is refused here rather than shown as
    // an event that never comes.
    icalrecur_iterator* probe = icalrecur_iterator_new(data->parsed, toIcal(QDateTime(QDate(2000, 1, 3), QTime(9, 0))));
    if (!probe) {
        icalerror_clear_errno();
        return refuse(tr("The recurrence rule \"%1\" cannot be read.").arg(data->rule));
    }
    icalrecur_iterator_free(probe);
    return Recurrence(std::move(data));
}

Recurrence Recurrence::parse(const QString& text)
{
    QString reason;
    auto result = tryParse(text, &reason);
    if (!result)
        throw Error(reason);
    return std::move(*result);
}

QString Recurrence::write(const SimpleRule& rule)
{
    static const char* const names[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
    QString text = QString("RRULE:FREQ=%1").arg(names[int(rule.frequency)]);
    if (rule.interval > 1)
        text += QString(";INTERVAL=%1").arg(rule.interval);
    if (rule.frequency == Frequency::Weekly && !rule.weekDays.isEmpty()) {
        QStringList days;
        for (int day = 1; day <= 7; ++day)
            if (rule.weekDays.contains(day))
                days << kDays[day - 1];
        text += ";BYDAY=" + days.join(',');
    }
    if (rule.count > 0)
        text += QString(";COUNT=%1").arg(rule.count);
    else if (rule.until.isValid())
        text += ";UNTIL=" + rule.until.toString("yyyyMMdd") + "T235959";
    return text;
}

std::vector<OccurrenceTime> Recurrence::occurrences(const QDateTime& first, qint64 duration, const QDateTime& from,
                                                    const QDateTime& to, int limit) const
{
    std::vector<OccurrenceTime> result;
    if (!first.isValid() || first >= to)
        return result;
    // A counted series is walked from its first occurrence so that each keeps its number; any other jumps to the
    // period, which keeps a daily series of many years as quick as a new one.
    const QDateTime earliest = from.addSecs(-duration);
    bool counted = d->parsed.count > 0;
    // libical jumps a series of days or longer onto its own steps, but one of hours, minutes or seconds it carries on
    // from the moment asked for (every 7 hours from midnight would go on from whatever hour the period begins at).
    // Such a series is begun afresh instead at one of its own steps just before the period: the moment it begins at
    // is always given as an occurrence, and this one ends before the period.
    const qint64 step = stepOf(d->parsed);
    // Counted on the clock, as libical counts: a day that the zone shortens or lengthens still has its 24 hours, and a
    // step in the hour that the clock skips in spring is a step all the same.
    QDateTime begin(first.date(), first.time(), Qt::UTC);
    if (!counted && step > 0 && earliest > first) {
        const QDateTime clockEarliest(earliest.date(), earliest.time(), Qt::UTC);
        begin = std::max(begin, begin.addSecs(begin.secsTo(clockEarliest) / step * step - step));
    }
    icalrecur_iterator* it = icalrecur_iterator_new(d->parsed, toIcal(begin));
    if (!it)
        return result;
    if (!counted && step == 0 && earliest > first && !icalrecur_iterator_set_start(it, toIcal(earliest)))
        counted = true;
    int index = 0;
    for (icaltimetype next = icalrecur_iterator_next(it); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(it), ++index) {
        const QDateTime start = fromIcal(next);
        // A rule of seconds counted from years ago would walk for hours: the walk stops where nobody would look.
        if (start >= to || std::ssize(result) >= limit || index >= kMostSteps)
            break;
        if (start.addSecs(duration) <= from && !(duration == 0 && start == from))
            continue;
        if (d->exceptions.contains(start))
            continue;
        result.push_back({start, counted ? index : -1});
    }
    icalrecur_iterator_free(it);
    return result;
}

QString Recurrence::withException(const QDateTime& occurrenceStart) const
{
    Data copy = *d;
    if (!copy.exceptions.contains(occurrenceStart))
        copy.exceptions << occurrenceStart;
    return Recurrence(std::make_unique<Data>(std::move(copy))).text();
}

QString Recurrence::text() const
{
    QString result = "RRULE:" + d->rule;
    for (const QDateTime& exception : d->exceptions)
        result += "\nEXDATE:" + writeTime(exception);
    return result;
}

std::optional<SimpleRule> Recurrence::simple() const
{
    SimpleRule rule;
    bool hasFrequency = false;
    for (const QString& part : d->rule.split(';', Qt::SkipEmptyParts)) {
        const QString name = part.section('=', 0, 0).toUpper();
        const QString value = part.section('=', 1).toUpper();
        bool ok = true;
        if (name == "FREQ") {
            static const QStringList names{"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
            const auto at = names.indexOf(value);
            if (at < 0)
                return std::nullopt;
            rule.frequency = Frequency(at);
            hasFrequency = true;
        } else if (name == "INTERVAL") {
            rule.interval = value.toInt(&ok);
        } else if (name == "COUNT") {
            rule.count = value.toInt(&ok);
        } else if (name == "UNTIL") {
            const auto until = readTime(value.chopped(value.endsWith('Z') ? 1 : 0));
            ok = until.has_value();
            if (ok)
                rule.until = until->date();
        } else if (name == "BYDAY") {
            for (const QString& day : value.split(',')) {
                const auto at = std::find(std::begin(kDays), std::end(kDays), day) - std::begin(kDays);
                if (at >= 7)
                    return std::nullopt;
                rule.weekDays << int(at) + 1;
            }
        } else if (name != "WKST") {
            return std::nullopt;
        }
        if (!ok)
            return std::nullopt;
    }
    if (!hasFrequency || (!rule.weekDays.isEmpty() && rule.frequency != Frequency::Weekly))
        return std::nullopt;
    return rule;
}

} // namespace quenley::calendar
