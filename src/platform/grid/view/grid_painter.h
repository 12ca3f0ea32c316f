#pragma once

#include "platform/grid/view/cell_painter.h"

#include <QCoreApplication>

namespace quenley {

class DataGrid;

/// What the pointer and the keyboard add to a grid's picture.
struct GridHighlights
{
    GridHit hover;
    bool focused = false;
    QRect editor;
    QRect dropMark; ///< a line where something will be inserted, or the row that it will go onto
    QString notice; ///< covers the rows while they are loaded
    QString typed;  ///< what incremental search has matched in the current cell
};

/// Paints a grid's viewport.
class GridPainter
{
    Q_DECLARE_TR_FUNCTIONS(GridPainter)

public:
    GridPainter(QPainter& painter, const QWidget& viewport, const DataGrid& grid, const GridGeometry& geometry,
                const GridHighlights& highlights);

    void paint();

private:
    void paintTitles();
    void paintTitle(const TitleCell& title, bool hovered);
    QRect paintTitleMarks(const GridColumn& column, const QRect& rect, bool hovered);
    void paintFilterRow();
    void paintFooter();
    void paintTotal(const GridTotalCell& total, const GridColumn& column, const QRect& rect);

    void paintBody();
    void paintBackdrop();
    void paintIndicator(int row, const GridRow& entry, const QRect& band);
    void paintRecord(int row, const GridRow& entry, const QRect& band);
    void paintDetail(int row);
    void paintCell(int row, const GridRow& entry, int column, const CellStyle& style, const QRect& rect);
    void paintContent(const GridRow& entry, const GridColumn& column, const CellStyle& style, const CellParts& parts,
                      CellPainter::Text text);
    void paintGroup(int row, const GridRow& entry, const QRect& band);
    void paintGroupTotals(const GridRow& entry, const QRect& band, int from);
    void paintNewItemRow(int row, const QRect& band);
    void paintPaneEdges();

    /// Calls `paint` for each column in sight, with its rectangle within `band`, clipped to its pane.
    void forEachColumn(const QRect& band, const QRect& area, const std::function<void(int, const QRect&)>& paint);
    QColor rowColor(int row) const;
    QColor marked(const QColor& background, int row, bool selected) const;
    QColor textColor(const CellStyle& style) const;
    bool isDuplicate(int row, const GridColumn& column) const;

    CellPainter m_draw;
    const QWidget& m_viewport;
    const DataGrid& m_grid;
    const GridModel& m_model;
    const GridOptions& m_options;
    const GridGeometry& m_geometry;
    const GridHighlights& m_highlights;
    const QFont m_font;
    const QStringList m_searchWords;
    const int m_currentRow;
};

} // namespace quenley
