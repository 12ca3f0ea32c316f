/*
 * Works out which rows a band runs over and in what order, and moves the cursor along them. The
 * list of rows is complete before the first visit, because filter and sort key are evaluated by
 * moving that same cursor.
 */
#include "platform/report/engine/records.h"

#include "platform/script/operators.h"

#include <QCollator>

namespace quenley::report {

// Scope, filter and sort key build on the source, so the order of the members matters. A source
// that is named but unknown gives no records, not `count` of them.
Records::Records(Formulas& formulas, const Properties& properties, const Scope& outer)
    : m_source(formulas.source(properties.text("source"), outer)),
      m_scope(outer.within(m_source)),
      m_count(properties.isGiven("source") ? 0 : int(properties.number("count"))),
      m_range(properties.text("range")),
      m_sortKey(formulas.expression(properties.text("sort"), m_scope)),
      m_descending(properties.flag("descending"))
{
    if (properties.isGiven("filter"))
        m_filter = formulas.condition(properties.text("filter"), m_scope);
}

void Records::use(const std::function<void(const std::vector<int>&)>& work)
{
    const int position = m_source ? m_source->dataSet().position() : -1;
    work(reportedAt(m_scope.place, [this] { return rows(); }));
    if (m_source)
        m_source->dataSet().setPosition(position);
}

void Records::forEach(const std::function<void()>& visit)
{
    use([&](const std::vector<int>& rows) {
        for (const int row : rows) {
            moveTo(row);
            visit();
        }
    });
}

void Records::moveTo(int row)
{
    if (m_source)
        m_source->moveTo(row);
}

std::vector<int> Records::rows()
{
    const int count = m_source ? m_source->rowCount() : m_count;
    // Read before the filter moves the cursor. On row 3 of 10, "fromCurrent" gives 3 to 9,
    // "toCurrent" 0 to 3 and "current" just 3; a position before the first row counts as 0.
    const int current = m_source ? std::max(m_source->currentRow(), 0) : 0;
    const int first = m_range == "current" || m_range == "fromCurrent" ? current : 0;
    const int end = m_range == "current" || m_range == "toCurrent" ? std::min(current + 1, count) : count;

    std::vector<int> rows;
    for (int row = first; row < end; ++row) {
        if (m_filter)
            moveTo(row);
        if (!m_filter || m_filter())
            rows.push_back(row);
    }
    if (m_sortKey)
        sort(rows);
    // This also turns round rows with equal keys, and without a sort key the range simply runs
    // backwards.
    if (m_descending)
        std::ranges::reverse(rows);
    return rows;
}

void Records::sort(std::vector<int>& rows)
{
    // Keys are stored by row number. The rows still ascend here, so the last is the highest: rows
    // 2 and 5 need six places.
    std::vector<script::Variant> keys(rows.empty() ? 0 : rows.back() + 1);
    for (const int row : rows) {
        moveTo(row);
        keys[row] = m_sortKey();
    }
    std::ranges::stable_sort(rows, [&](int left, int right) { return sortsBefore(keys[left], keys[right]); });
}

bool sortsBefore(const script::Variant& left, const script::Variant& right)
{
    static const QCollator collator;
    if (script::typeOf(left) == script::Type::String && script::typeOf(right) == script::Type::String)
        return collator.compare(left.toString(), right.toString()) < 0;
    return script::compare(left, right) < 0;
}

} // namespace quenley::report
