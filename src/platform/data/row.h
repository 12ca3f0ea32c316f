#pragma once

#include "platform/data/value.h"

namespace quenley {

class DataSet;

/// Identifies a row of a data set and of its clones, whatever is inserted, removed, sorted or
/// filtered, until the data set is closed. It serves as the bookmark. IDs count up from 0, so a
/// vector of DataSet::rowIdLimit() entries can be indexed by them.
using RowId = int;
inline constexpr RowId kNoRow = -1;

/// Reads one row of a data set without moving the cursor; false when it stands for no row, whose
/// values are all null. Cheap to copy, and valid until the data set is closed.
class Row
{
public:
    Row() = default;
    Row(const DataSet& dataSet, RowId id) : m_dataSet(&dataSet), m_id(id) {}

    explicit operator bool() const { return m_id != kNoRow; }
    RowId id() const { return m_id; }
    const DataSet& dataSet() const { return *m_dataSet; }

    Value operator[](const FieldRef& field) const;
    /// As the database has it: before this edit and the changes not yet applied.
    Value oldValue(const FieldRef& field) const;
    /// As the user reads it: formatted, or looked up.
    QString text(const FieldRef& field) const;
    Record record() const;

private:
    const DataSet* m_dataSet = nullptr;
    RowId m_id = kNoRow;
};

} // namespace quenley
