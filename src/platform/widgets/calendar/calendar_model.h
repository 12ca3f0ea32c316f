#pragma once

#include "platform/widgets/calendar/recurrence.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QVariant>

#include <optional>
#include <vector>

namespace quenley::calendar {

constexpr qint64 kNoResource = -1;

/// An entry of the calendar, as its owner stores it. A series has a rule; its occurrences are made from it.
struct CalendarEvent
{
    qint64 id = 0;
    qint64 resource = kNoResource;
    QDateTime start;
    QDateTime finish;
    QString caption;
    QString location;
    /// What the calendar shows, when the owner puts more than the caption there (a client's name, an employee's).
    QString text;
    QColor color;
    bool allDay = false;
    /// The edit veto of the calendar's owner: such an event opens read-only and cannot be moved.
    bool readOnly = false;
    QString recurrence;
    /// Whatever else the owner keeps with the event.
    QVariant data;

    QString displayText() const { return text.isEmpty() ? caption : text; }
};

/// One appearance of an event in the calendar: the event itself, or one occurrence of its series.
struct Occurrence
{
    int event = -1; ///< Its position in the model.
    QDateTime start;
    QDateTime finish;
    int index = -1; ///< Within a counted series.
    bool recurring = false;

    bool operator==(const Occurrence& other) const { return event == other.event && start == other.start; }
};

/// A free slot of the calendar, where a new event would go.
struct Slot
{
    QDateTime start;
    QDateTime finish;
    qint64 resource = kNoResource;
};

struct CalendarResource
{
    qint64 id = kNoResource;
    QString name;
};

/// The events and the resources that a calendar shows. Rules are read once, when the events are set; a rule that
/// cannot be read leaves its event as a single one, and `ruleError` tells why.
class CalendarModel : public QObject
{
    Q_OBJECT

public:
    explicit CalendarModel(QObject* parent = nullptr);

    void setEvents(std::vector<CalendarEvent> events);
    void setResources(std::vector<CalendarResource> resources);
    const std::vector<CalendarEvent>& events() const { return m_events; }
    const std::vector<CalendarResource>& resources() const { return m_resources; }
    const CalendarEvent& event(int at) const { return m_events[size_t(at)]; }
    /// Where the event with that key is, or -1.
    int find(qint64 id) const;
    QString ruleError(int at) const;
    const Recurrence* rule(int at) const;
    QString resourceName(qint64 id) const;

    /// Every appearance that overlaps [from, to), series expanded, ordered by start.
    std::vector<Occurrence> occurrences(const QDateTime& from, const QDateTime& to) const;

signals:
    void changed();

private:
    std::vector<CalendarEvent> m_events;
    std::vector<std::optional<Recurrence>> m_rules;
    std::vector<QString> m_ruleErrors;
    std::vector<int> m_byStart; ///< Single events, ordered by start.
    std::vector<int> m_series;
    qint64 m_longest = 0; ///< Seconds of the longest single event, how far back a period's search begins.
    std::vector<CalendarResource> m_resources;
};

} // namespace quenley::calendar
