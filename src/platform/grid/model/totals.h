#pragma once

#include "platform/grid/grid_column.h"

#include <span>

namespace quenley {

/// Gathers the count, sum and extremes of values, skipping nulls.
class Totals
{
public:
    void add(const Value& value);

    int count() const { return m_count; }
    /// Sum and Count are never null.
    Value result(Aggregate function) const;

private:
    int m_count = 0;
    int m_numbers = 0;
    Decimal m_sum;
    Value m_minimum;
    Value m_maximum;
};

/// The value of a column's total over some records. A count is that of the records.
Value totalValue(const GridTotal& total, const GridColumn& column, const DataSet& dataSet,
                 std::span<const RowId> records);

QString totalText(const GridTotal& total, const GridColumn& column, const DataSet& dataSet, const Value& value);

} // namespace quenley
