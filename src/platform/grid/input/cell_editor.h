#pragma once

#include "platform/grid/grid_column.h"

#include <QObject>

class QKeyEvent;

namespace quenley {

class DataGrid;
class Editor;
class GridView;

/// The editor inside the current cell. What it holds reaches the record when the user leaves the cell,
/// and also when the program posts the record or runs a command. A refused value keeps it open.
class CellEditor : public QObject
{
public:
    explicit CellEditor(GridView& view);

    bool isOpen() const { return m_widget != nullptr; }
    /// Null while it is closed.
    QWidget* widget() const { return m_widget; }

    /// False when the current cell does not edit.
    bool open();
    /// Opens it as if the key had been pressed inside it.
    bool openWith(const QKeyEvent& key);
    /// Opens it for a click at the point of the viewport. A list's arrow is drawn only once the editor is open, so
    /// the click that opens it where the arrow appears also opens the list.
    bool openAt(QPoint point);
    void dropDown();
    /// Throws, and stays open, when the value is refused.
    void commit();
    void discard();
    /// Follows its cell.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createEditor(GridColumn& column, CellInput input);
    void watch(DataSet& dataSet);
    void store();
    void commitOnLeaving();
    /// Whether the focus is on the editor or on a list of its own.
    bool ownsFocus() const;
    bool handleKey(const QKeyEvent& key);
    bool isMultiLine() const;

    GridView& m_view;
    DataGrid& m_grid;
    QPointer<QWidget> m_widget;
    Editor* m_editor = nullptr;
    GridColumn* m_column = nullptr;
    RowId m_record = kNoRow;
    Value m_stored;
    std::function<void(const Value&)> m_write;
    bool m_storing = false;
};

} // namespace quenley
