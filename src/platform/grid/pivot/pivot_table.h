#pragma once

#include "platform/data/data_set.h"
#include "platform/grid/pivot/pivot_layout.h"

#include <span>

namespace quenley {

/// One line of an axis, in the order of display: a group of the innermost field, the total of a group of an outer
/// field after its lines, and the grand total last.
struct PivotHeader
{
    QStringList texts; ///< one for each field of the axis down to `level`
    int level = 0;     ///< how many fields it groups by: all for a group of the innermost field, 0 for the grand total
    int node = 0;      ///< for the table's own use

    bool isTotal(int fieldCount) const { return level < fieldCount; }
};

/// A pivot of rows of a data set: each record falls into a group of every row and column field, and the data
/// fields are summarised over the records of each pair of groups, of every outer group and of all.
///
/// It reads each record once, by the cells as stored, and keeps only the records' groups and the sums of the
/// cells that have records. Amounts are summed exactly. Records left out by a field's hidden values count nowhere.
class PivotTable
{
    Q_DECLARE_TR_FUNCTIONS(PivotTable)

public:
    /// `records` are rows of `data`; fields of the layout that `data` lacks are ignored.
    PivotTable(const DataSet& data, std::span<const RowId> records, const PivotLayout& layout);
    ~PivotTable();

    const DataSet& dataSet() const { return m_data; }
    /// The fields of each axis in use, in their order.
    const std::vector<const Field*>& rowFields() const { return m_rowFields; }
    const std::vector<const Field*>& columnFields() const { return m_columnFields; }
    /// Without data fields, a count of the records stands for one.
    int dataFieldCount() const { return std::max<int>(1, static_cast<int>(m_dataFields.size())); }
    QString dataCaption(int dataField) const;
    /// The type of the values of a data field, and the decimals of a Decimal.
    FieldType dataType(int dataField) const;
    int dataScale(int dataField) const;
    /// Null for the count of records.
    const Field* dataField(int dataField) const { return m_dataFields.empty() ? nullptr : m_dataFields[dataField]; }
    PivotSummary summary(int dataField) const
    {
        return m_summaries.empty() ? PivotSummary::Count : m_summaries[dataField];
    }

    const std::vector<PivotHeader>& rowHeaders() const { return m_rows; }
    const std::vector<PivotHeader>& columnHeaders() const { return m_columns; }

    /// Null where no record falls.
    Value value(int row, int column, int dataField = 0) const;
    /// The records behind a cell, in the order given.
    std::vector<RowId> records(int row, int column) const;

    /// The texts of a field's groups among all the records given, ignoring its own hidden values, in order.
    static QStringList groupTexts(const DataSet& data, std::span<const RowId> records, const PivotField& field);
    /// The text of the group of a date field's value, also for a layout's hidden values.
    static QString dateGroupText(const QDate& date, PivotDateGroup group);

private:
    struct Axis;
    struct Dimension;
    struct Summary;

    void readRecords(std::span<const RowId> records, const std::vector<PivotField>& hidden);
    void summariseGroups();

    const DataSet& m_data;
    std::vector<const Field*> m_rowFields;
    std::vector<const Field*> m_columnFields;
    std::vector<const Field*> m_dataFields;
    std::vector<PivotSummary> m_summaries;
    std::unique_ptr<Axis> m_rowAxis;
    std::unique_ptr<Axis> m_columnAxis;
    std::vector<PivotHeader> m_rows;
    std::vector<PivotHeader> m_columns;
    /// Of each pair of nodes of the two axes that has records, the summaries of the data fields.
    std::unordered_map<quint64, int> m_cellIndex;
    std::vector<Summary> m_cells;
    /// The records that count, with the leaves of the two axes they fall into.
    std::vector<RowId> m_records;
    std::vector<int> m_recordRow;
    std::vector<int> m_recordColumn;
};

} // namespace quenley
