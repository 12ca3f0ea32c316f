#pragma once

#include "platform/grid/vertical/vertical_grid.h"

namespace quenley {

/// Shows and edits the current record of a data set, a field to a row. The rows are declared as a grid's
/// columns are; the upper levels of their titles become headings.
///
///     RecordGrid vgHours{"vgHours"};
///     vgHours.setRecord(DM.Plan, {"AUDIT_HOURS", GridColumn{"TOTAL"}.title(tr("Hours|Total")).readOnly()});
class RecordGrid : public VerticalGrid
{
public:
    explicit RecordGrid(const QString& name = {}, QWidget* parent = nullptr);

    /// Without rows, there is one for every field that is not hidden.
    void setRecord(DataSet& dataSet, std::vector<GridColumn> rows = {});
    /// Throws Error for an unknown name.
    GridColumn& row(const QString& name);

private:
    void rebuild();
    Line lineFor(const GridColumn& row, const QString& caption);
    RowId recordId() const;

    QPointer<DataSet> m_record;
    GridColumns m_rows;
    QList<std::pair<const GridColumn*, QString>> m_shown;
};

} // namespace quenley
