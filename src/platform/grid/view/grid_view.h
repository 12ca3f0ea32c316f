#pragma once

#include "platform/grid/view/grid_painter.h"

#include <QAbstractScrollArea>

#include <map>

namespace quenley {

class CellEditor;
class FilterEditor;
class GridKeyboard;
class GridMouse;

/// The scrolling part of a DataGrid: titles, filter row, rows and footer. It paints them, and hands
/// input on to GridMouse and GridKeyboard inside the guard.
class GridView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit GridView(DataGrid& grid);
    ~GridView() override;

    DataGrid& grid() const { return m_grid; }
    CellEditor& cellEditor() const { return *m_cellEditor; }
    FilterEditor& filterEditor() const { return *m_filterEditor; }
    GridKeyboard& keyboard() const { return *m_keyboard; }
    /// Repaints.
    GridHighlights& changeHighlights();
    void setHover(const GridHit& hit);

    /// Valid until the grid changes, scrolls or is resized.
    const GridGeometry& places() const;
    /// Between the left-to-right coordinates of places() and the viewport's own; both ways.
    QRect mirrored(const QRect& rect) const;
    QPoint mirrored(QPoint point) const;
    GridHit hitAt(QPoint viewportPoint) const { return places().hitTest(mirrored(viewportPoint)); }

    /// Either may be -1.
    void scrollTo(int row, int column);
    void scrollToCurrent();
    /// Brings the scroll bars and the open editor in line with the rows.
    void arrange();
    void popUpContextMenu(QPoint viewportPoint);
    /// What the pointer resting there shows; empty for nothing.
    QString hintFor(const GridHit& hit) const;

    /// The widget of a record's open panel, while the record is in sight; null otherwise.
    QWidget* detailPanel(RowId id);
    /// Builds the open panels in sight, places them under their records, and drops those closed.
    void placePanels();
    /// From a record's open panel: back onto the record, or on past the grid to the window's next widget.
    void leavePanel(RowId id, bool onwards);

    /// Runs code that nobody waits for, such as painting. Its error is told afterwards, and only once.
    void quietly(const std::function<void()>& work);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    void invalidate();
    /// The rows, the columns or their look changed, not only where they are.
    void contentChanged();
    void showHint(const QHelpEvent& event);
    QString cellHint(const GridHit& hit) const;
    void showContextMenu(const QContextMenuEvent& event);
    std::unique_ptr<QWidget> makePanel(RowId id);
    static void dropPanel(std::unique_ptr<QWidget>& panel);

    DataGrid& m_grid;
    std::unique_ptr<CellEditor> m_cellEditor;
    std::unique_ptr<FilterEditor> m_filterEditor;
    std::unique_ptr<GridKeyboard> m_keyboard;
    std::unique_ptr<GridMouse> m_mouse;
    GridHighlights m_highlights;
    mutable std::unique_ptr<GridGeometry> m_places;
    mutable bool m_placesStale = true;
    /// Dropped whenever the model or the theme changes.
    mutable GridContentWidths m_contentWidths;
    QString m_lastError;
    std::map<RowId, std::unique_ptr<QWidget>> m_panels;
    bool m_panelsPending = false;
};

} // namespace quenley
