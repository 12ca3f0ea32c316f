/*
 * Gathers the values of an expression record by record. An ordinary total shows what it has added
 * up so far, while one that looks ahead reads from the results that the pass before left.
 * restart() closes one run of records, and endPass() hands the noted results on to the next pass.
 */
#include "platform/report/engine/total.h"

#include "platform/report/report_error.h"
#include "platform/script/operators.h"

#include <QHash>

namespace quenley::report {
namespace {

Aggregate aggregateNamed(const QString& name)
{
    static const QHash<QString, Aggregate> functions{{"sum", Aggregate::Sum},
                                                     {"count", Aggregate::Count},
                                                     {"average", Aggregate::Average},
                                                     {"minimum", Aggregate::Min},
                                                     {"maximum", Aggregate::Max}};
    return functions.value(name);
}

} // namespace

Accumulator::Accumulator(const QString& function) : m_function(aggregateNamed(function)) {}

void Accumulator::add(const script::Variant& value)
{
    // Nulls are not counted either, so the average of 4, null and 8 is 12 / 2 = 6.
    if (script::isNull(value))
        return;
    if (m_function == Aggregate::Sum || m_function == Aggregate::Average) {
        m_value = script::add(m_count == 0 ? 0 : m_value, value);
    } else if (m_function != Aggregate::Count) {
        const int order = script::compare(value, m_value);
        if (m_count == 0 || (m_function == Aggregate::Min ? order < 0 : order > 0))
            m_value = value;
    }
    ++m_count;
}

script::Variant Accumulator::result() const
{
    // A sum of nothing is the number 0, taken from the count, whereas a minimum or maximum of
    // nothing stays empty.
    if (m_function == Aggregate::Count || (m_function == Aggregate::Sum && m_count == 0))
        return m_count;
    return m_function == Aggregate::Average ? script::divide(m_value, m_count) : m_value;
}

void Accumulator::clear()
{
    m_value = {};
    m_count = 0;
}

Total::Total(const QString& function, script::Expression value, bool looksAhead, QString place)
    : m_accumulator(function), m_value(std::move(value)), m_looksAhead(looksAhead), m_place(std::move(place))
{
}

void Total::addRecord()
{
    reportedAt(m_place, [this] { m_accumulator.add(m_value()); });
}

script::Variant Total::result() const
{
    return m_looksAhead ? m_earlierResults.value(m_results.size() + 1) : m_accumulator.result();
}

void Total::restart()
{
    if (m_looksAhead)
        m_results << m_accumulator.result();
    m_accumulator.clear();
}

void Total::forget()
{
    // This comes first because it may note one more result, which the next line then drops with
    // the others.
    restart();
    m_results.clear();
    m_earlierResults.clear();
}

void Total::endPass()
{
    // Closes the last run, so that its result is in the list before the list is handed on. The
    // next pass starts with an empty one.
    restart();
    m_earlierResults = std::exchange(m_results, {});
}

} // namespace quenley::report
