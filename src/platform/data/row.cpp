/*
 * Forwards each reading to the data set by row ID, so a Row holds no values itself; without a data
 * set it gives null values, empty texts and an empty record.
 */
#include "platform/data/row.h"

#include "platform/data/data_set.h"

namespace quenley {

Value Row::operator[](const FieldRef& field) const
{
    return m_dataSet ? m_dataSet->value(m_id, field) : Value();
}

Value Row::oldValue(const FieldRef& field) const
{
    return m_dataSet ? m_dataSet->oldValue(m_id, field) : Value();
}

QString Row::text(const FieldRef& field) const
{
    return m_dataSet ? m_dataSet->text(m_id, field) : QString();
}

Record Row::record() const
{
    Record record;
    for (int i = 0; m_dataSet && i < m_dataSet->fieldCount(); ++i)
        record.set(m_dataSet->field(i).name(), (*this)[i]);
    return record;
}

} // namespace quenley
