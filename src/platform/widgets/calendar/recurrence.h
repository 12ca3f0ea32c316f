#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quenley::calendar {

/// How often a series repeats, as the event editor offers it; any other rule is kept as written.
enum class Frequency { Daily, Weekly, Monthly, Yearly };

/// The plain rules that the editor writes: every `interval` days, weeks (on `weekDays`, Monday = 1), months or years,
/// ending after `count` occurrences, on `until`, or never.
struct SimpleRule
{
    Frequency frequency = Frequency::Weekly;
    int interval = 1;
    QList<int> weekDays;
    int count = 0;
    QDate until;
};

/// An occurrence of a series: its start, and its number from 0 when the series is counted from its first (-1 when it
/// was found by jumping to the period asked for).
struct OccurrenceTime
{
    QDateTime start;
    int index = -1;
};

/// A repeating event's rule as stored: an RFC 5545 "RRULE:" line, then "EXDATE:" lines of the occurrences that were
/// taken out of the series, as local times ("20260105T090000") or days ("20260105"). Reading is strict: a text that is
/// not such a rule is refused with a message that says what is wrong, and nothing is expanded from it.
class Recurrence
{
public:
    /// Throws Error with the reason when the text is not a rule that can be read.
    static Recurrence parse(const QString& text);
    /// Null and a message where parse would throw.
    static std::optional<Recurrence> tryParse(const QString& text, QString* reason = nullptr);
    static QString write(const SimpleRule& rule);

    Recurrence(const Recurrence&);
    Recurrence& operator=(const Recurrence&);
    Recurrence(Recurrence&&) noexcept;
    Recurrence& operator=(Recurrence&&) noexcept;
    ~Recurrence();

    /// The starts of the occurrences of a series whose first starts at `first` and lasts `duration` seconds that
    /// overlap [from, to), in order, at most `limit` of them; exception dates left out.
    std::vector<OccurrenceTime> occurrences(const QDateTime& first, qint64 duration, const QDateTime& from,
                                            const QDateTime& to, int limit = 5000) const;
    /// The same text with one more exception date.
    QString withException(const QDateTime& occurrenceStart) const;
    /// The rule as the editor shows it, when it is one of the plain ones.
    std::optional<SimpleRule> simple() const;
    QString text() const;

private:
    struct Data;
    explicit Recurrence(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d;
};

} // namespace quenley::calendar
