#pragma once

#include "platform/grid/data_grid.h"
#include "platform/widgets/layout/layout.h"

#include <QDialog>

namespace quenley {

class LayoutView;

/// Edits the settings and columns of one grid, or the default settings of all.
class TryDBGridEhCenterPropertiesDialog : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TryDBGridEhCenterPropertiesDialog)

public:
    /// With `defaultProps`, the grid only carries the defaults.
    TryDBGridEhCenterPropertiesDialog(DataGrid& grid, bool defaultProps);

private:
    /// One setting: a field of the dialog, and how it is read from and written into the options.
    struct TSetting
    {
        Field Definition;
        std::function<Value(const GridOptions&)> Read;
        std::function<void(GridOptions&, const Value&)> Write;
    };

    static std::vector<TSetting> Settings();
    void ReadSettings();
    void ReadColumns();
    Layout BuildLayout();
    Layout ColumnsPage();
    void FollowUseDefault();
    void MoveColumn(int step);
    void ResetColumn();
    void Save();
    void ApplyColumns();
    GridColumn& ColumnOf(const Row& row) const;

    DataGrid& FGrid;
    bool DefaultProps;
    GridColumns::List FColumns;
    DataSet FGridOptions;
    DataSet TempColumns;
    LayoutView* FLayout;

    Action acMoveUp{this,
                    "acMoveUp",
                    tr("Move up"),
                    "up",
                    {.run = [this] { MoveColumn(-1); }, .enabled = [this] { return TempColumns.position() > 0; }}};
    Action acMoveDown{this,
                      "acMoveDown",
                      tr("Move down"),
                      "down",
                      {.run = [this] { MoveColumn(1); },
                       .enabled = [this] { return TempColumns.position() < TempColumns.rowCount() - 1; }}};
    Action acReset{this, "acReset", tr("Reset"), "reset", [this] { ResetColumn(); }};
    Action acSave{this, "acSave", tr("Save"), "save", [this] { Save(); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { reject(); }};
};

} // namespace quenley
