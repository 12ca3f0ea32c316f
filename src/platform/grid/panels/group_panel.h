#pragma once

#include "platform/grid/panels/grid_panel.h"

#include <QCoreApplication>

class QLabel;

namespace quenley {

class DataGrid;
class GridColumn;

/// Shows the columns that a grid is grouped by, and takes the titles that are dragged onto it.
class GroupPanel : public GridPanel
{
    Q_DECLARE_TR_FUNCTIONS(GroupPanel)

public:
    explicit GroupPanel(DataGrid& grid);

    /// The level that a column dropped there gets.
    int levelAt(QPoint globalPoint) const;

private:
    void follow();
    QWidget* makeChip(const GridColumn& column);

    DataGrid& m_grid;
    QLabel* m_prompt;
    QList<QWidget*> m_chips;
    QStringList m_shown;
};

} // namespace quenley
