#pragma once

#include "platform/grid/grid_options.h"
#include "platform/grid/panels/grid_panel.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"

#include <QCoreApplication>

class QLabel;

namespace quenley {

class DataGrid;

/// The strip under a grid: its buttons, the position among the records, and the totals of selected cells.
class Navigator : public GridPanel
{
    Q_DECLARE_TR_FUNCTIONS(Navigator)

public:
    explicit Navigator(DataGrid& grid);

    void setOwnItems(const MenuItems& items);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addMoves();
    void addEditing();
    void add(NavigatorButton group, const QString& name, const QString& caption, const QString& iconName,
             ActionOptions options);
    QToolBar* addBar(const MenuItems& items, int position);
    bool isEditing() const;
    QString positionText() const;
    /// The position among the records gives way where the buttons would not fit beside it: they are commands.
    void fitPosition();
    QString selectionText() const;

    DataGrid& m_grid;
    QToolBar* m_bar;
    QToolBar* m_ownBar = nullptr;
    QLabel* m_position;
    QLabel* m_selection;
};

} // namespace quenley
