#pragma once

#include "platform/grid/grid_column.h"

#include <QTimer>

class QKeyEvent;

namespace quenley {

class DataGrid;
class GridView;

/// Either of the two keys.
bool isEnter(const QKeyEvent& key);

/// What the keys do in a grid, and the anchor from which Shift extends a selection.
class GridKeyboard
{
public:
    explicit GridKeyboard(GridView& view);

    /// False for a key that is the window's, such as Esc while there is nothing to cancel.
    bool handle(const QKeyEvent& key);
    /// Whether the grid needs that key more than a command with the same shortcut does.
    bool claims(const QKeyEvent& key) const;
    /// Moves to the next or previous cell that edits. False when the focus should leave the grid.
    bool tab(bool forwards);

    /// Moves the focus; with `extend`, selects from the anchor to it, else drops the selection.
    /// `wholeRecords` selects records where a rectangle would be possible too.
    void moveTo(int row, GridColumn* column, bool extend, bool wholeRecords = false);
    /// Runs the window's handler; false when there is none or no record.
    bool activate();

private:
    bool handleMove(const QKeyEvent& key);
    bool handleTreeKey(int key);
    bool handleShortcut(const QKeyEvent& key);
    bool handleEditKey(const QKeyEvent& key);
    bool handleTyping(const QKeyEvent& key);
    void moveDown(bool extend);
    bool enter();
    bool escape();
    bool space();
    void editOnF2();
    bool typingEdits() const;
    void searchIncrementally(const QString& typed);
    void endIncrementalSearch();

    GridView& m_view;
    DataGrid& m_grid;
    RowId m_anchorRecord = kNoRow;
    int m_anchorColumn = 0;
    QString m_typed;
    QTimer m_typingOver;
};

} // namespace quenley
