#pragma once

#include "platform/grid/model/grid_model.h"
#include "platform/grid/model/title_bands.h"

#include <QFontMetrics>

#include <optional>

namespace quenley {

namespace grid_metrics {
inline constexpr int kPadding = 7; ///< between a cell's sides and its content
inline constexpr int kIcon = 16;
inline constexpr int kGap = 5;
inline constexpr int kIndent = 18; ///< of one level of a tree or of groups
inline constexpr int kMarker = 22; ///< the indicator's room for the current record's mark
inline constexpr int kButton = 20;
inline constexpr int kMinimumColumn = 16;
inline constexpr int kDetailMargin = 4; ///< around a record's panel, inside its band
} // namespace grid_metrics

/// The places of what one cell holds; empty for what it lacks.
struct CellParts
{
    QRect expander;
    QRect checkBox;
    QRect icon;
    QRect text;
    QRect button;
};

/// What is under a point.
struct GridHit
{
    enum class Area { None, Corner, Title, TitleEdge, Filter, Indicator, RowEdge, Cell, Empty, Footer };
    enum class Part { Body, Expander, CheckBox, Button };

    Area area = Area::None;
    Part part = Part::Body;
    int row = -1;    ///< of the model; of the footer, its row; of a row's edge, the row above it
    int column = -1; ///< among the visible ones; of a band, its first
    int title = -1;  ///< in GridGeometry::titles()

    bool operator==(const GridHit&) const = default;
};

/// The widths that fitting columns to their content found, kept while the rows and the font stay as they were: a
/// resize or a scroll places the columns again, but need not measure their texts again.
struct GridContentWidths
{
    QFont font;
    std::map<std::pair<const GridColumn*, bool>, int> widths; ///< by column, and whether it is the first in sight
};

/// Where everything is in a grid's viewport, from left to right whatever the layout direction.
///
/// The rows scroll one by one, so only those in sight are ever measured.
class GridGeometry
{
public:
    struct Slot
    {
        GridColumn* column;
        int x;
        int width;
        int clipLeft; ///< the pane that it shows in: frozen, scrolling or pinned
        int clipRight;
    };

    struct Line
    {
        int row;
        int y;
        int height; ///< of the row itself
        int detail; ///< of the open panel below it; 0 for none
    };

    GridGeometry(const GridModel& model, const QFont& font, QSize size, int scrollX, int topRow,
                 GridContentWidths* contentWidths = nullptr);

    const std::vector<Slot>& columnSlots() const { return m_slots; }
    const TitleBands& titles() const { return m_titles; }
    /// The rows in sight, the last perhaps in part.
    const std::vector<Line>& lines() const { return m_lines; }

    int indicatorWidth() const { return m_indicatorWidth; }
    /// Where the scrolling columns begin and end.
    int scrollLeft() const { return m_scrollLeft; }
    int scrollRight() const { return m_scrollRight; }
    /// Where the last column ends.
    int columnsEnd() const;
    int maximumScrollX() const { return m_maximumScrollX; }
    int scrollX() const { return m_scrollX; }
    int topRow() const { return m_topRow; }
    int plainRowHeight() const { return m_plainRowHeight; }
    int rowHeight(int row) const;
    /// With its open panel, if any.
    int lineHeight(int row) const;
    /// The top row with which `row` is the last whole one in sight.
    int topRowEndingAt(int row) const;

    QRect titleArea() const { return {0, 0, m_size.width(), m_titleHeight}; }
    QRect filterArea() const { return {0, m_titleHeight, m_size.width(), m_filterHeight}; }
    QRect bodyArea() const;
    QRect footerArea() const { return {0, m_size.height() - m_footerHeight, m_size.width(), m_footerHeight}; }

    QRect titleRect(const TitleCell& title) const;
    QRect filterRect(int column) const;
    QRect footerRect(int footerRow, int column) const;
    /// Empty for a row that is out of sight.
    QRect rowRect(int row) const;
    QRect cellRect(int row, int column) const;
    /// The band of a row's open panel, below the row; empty when it has none in sight.
    QRect detailRect(int row) const;
    /// Where the panel's widget stands in that band.
    QRect detailContent(int row) const;
    /// A column's stretch of `band`, and the part of it that is not under another pane.
    QRect across(int column, const QRect& band) const;
    QRect paneOf(int column, const QRect& band) const;

    CellParts parts(const GridRow& row, int column, const CellStyle& style, const QRect& cell) const;
    /// The expander and caption of a group's row.
    CellParts groupParts(const GridRow& row, const QRect& rowRect) const;
    /// Of the indicator or the corner; empty without selection check boxes.
    QRect selectionBox(const QRect& band) const;
    /// The button at the end of a title or a filter cell.
    static QRect endButton(const QRect& cell);

    GridHit hitTest(QPoint point) const;
    /// The nearest column and row, for a drag that left them.
    int columnNear(int x) const;
    int rowNear(int y) const;
    /// The width that shows the title and the rows around those in sight.
    int fittingWidth(int column) const;

private:
    void placeColumns(int scrollX);
    std::vector<int> columnWidths() const;
    /// The column that takes the room the others leave in a list that does not fit its columns to its width; -1 when
    /// every column has the width the user chose.
    int mainColumn(const std::function<bool(int)>& isFree, const std::vector<int>& widths) const;
    int contentWidth(const GridColumn& column, bool first) const;
    int measureContent(const GridColumn& column, bool first) const;
    int naturalWidth(const GridColumn& column) const;
    static int buttonRoom(const GridColumn& column);
    /// The narrowest a column reads at; with `everyChoice` false a column of choices need not fit those its rows lack.
    int leastWidth(const GridColumn& column, bool everyChoice = true) const;
    void measureTitles();
    int titleHeightOf(const TitleCell& title) const;
    /// Of a title turned upright in a column of that width: on one line, or broken into as many as the width holds.
    int verticalTitleLength(const QString& text, int columnWidth) const;
    void placeRows(int topRow);
    int measureRecord(const GridRow& row) const;
    int detailHeight(int row) const;
    int columnAt(int x) const;
    GridHit hitTitle(QPoint point) const;
    GridHit hitBody(QPoint point) const;
    /// The record whose lower edge in the indicator is under the point, where the user may size the rows.
    std::optional<int> rowEdgeAt(QPoint point) const;

    const GridModel& m_model;
    GridContentWidths* m_contentWidths;
    QFont m_font;
    QFontMetrics m_metrics;
    QSize m_size;
    int m_plainRowHeight;
    int m_indicatorWidth = 0;
    int m_frozenCount = 0;
    int m_scrollLeft = 0;
    int m_scrollRight = 0;
    int m_scrollX = 0;
    int m_maximumScrollX = 0;
    int m_topRow = 0;
    int m_titleHeight = 0;
    int m_filterHeight = 0;
    int m_footerHeight = 0;
    bool m_rowsVary = false;
    std::vector<Slot> m_slots;
    TitleBands m_titles;
    std::vector<int> m_levelTops; ///< one more than there are levels
    std::vector<Line> m_lines;
    mutable QHash<int, int> m_rowHeights;
    mutable QHash<int, int> m_detailHeights;
};

} // namespace quenley
