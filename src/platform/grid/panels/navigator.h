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
    /// As wide as the buttons it shows: a command hidden behind a bar's arrow is one nobody finds. The position
    /// among the records is left out of it, since it gives way.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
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
    /// Shows the buttons that the grid's state and options call for now, rather than at the next idle moment, so that
    /// a layout made before then, such as that of a page being shown, leaves room for them and not for the others.
    void followButtons();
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
