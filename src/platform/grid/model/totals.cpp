/*
 * Works out a column's total over some records and formats it. A count is answered from the number
 * of records, and a sum of exact stored values adds up raw integers. Other functions pass value by
 * value through Totals, which gathers everything in one go and picks the result at the end.
 */
#include "platform/grid/model/totals.h"

#include "platform/data/data_set.h"
#include "platform/data/value_format.h"

namespace quenley {
namespace {

int fieldOf(const GridTotal& total, const GridColumn& column, const DataSet& dataSet)
{
    return total.field.isEmpty() ? column.fieldIndex() : dataSet.fieldIndex(total.field);
}

/// The quick way for a stored amount, which is what nearly every total is.
Decimal storedSum(const DataSet& dataSet, int field, std::span<const RowId> records)
{
    // The values of a field share one scale, so their units can be added as integers: with scale
    // 2, 1250 and 75 make 1325, which is 13.25.
    Decimal::Units units = 0;
    for (RowId id : records)
        units += dataSet.rawInteger(id, field);
    const Field& definition = dataSet.field(field);
    return Decimal::fromUnits(units, definition.type() == FieldType::Decimal ? definition.scale() : 0);
}

} // namespace

void Totals::add(const Value& value)
{
    if (value.isNull())
        return;
    // The first value is taken outright, because m_minimum is still null and nothing should be
    // compared with it.
    if (m_count++ == 0 || value < m_minimum)
        m_minimum = value;
    if (value > m_maximum)
        m_maximum = value;
    // Text and dates count towards m_count but not m_numbers, by which the average divides.
    if (isNumeric(value.type()) || value.type() == FieldType::Boolean) {
        m_sum += value.toDecimal();
        ++m_numbers;
    }
}

Value Totals::result(Aggregate function) const
{
    switch (function) {
    case Aggregate::Sum:
        return m_sum;
    case Aggregate::Count:
        return m_count;
    case Aggregate::Min:
        return m_minimum;
    case Aggregate::Max:
        return m_maximum;
    case Aggregate::Average:
        break;
    }
    // Keeps at least four decimals: a sum with scale 2 is rounded to 4 places, one with scale 6 to
    // 6. Without numbers the average is null.
    return m_numbers > 0 ? Value((m_sum / m_numbers).rounded(std::max(m_sum.scale(), 4)).normalized()) : Value();
}

Value totalValue(const GridTotal& total, const GridColumn& column, const DataSet& dataSet,
                 std::span<const RowId> records)
{
    if (total.function == Aggregate::Count)
        return records.size();
    const int field = fieldOf(total, column, dataSet);
    if (field < 0 || !dataSet.isOpen())
        return {};
    if (!total.function)
        return total.field.isEmpty() ? Value() : dataSet[field];

    const Field& definition = dataSet.field(field);
    // Only these types can be summed as raw integers; a calculated field has to be evaluated.
    const bool exact = isNumeric(definition.type()) && definition.type() != FieldType::Double;
    if (total.function == Aggregate::Sum && exact && !definition.isCalculated())
        return storedSum(dataSet, field, records);
    Totals totals;
    for (RowId id : records)
        totals.add(dataSet.value(id, field));
    return totals.result(*total.function);
}

QString totalText(const GridTotal& total, const GridColumn& column, const DataSet& dataSet, const Value& value)
{
    if (total.text)
        return total.text(value);
    const int field = fieldOf(total, column, dataSet);
    // The total's own format wins. A count does not take the field's format, which is meant for
    // its values. The index is tested here because the last line reads the field.
    if (!total.format.isEmpty() || total.function == Aggregate::Count || field < 0)
        return formatValue(value, total.format);
    return formatValue(value, (total.field.isEmpty() ? *column.field() : dataSet.field(field)).displayFormat());
}

} // namespace quenley
