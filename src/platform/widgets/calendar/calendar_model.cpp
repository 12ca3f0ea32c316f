/*
 * Keeps the events and resources of a calendar and answers which appearances fall into a period.
 * setEvents parses the recurrence rules once and splits the events into single ones, sorted by
 * start, and series. occurrences searches the sorted list, lets each series produce its own dates,
 * and merges both by start. The lists refer to events by position, so they are rebuilt together
 * whenever the events are replaced.
 */
#include "platform/widgets/calendar/calendar_model.h"

namespace quenley::calendar {

CalendarModel::CalendarModel(QObject* parent) : QObject(parent) {}

void CalendarModel::setEvents(std::vector<CalendarEvent> events)
{
    m_events = std::move(events);
    m_rules.assign(m_events.size(), std::nullopt);
    m_ruleErrors.assign(m_events.size(), QString());
    m_byStart.clear();
    m_series.clear();
    m_longest = 0;
    for (int at = 0; at < std::ssize(m_events); ++at) {
        const CalendarEvent& event = m_events[size_t(at)];
        if (!event.recurrence.isEmpty()) {
            m_rules[size_t(at)] = Recurrence::tryParse(event.recurrence, &m_ruleErrors[size_t(at)]);
            // An event whose rule cannot be read falls through to the single ones, so it still
            // shows at its own start.
            if (m_rules[size_t(at)]) {
                m_series.push_back(at);
                continue;
            }
        }
        m_byStart.push_back(at);
        m_longest = std::max(m_longest, event.start.secsTo(event.finish));
    }
    std::ranges::sort(m_byStart,
                      [this](int a, int b) { return m_events[size_t(a)].start < m_events[size_t(b)].start; });
    emit changed();
}

void CalendarModel::setResources(std::vector<CalendarResource> resources)
{
    m_resources = std::move(resources);
    emit changed();
}

int CalendarModel::find(qint64 id) const
{
    const auto it = std::ranges::find(m_events, id, &CalendarEvent::id);
    return it == m_events.end() ? -1 : int(it - m_events.begin());
}

QString CalendarModel::ruleError(int at) const
{
    return m_ruleErrors[size_t(at)];
}

const Recurrence* CalendarModel::rule(int at) const
{
    return m_rules[size_t(at)] ? &*m_rules[size_t(at)] : nullptr;
}

QString CalendarModel::resourceName(qint64 id) const
{
    const auto it = std::ranges::find(m_resources, id, &CalendarResource::id);
    return it == m_resources.end() ? QString() : it->name;
}

std::vector<Occurrence> CalendarModel::occurrences(const QDateTime& from, const QDateTime& to) const
{
    std::vector<Occurrence> result;
    // If the longest event lasts three hours and the period begins at 08:00, nothing that starts
    // before 05:00 can reach into it, so the search begins there.
    const QDateTime earliest = from.addSecs(-m_longest);
    auto it = std::ranges::lower_bound(m_byStart, earliest, {}, [this](int at) { return m_events[size_t(at)].start; });
    for (; it != m_byStart.end(); ++it) {
        const CalendarEvent& event = m_events[size_t(*it)];
        if (event.start >= to)
            break;
        // An event may end exactly where the period begins and still belong to it: one of no
        // length that starts at that moment, which the second test keeps.
        if (event.finish > from || event.start >= from)
            result.push_back({*it, event.start, event.finish, -1, false});
    }
    for (int at : m_series) {
        const CalendarEvent& event = m_events[size_t(at)];
        const qint64 duration = event.start.secsTo(event.finish);
        for (const OccurrenceTime& time : m_rules[size_t(at)]->occurrences(event.start, duration, from, to))
            result.push_back({at, time.start, time.start.addSecs(duration), time.index, true});
    }
    // The sort is stable, so at equal starts single events stay before series, and the order does
    // not change from call to call.
    std::ranges::stable_sort(result, [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    return result;
}

} // namespace quenley::calendar
