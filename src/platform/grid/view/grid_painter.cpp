// The titles, the filter row and the footer; grid_painter_rows.cpp has the rows between them.

#include "platform/grid/view/grid_painter.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QPainter>

namespace quenley {

using namespace grid_metrics;

namespace {

// Paints the viewport from back to front: the surface, the titles, the filter row, the footer and
// the rows, then the pane edges, the editor's frame and the drop mark on top. Rectangles come from
// the geometry and colours from the theme, with textColor deciding for text. The clip of m_draw is
// state that all steps share, so a step sets its own before it draws and must not count on the one
// left behind. forEachColumn narrows the clip to each column and ends with it on the whole area.
constexpr QMargins kSides(kPadding, 0, kPadding, 0);

} // namespace

// The viewport, grid, geometry and highlights are held by reference and must outlive the painter.
// The search words and the current row are read once here, so one painter serves one state of the
// grid; m_searchWords is initialised from m_model, which therefore has to stay declared before it.
GridPainter::GridPainter(QPainter& painter, const QWidget& viewport, const DataGrid& grid, const GridGeometry& geometry,
                         const GridHighlights& highlights)
    : m_draw(painter, viewport),
      m_viewport(viewport),
      m_grid(grid),
      m_model(grid.model()),
      m_options(grid.options()),
      m_geometry(geometry),
      m_highlights(highlights),
      m_font(grid.font()),
      m_searchWords(m_model.searchWords()),
      m_currentRow(grid.currentRow())
{
}

void GridPainter::paint()
{
    m_draw.fill(m_viewport.rect(), themeColor(Tone::Surface));
    if (m_options.titles)
        paintTitles();
    if (m_options.filterRow)
        paintFilterRow();
    paintFooter();
    paintBody();

    // The body leaves the clip on its own area, which would cut off marks that reach into the
    // titles or the footer.
    m_draw.clipTo(m_viewport.rect());
    paintPaneEdges();
    // The frame stands one pixel outside the editor on each side, where the editor itself does not
    // cover it.
    if (!m_highlights.editor.isEmpty())
        m_draw.outline(m_highlights.editor.adjusted(-1, -1, 1, 1), themeColor(Tone::Accent));
    const QRect& mark = m_highlights.dropMark;
    // The shape tells the two kinds of mark apart: one of 200 by 2 is a line and is filled, one of
    // 200 by 22 is a row and is outlined, so that its content stays readable.
    if (std::min(mark.width(), mark.height()) > 3)
        m_draw.outline(mark, themeColor(Tone::Accent));
    else
        m_draw.fill(mark, themeColor(Tone::Accent));
}

void GridPainter::forEachColumn(const QRect& band, const QRect& area,
                                const std::function<void(int, const QRect&)>& paint)
{
    for (int column = 0; column < std::ssize(m_geometry.columnSlots()); ++column) {
        const QRect rect = m_geometry.across(column, band);
        // The callback gets the full rectangle while only the clip is cut to the pane. A column
        // scrolled half out of sight thus keeps its layout instead of squeezing its text into the
        // part that shows.
        const QRect shown = rect & m_geometry.paneOf(column, area);
        if (!shown.isEmpty()) {
            m_draw.clipTo(shown);
            paint(column, rect);
        }
    }
    m_draw.clipTo(area);
}

void GridPainter::paintTitles()
{
    const QRect area = m_geometry.titleArea();
    m_draw.fill(area, themeColor(Tone::Header));
    // The index counts each cell, also those that paintTitle skips as out of sight, because
    // hover.title is the index that hitTitle found in this same list.
    for (int index = 0; const TitleCell& title : m_geometry.titles().cells)
        paintTitle(title, m_highlights.hover.title == index++);

    // paintTitle leaves the clip on the last title it drew, so the corner needs the whole area
    // back.
    m_draw.clipTo(area);
    if (m_options.indicator) {
        const QRect button(0, area.top() + (area.height() - kMarker) / 2, kMarker, kMarker);
        if (m_highlights.hover == GridHit{GridHit::Area::Corner})
            m_draw.roundedFill(button.adjusted(1, 1, -2, -1), themeColor(Tone::Hover));
        m_draw.icon(button.adjusted(0, 0, -1, 0), icon("menu", Tone::Muted));
    }
    if (m_options.selectionCheckBoxes) {
        const GridSelection& selection = m_grid.selection();
        // The partial state stands for some chosen records. A selection of another kind, such as
        // columns, leaves the box empty unless it covers everything.
        m_draw.checkBox(m_geometry.selectionBox(area), selection.coversAll() ? Qt::Checked
                                                       : selection.kind() == GridSelectionKind::Records
                                                           ? Qt::PartiallyChecked
                                                           : Qt::Unchecked);
    }
    m_draw.endLine({0, area.top(), m_geometry.indicatorWidth(), area.height()}, themeColor(Tone::Line));
    m_draw.bottomLine(area, themeColor(Tone::Border));
}

void GridPainter::paintTitle(const TitleCell& title, bool hovered)
{
    const QRect rect = m_geometry.titleRect(title);
    const QRect shown = rect & m_geometry.paneOf(title.column, rect);
    if (shown.isEmpty())
        return;
    m_draw.clipTo(shown);
    const GridColumn& column = *m_geometry.columnSlots()[title.column].column;
    // Selection comes before hover, so a selected title does not change its ground under the
    // pointer.
    if (title.isLeaf && m_grid.selection().containsColumn(&column))
        m_draw.fill(rect, themeColor(Tone::Selection));
    else if (title.isLeaf && hovered)
        m_draw.fill(rect, mixColors(themeColor(Tone::Header), themeColor(Tone::Text), 0.05));
    const QColor line = mixColors(themeColor(Tone::Line), themeColor(Tone::Border), 0.4);
    m_draw.endLine(rect, line);
    m_draw.bottomLine(rect, line);

    CellPainter::Text text{title.text, m_font, textColor({}), Qt::AlignHCenter, true};
    if (!title.isLeaf) {
        // A band stays captioned while it scrolls partly out of sight; where the part in sight cannot hold its
        // caption in whole lines, one line ends in an ellipsis rather than show broken pieces of words.
        const QRect room = shown - kSides;
        const QRect needed = QFontMetrics(m_font).boundingRect(room, Qt::TextWordWrap, title.text);
        // Word wrap does not break inside a word, so one long word can make the needed width
        // exceed the room even when the height fits. Both have to fit before the caption may wrap.
        text.wrap = needed.height() <= room.height() && needed.width() <= room.width();
        return m_draw.text(room, text);
    }

    // The marks are drawn first because they settle how much room the caption has left. They also
    // show on titles that have an icon or vertical text, which do not use that room.
    const QRect room = paintTitleMarks(column, rect, hovered);
    if (!column.spec().titleIcon.isNull())
        return m_draw.icon(rect, column.spec().titleIcon);
    if (column.spec().verticalTitle)
        return m_draw.verticalText(rect.adjusted(0, kGap, 0, -kPadding), text);
    // Only the horizontal part of the column's alignment is taken over.
    text.alignment = column.titleAlignment() & Qt::AlignHorizontal_Mask;
    const QRect needed = QFontMetrics(m_font).boundingRect(room, Qt::TextWordWrap, title.text);
    text.wrap = needed.height() <= room.height() && needed.width() <= room.width();
    m_draw.text(room, text);
}

/// Returns the room that is left for the text.
QRect GridPainter::paintTitleMarks(const GridColumn& column, const QRect& rect, bool hovered)
{
    QRect room = rect - kSides;
    const bool filtered = !column.spec().filter.isEmpty();
    // Without a filter row, the button is the sign that a column is filtered, so it then shows
    // without the pointer and at any width. Otherwise it appears only under the pointer, in a
    // sortable column wide enough for it.
    if ((filtered && !m_options.filterRow) || (hovered && m_options.sortable && rect.width() > 3 * kButton)) {
        const QRect button = GridGeometry::endButton(rect);
        if (hovered && m_highlights.hover.part == GridHit::Part::Button)
            m_draw.roundedFill(button, themeColor(Tone::Selection));
        m_draw.icon(button, icon("filter", filtered ? Tone::Accent : Tone::Muted));
        room.setRight(button.left());
    }
    if (column.spec().sortRank == 0)
        return room;

    // A key the user cannot see gives the shown ones no numbers: they are numbered among themselves.
    GridColumns::List keys = m_model.columns().sortKeys();
    std::erase_if(keys, [](const GridColumn* key) { return !key->isVisible(); });
    const Qt::ArrowType direction = column.spec().sortOrder == Qt::AscendingOrder ? Qt::UpArrow : Qt::DownArrow;
    // The triangle takes 9 pixels; the number beside it, needed only when several keys are shown,
    // brings the mark to 17.
    const int width = keys.size() > 1 ? 17 : 9;
    // Only the part of the title after the last bar is measured, as that is the leaf's own
    // caption. With 100 pixels of room and two keys, a caption of 80 keeps the mark beside it
    // (97), while one of 85 (102) sends the mark to the top edge.
    const bool beside = column.spec().titleIcon.isNull() &&
                        QFontMetrics(m_font).horizontalAdvance(column.title().section(u'|', -1)) + width < room.width();
    // A title that fills its cell keeps its room; the mark then sits on its top edge, with its number beside it.
    const QRect mark = beside ? QRect(room.right() - width + 3, rect.top(), 9, rect.height())
                              : QRect(rect.center().x() - (keys.size() > 1 ? 8 : 4), rect.top() + 1, 9, 6);
    m_draw.triangle(mark, direction, themeColor(Tone::Accent));
    if (keys.size() > 1) {
        // Ranks count from 1 among the visible keys: if the first of three is hidden, the second
        // shows 1 and the third 2.
        const auto rank = std::ranges::find(keys, &column) - keys.begin() + 1;
        m_draw.text(beside ? mark.translated(10, 0) : QRect(mark.right() + 2, rect.top(), 10, 8),
                    {QString::number(rank), CellStyle{.sizeDelta = beside ? -2 : -3}.applyTo(m_font),
                     themeColor(Tone::Accent), Qt::AlignLeft});
    }
    return beside ? room.adjusted(0, 0, -width, 0) : room;
}

void GridPainter::paintFilterRow()
{
    const QRect area = m_geometry.filterArea();
    const bool filtered = m_model.columns().hasFilters();
    m_draw.clipTo(area);
    m_draw.fill(area, filtered ? themeColor(Tone::Info) : themeColor(Tone::Surface));
    const QRect indicator(0, area.top(), m_geometry.indicatorWidth(), area.height());
    m_draw.fill(indicator, themeColor(Tone::Header));
    m_draw.endLine(indicator, themeColor(Tone::Line));
    // This cell is what hitTest reports as the filter row's button without a column; its icon
    // changes to the clearing one as soon as any column has a filter.
    m_draw.icon(indicator.adjusted(0, 0, -1, 0), filtered ? icon("filter-clear") : icon("filter", Tone::Muted));

    forEachColumn(area, area, [&](int column, const QRect& rect) {
        const GridHit& hover = m_highlights.hover;
        const bool hovered = hover.area == GridHit::Area::Filter && hover.column == column;
        const QRect button = GridGeometry::endButton(rect);
        const QString& expression = m_geometry.columnSlots()[column].column->spec().filter;
        // The text ends where the button begins, so a long expression does not run under the
        // chevron.
        m_draw.text(rect.adjusted(kPadding, 0, -kButton, 0), {expression, m_font, textColor({})});
        if (hovered && hover.part == GridHit::Part::Button)
            m_draw.roundedFill(button, themeColor(Tone::Hover));
        m_draw.chevron(button, Qt::DownArrow, themeColor(hovered ? Tone::Text : Tone::Border));
        m_draw.endLine(rect, themeColor(Tone::Line));
    });
    m_draw.bottomLine(area, themeColor(Tone::Border));
}

void GridPainter::paintFooter()
{
    const QRect area = m_geometry.footerArea();
    // footerRect is asked for column 0 below, so there must be at least one slot.
    if (area.isEmpty() || m_geometry.columnSlots().empty())
        return;
    m_draw.clipTo(area);
    m_draw.fill(area, themeColor(Tone::Header));
    for (int footerRow = 0; footerRow < m_model.columns().footerRows(); ++footerRow) {
        forEachColumn(m_geometry.footerRect(footerRow, 0), area, [&](int index, const QRect& rect) {
            const GridColumn& column = *m_geometry.columnSlots()[index].column;
            // While a notice covers the rows, the totals are left out as well, and the footer
            // keeps only its ground and lines.
            if (m_highlights.notice.isEmpty())
                paintTotal(m_model.footer(column, footerRow), column, rect);
            m_draw.endLine(rect, themeColor(Tone::Line));
            // Shrinks the rectangle to its top pixel row, so the line parts this footer row from
            // the one above: a height of 20 changes by 1 - 20 and becomes 1.
            if (footerRow > 0)
                m_draw.bottomLine(rect.adjusted(0, 0, 0, 1 - rect.height()), themeColor(Tone::Line));
        });
    }
    // Drawn last, since a total with its own background would otherwise cover the border.
    m_draw.fill({area.topLeft(), QSize(area.width(), 1)}, themeColor(Tone::Border));
}

void GridPainter::paintTotal(const GridTotalCell& total, const GridColumn& column, const QRect& rect)
{
    if (total.style.background.isValid())
        m_draw.fill(rect, themedBackground(total.style.background));
    CellPainter::Text text{total.text, total.style.applyTo(m_font), textColor(total.style),
                           total.style.alignment.value_or(column.alignment())};
    // A total is wider than the amounts above it: better plain and whole than bold and cut, and in a narrow column
    // smaller than cut, down to three quarters of the size.
    const auto fits = [&](const QFont& font, const QRect& room) {
        return QFontMetrics(font).horizontalAdvance(total.text) <= room.width();
    };
    QRect room = rect - kSides;
    if (!fits(text.font, room)) {
        text.font = m_font;
        room = rect.adjusted(2, 0, -2, 0);
        const qreal size = m_font.pointSizeF();
        // Plain type at full size is tried first, then half a point less each time. From 9 points
        // it goes down to 7, as 6.5 is under the limit of 6.75, and text that is still too wide is
        // drawn at 7. A font set in pixels has a point size of -1 and is not shrunk.
        for (qreal smaller = size - 0.5; size > 0 && smaller >= size * 0.75 && !fits(text.font, room); smaller -= 0.5)
            text.font.setPointSizeF(smaller);
    }
    m_draw.text(room, text);
}

void GridPainter::paintPaneEdges()
{
    // With nothing to scroll there are no separate panes to set apart.
    if (m_geometry.maximumScrollX() == 0)
        return;
    const auto edgeAt = [this](int x) { m_draw.fill({x, 0, 1, m_viewport.height()}, themeColor(Tone::Border)); };
    // The left edge is drawn only where fixed columns stand between the indicator and the
    // scrolling pane.
    if (m_geometry.scrollLeft() > m_geometry.indicatorWidth())
        edgeAt(m_geometry.scrollLeft() - 1);
    if (m_geometry.scrollRight() < m_viewport.width())
        edgeAt(m_geometry.scrollRight() - 1);
}

QColor GridPainter::textColor(const CellStyle& style) const
{
    // Grey wins over a style's own colour, so a disabled grid looks disabled throughout.
    if (style.greyed || !m_viewport.isEnabled())
        return themeColor(Tone::Muted);
    // Only pure red becomes the theme's negative tone; other colours are adapted by
    // themedForeground.
    if (style.color == Qt::red)
        return themeColor(Tone::Negative);
    return style.color.isValid() ? themedForeground(style.color) : themeColor(Tone::Text);
}

} // namespace quenley
