#pragma once

#include "platform/grid/model/grid_model.h"

#include <unordered_set>

namespace quenley {

/// Records by columns: what an operation on a selection acts on.
struct GridBlock
{
    std::vector<RowId> records;
    GridColumns::List columns;
};

/// What the user selected in a grid. It follows its records through sorting, and never yields one that
/// a filter hides or that is gone.
class GridSelection : public QObject
{
    Q_OBJECT

public:
    explicit GridSelection(GridModel& model);

    GridSelectionKind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == GridSelectionKind::None; }
    /// Every record on display, chosen at once or ticked one by one: what a ticked box in the titles stands for.
    bool coversAll() const;
    /// Whether the options let the user make such a selection.
    bool allows(GridSelectionKind kind) const;

    void clear();
    void selectAll();
    /// In the order given, which is the order that block() yields.
    void selectRecords(std::vector<RowId> records);
    void setRecordSelected(RowId id, bool selected);
    /// The records from one to the other, in the order of display.
    void selectRange(RowId from, RowId to);
    /// Between two corners, in any order.
    void selectRectangle(RowId fromRecord, GridColumn* fromColumn, RowId toRecord, GridColumn* toColumn);
    void selectColumns(GridColumns::List columns);

    bool containsRecord(RowId id) const;
    bool containsColumn(const GridColumn* column) const;
    bool contains(RowId id, const GridColumn* column) const;
    /// Empty when nothing is selected.
    GridBlock block() const;

signals:
    void changed();

private:
    void set(GridSelectionKind kind, std::vector<RowId> records, GridColumns::List columns);
    std::vector<RowId> recordsBetween(RowId from, RowId to) const;

    GridModel& m_model;
    GridSelectionKind m_kind = GridSelectionKind::None;
    std::vector<RowId> m_records;
    std::unordered_set<RowId> m_recordSet;
    GridColumns::List m_columns;
};

} // namespace quenley
