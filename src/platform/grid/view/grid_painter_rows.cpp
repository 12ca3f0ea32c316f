// The part of GridPainter that paints the rows.

#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/view/grid_painter.h"
#include "platform/widgets/editors/color_editor.h"
#include "platform/widgets/empty_text.h"
#include "platform/widgets/theme/contrast.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QPainter>

#include <algorithm>

namespace quenley {

using namespace grid_metrics;
using Display = GridColumn::Display;

// Paints the rows from top to bottom, or only the notice when there is one. Each line gets its
// band (record, new row or group), then the indicator over the band's left end, then its open
// panel; the backdrop fills what is left. A record passes from paintRecord, which settles the
// row's ground and spans, through paintCell, which adds the cell's ground, buttons and marks, to
// paintContent, which draws the value. The shades of selection, current row and pointer all come
// from marked(). Bands rely on the clip being the body, so whatever narrows it for a column must
// set it back.
void GridPainter::paintBody()
{
    const QRect body = m_geometry.bodyArea();
    m_draw.clipTo(body);
    if (!m_highlights.notice.isEmpty())
        return m_draw.text(body, {m_highlights.notice, m_font, themeColor(Tone::Muted), Qt::AlignHCenter});

    for (const GridGeometry::Line& line : m_geometry.lines()) {
        const GridRow entry = m_model.rows()[line.row];
        const QRect band = m_geometry.rowRect(line.row);
        if (entry.isRecord())
            paintRecord(line.row, entry, band);
        else if (entry.kind == GridRow::Kind::NewItem)
            paintNewItemRow(line.row, band);
        else
            paintGroup(line.row, entry, band);
        paintIndicator(line.row, entry, band);
        if (line.detail > 0)
            paintDetail(line.row);
    }
    paintBackdrop();
}

void GridPainter::paintBackdrop()
{
    const QRect body = m_geometry.bodyArea();
    // The text stands in the room that the rows leave, the line for a new row and any groups, never over them.
    QRect free = body;
    // Each line pushes the top down past its own end and its panel. If the rows reach beyond the
    // body, the height drops to zero or less and the test below leaves the text out.
    for (const GridGeometry::Line& line : m_geometry.lines())
        free.setTop(std::max(free.top(), line.y + line.height + line.detail));
    // The test is for records, not rows, because the line for a new row can stand there while the
    // grid has no data.
    if (m_model.records().empty() && free.height() > 2 * m_geometry.plainRowHeight()) {
        // An active filter is named before the grid's own text, since the data may well hold
        // records that the filter hides.
        const QString text = m_model.isFiltered()            ? tr("No records match the filter")
                             : m_options.emptyText.isEmpty() ? noDataText()
                                                             : m_options.emptyText;
        m_draw.text(free, {text, m_font, themeColor(Tone::Muted), Qt::AlignHCenter, true});
    }
    if (m_model.isFiltered()) {
        constexpr int kSize = 56;
        // The painter is shared by all that follows, so the opacity has to go back to 1 once the
        // icon is drawn.
        m_draw.painter().setOpacity(0.14);
        const QRect corner(body.right() - kSize - kPadding, body.bottom() - kSize - kPadding, kSize, kSize);
        // The icon goes straight to the painter and not through m_draw, so its rectangle has to
        // pass through visual() first, as paintCell does for the paint handler.
        icon("filter", Tone::Accent).paint(&m_draw.painter(), m_draw.visual(corner));
        m_draw.painter().setOpacity(1);
    }
}

void GridPainter::paintIndicator(int row, const GridRow& entry, const QRect& band)
{
    // The band starts at the left border and its fill runs under the indicator, which is why the
    // indicator must be painted after the row.
    const QRect cell(0, band.top(), m_geometry.indicatorWidth(), band.height());
    const bool selected = entry.isRecord() && m_grid.selection().containsRecord(entry.id);
    if (m_options.indicator) {
        m_draw.fill(cell, themeColor(selected ? Tone::Selection : Tone::Header));
        m_draw.endLine(cell, themeColor(Tone::Line));
        m_draw.bottomLine(cell, themeColor(Tone::Line));

        const QRect marker(0, band.top(), kMarker - 1, band.height() - 1);
        const DataSet::State state = m_model.dataSet()->state();
        // The order settles which marker wins: a row being inserted shows the plus, one being
        // edited the pencil, and any other current row the arrow. The new row's line has a muted
        // plus, to set it apart from a record that is already being inserted.
        if (entry.kind == GridRow::Kind::NewItem || (row == m_currentRow && state == DataSet::State::Insert))
            m_draw.icon(marker, icon("add", entry.isRecord() ? Tone::Accent : Tone::Muted));
        else if (row == m_currentRow && state == DataSet::State::Edit)
            m_draw.icon(marker, icon("edit", Tone::Accent));
        else if (row == m_currentRow)
            m_draw.triangle(marker, Qt::RightArrow, themeColor(Tone::Accent));
    }
    // The check box does not depend on the indicator option, and group lines and the new row have
    // none.
    if (m_options.selectionCheckBoxes && entry.isRecord())
        m_draw.checkBox(m_geometry.selectionBox(band), selected ? Qt::Checked : Qt::Unchecked);
}

/// The band of a record's open panel: a shade under the record, set in from the indicator, which the panel's widget
/// covers but for its margins.
void GridPainter::paintDetail(int row)
{
    const QRect band = m_geometry.detailRect(row);
    m_draw.fill(band, mixColors(themeColor(Tone::Surface), themeColor(Tone::Header), 0.6));
    if (m_options.indicator) {
        const QRect cell(0, band.top(), m_geometry.indicatorWidth(), band.height());
        m_draw.fill(cell, themeColor(Tone::Header));
        m_draw.endLine(cell, themeColor(Tone::Line));
    }
    const QRect content = m_geometry.detailContent(row);
    // A two-pixel rule down the middle of the indent: with an indent of 16 it would cover the
    // ninth and eighth pixels left of the content. It ends a margin above the bottom of the band.
    m_draw.fill({content.left() - kIndent / 2 - 1, band.top(), 2, band.height() - kDetailMargin},
                themeColor(Tone::Line));
    m_draw.bottomLine(band, themeColor(Tone::Line));
}

QColor GridPainter::rowColor(int row) const
{
    // Rows are indexed from 0 but named as if counted from 1, so index 0 takes the odd colour. The
    // index runs over all the model's rows, so group lines count in the alternation too.
    const QColor& chosen = row % 2 == 0 ? m_options.oddRowColor : m_options.evenRowColor;
    // No colour set gives an invalid one, which marked() takes to mean the plain surface.
    return chosen.isValid() ? themedBackground(chosen) : QColor();
}

/// A cell's background with the marks of selection, focus and pointer; invalid when it has none of them.
QColor GridPainter::marked(const QColor& background, int row, bool selected) const
{
    const QColor selection = themeColor(Tone::Selection);
    const bool current = row == m_currentRow;
    // With row selection, the current row stands in for a selection only while nothing is
    // selected; after that it falls back to the weaker shade of a current row.
    const bool wholeRow = m_options.rowSelect && current && m_grid.selection().isEmpty();
    // The marks do not add up: selection comes before the current row, and that before the
    // pointer. A row with its own colour is tinted rather than replaced, so the colour can still
    // be told.
    if (selected || wholeRow)
        return background.isValid() ? mixColors(background, themeColor(Tone::Accent), 0.2) : selection;
    const QColor plain = background.isValid() ? background : themeColor(Tone::Surface);
    if (current) {
        // A row of its own colour, such as a sample's chosen rows, takes the step a plain row takes to the current
        // row's shade, so that the current row shows on it as well; a part of that step all but vanished on a light
        // palette's pale colours.
        const QColor surface = themeColor(Tone::Surface);
        const QColor step = mixColors(surface, selection, 0.5);
        // Moves a channel by the distance between the two shades: from 255 to 235 is -20, so 250
        // becomes 230. The clamp is needed because a colour near black or white could leave the
        // range of 0 to 255.
        const auto shifted = [](int channel, int from, int to) { return std::clamp(channel + to - from, 0, 255); };
        return {shifted(plain.red(), surface.red(), step.red()), shifted(plain.green(), surface.green(), step.green()),
                shifted(plain.blue(), surface.blue(), step.blue())};
    }
    const GridHit& hover = m_highlights.hover;
    if (hover.row == row && hover.area != GridHit::Area::Footer)
        return mixColors(plain, themeColor(Tone::Text), 0.035);
    // May be invalid when the row has no colour of its own, so a caller that needs a real colour
    // has to supply the surface, as paintCell does for the corner mark.
    return background;
}

void GridPainter::paintRecord(int row, const GridRow& entry, const QRect& band)
{
    const QRect body = m_geometry.bodyArea();
    const auto& columns = m_geometry.columnSlots();
    // Fills the whole band, so that the space right of the last column shows the row's colour and
    // marks as well.
    m_draw.fill(band, marked(rowColor(row), row, m_grid.selection().containsRecord(entry.id)));
    for (int column = 0; column < std::ssize(columns); ++column) {
        QRect rect = m_geometry.across(column, band);
        QRect shown = rect & m_geometry.paneOf(column, body);
        // Column 0 is looked at even when it is scrolled out of sight, because its style may span
        // the row and still reach into view.
        if (shown.isEmpty() && column > 0)
            continue;
        const CellStyle style = m_model.style(entry, *columns[column].column);
        // A spanning cell runs from its own column to the end of the last one. Its clip is the
        // body from that column's clipLeft on, not its pane, and the columns after it are not
        // painted.
        if (style.spanRow) {
            rect.setRight(m_geometry.columnsEnd() - 1);
            shown = rect & body.adjusted(columns[column].clipLeft, 0, 0, 0);
        }
        m_draw.clipTo(shown);
        paintCell(row, entry, column, style, rect);
        if (style.spanRow)
            break;
    }
    // Back from the last cell's clip to the body; the line and the focus bar run across the panes.
    m_draw.clipTo(body);
    if (m_options.lines)
        m_draw.bottomLine(band, themeColor(Tone::Line));
    if (m_options.rowSelect && row == m_currentRow && m_highlights.focused)
        m_draw.fill({m_geometry.indicatorWidth(), band.top(), 2, band.height()}, themeColor(Tone::Accent));
}

bool GridPainter::isDuplicate(int row, const GridColumn& column) const
{
    // The top row and the current row show their value even when it repeats, so that it can be
    // read without scrolling up or leaving the row. Reading the row above needs an index of at
    // least 1.
    if (!column.spec().hideDuplicates || row == m_geometry.topRow() || row == m_currentRow)
        return false;
    const GridRow& above = m_model.rows()[row - 1];
    // The shown texts are compared, not the values, and only with the line directly above. The
    // first record under a group line therefore shows its value again.
    return above.isRecord() && column.text(above.id) == column.text(m_model.rows()[row].id);
}

void GridPainter::paintCell(int row, const GridRow& entry, int index, const CellStyle& style, const QRect& rect)
{
    const GridColumn& column = *m_geometry.columnSlots()[index].column;
    // A cell's own background replaces the row's colour; marked() then lays its shades over
    // whichever applies.
    const QColor background = style.background.isValid() ? themedBackground(style.background) : rowColor(row);
    const QColor ground = marked(background, row, m_grid.selection().contains(entry.id, &column));
    m_draw.fill(rect, ground);
    if (m_options.lines)
        m_draw.endLine(rect, themeColor(Tone::Line));

    // A copy that may change: the button or arrow below takes its room from the text before the
    // content is drawn.
    CellParts parts = m_geometry.parts(entry, index, style, rect);
    const bool isCurrent = row == m_currentRow && &column == m_grid.currentColumn();
    // Only the first slot carries the expander, whichever column stands there.
    if (entry.expandable && index == 0 && m_options.collapsible)
        m_draw.chevron(parts.expander, entry.expanded ? Qt::DownArrow : Qt::RightArrow, themeColor(Tone::Muted));
    if (row == m_currentRow && entry.isRecord() && m_grid.offersButton(entry.id, column)) {
        m_draw.roundedFill(parts.button, mixColors(themeColor(Tone::Surface), themeColor(Tone::Text), 0.07));
        m_draw.icon(parts.button, icon(column.spec().buttonIcon.isEmpty() ? "ellipsis" : column.spec().buttonIcon));
        // Text ends two pixels before the button, so a long value is cut there and does not run
        // beneath it.
        parts.text.setRight(parts.button.left() - 2);
    } else if (row == m_currentRow && entry.isRecord() && m_grid.dropsDown(column)) {
        // Where its editor opens, a list's arrow stands: the cell says it is chosen from one before it is entered.
        const QRect arrow = GridGeometry::endButton(rect);
        m_draw.chevron(arrow, Qt::DownArrow, themeColor(Tone::Muted));
        // The smaller of the two ends is kept, so the arrow can shorten the text's room but not
        // widen it.
        parts.text.setRight(std::min(parts.text.right(), arrow.left() - 2));
    }
    // A blank or repeated cell loses only its content; its ground, buttons, corner mark and focus
    // frame are still drawn.
    if (!style.blank && !isDuplicate(row, column)) {
        // With row selection there is no single current cell to see, so the typed text is marked
        // in all cells of the current row. Elsewhere the search words are marked instead.
        const bool typedHere =
            row == m_currentRow && !m_highlights.typed.isEmpty() && (isCurrent || m_options.rowSelect);
        paintContent(entry, column, style, parts,
                     {.font = style.applyTo(m_font),
                      .color = textColor(style),
                      .alignment = style.alignment.value_or(column.alignment()),
                      .elide = column.spec().elide || isNumeric(column.type()),
                      .highlights = typedHere ? QStringList{m_highlights.typed} : m_searchWords});
    }
    // A mark's colour is chosen for a light list, a dark green or a red: on the current row of a dark palette it
    // would all but vanish, so it takes the shade of its hue that stands out from the ground it is drawn on.
    if (style.cornerMark.isValid())
        m_draw.cornerMark(
            rect,
            readableShade(style.cornerMark, ground.isValid() ? ground : themeColor(Tone::Surface), kVisibleContrast),
            style.cornerMarkAt);
    // The handler draws over the finished content but under the focus frame. Saving and restoring
    // the painter keeps its pens, clips and transforms out of the next cells, and the guard
    // restores on each way out of the block.
    if (const auto& paint = m_model.handlers().paint) {
        m_draw.painter().save();
        const auto restore = qScopeGuard([this] { m_draw.painter().restore(); });
        paint(m_model.cell(entry, column), m_draw.painter(), m_draw.visual(rect));
    }
    if (isCurrent && !m_options.rowSelect && m_highlights.focused)
        m_draw.outline(rect.adjusted(0, 0, -1, -1), themeColor(Tone::Accent));
}

void GridPainter::paintContent(const GridRow& entry, const GridColumn& column, const CellStyle& style,
                               const CellParts& parts, CellPainter::Text text)
{
    const Display display = column.display();
    if (!parts.checkBox.isEmpty()) {
        const QString& checkField = column.spec().checkField;
        // A state set by the style wins, then the column's own value; if the column names a check
        // field, that field is read instead of the value.
        const Value checked = style.checked          ? Value(*style.checked)
                              : checkField.isEmpty() ? column.value(entry.id)
                                                     : m_model.dataSet()->value(entry.id, checkField);
        // A tick that nothing lets the user change looks as locked as the boxes of a form that cannot be changed.
        m_draw.checkBox(parts.checkBox, checked.toBool() ? Qt::Checked : Qt::Unchecked, !style.greyed,
                        !m_grid.canToggle(entry.id, column));
    }
    m_draw.icon(parts.icon, style.icon, !style.greyed);

    QRect room = parts.text;
    // In a wrapping grid a row can be several lines tall, so the bar is centred on the first line,
    // level with the text. In a first line of 20 pixels, a bar 16 high would start 2 down.
    const int firstLine = m_options.wrapText ? m_geometry.plainRowHeight() : room.height();
    const QRect bar(room.left(), room.top() + (firstLine - kIcon) / 2, room.width(), kIcon);
    if (display == Display::Picture)
        m_draw.picture(room.adjusted(0, 2, 0, -2), column.value(entry.id).toBytes());
    // A null value draws no swatch, so that it is not taken for a real colour.
    if (display == Display::Color && !column.value(entry.id).isNull())
        m_draw.roundedFill(bar, colorFromValue(column.value(entry.id)));
    if (display == Display::Progress)
        m_draw.progress(bar, column.value(entry.id).toDouble());
    // Only these two displays go on to text; a progress bar has its text drawn over it. The others
    // are complete at this point.
    if (display != Display::Automatic && display != Display::Progress)
        return;

    text.text = column.text(entry.id);
    if (m_options.wrapText) {
        text.wrap = column.showsWords();
        // Every cell of a row that grows to its tallest reads from the top line, also one aligned to the middle.
        text.alignment = (text.alignment & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
        // Puts the first line where a single-line row would centre it: with a plain height of 20
        // and a font height of 14, the text starts 3 pixels down.
        room.adjust(0, (m_geometry.plainRowHeight() - QFontMetrics(m_font).height()) / 2, 0, 0);
    }
    m_draw.text(room, text);
}

void GridPainter::paintGroup(int row, const GridRow& entry, const QRect& band)
{
    const bool isFooter = entry.kind == GridRow::Kind::GroupFooter;
    const CellStyle& style = m_model.group(entry.group).column->spec().groupStyle;
    const QColor plain = mixColors(themeColor(Tone::Header), themeColor(Tone::Surface), isFooter ? 0.5 : 0);
    // A footer ignores the group's own background and keeps its paler shade, so that it is not
    // mistaken for the start of a group.
    const bool ownColor = style.background.isValid() && !isFooter;
    m_draw.fill(band, marked(ownColor ? themedBackground(style.background) : plain, row, false));
    m_draw.bottomLine(band, themeColor(Tone::Line));
    if (isFooter)
        return paintGroupTotals(entry, band, 0);

    CellParts parts = m_geometry.groupParts(entry, band);
    m_draw.chevron(parts.expander, entry.expanded ? Qt::DownArrow : Qt::RightArrow, themeColor(Tone::Text));
    QFont font = style.applyTo(m_font);
    // The caption is at least demi-bold; a heavier weight from the style is kept.
    font.setWeight(std::max(font.weight(), QFont::DemiBold));
    const QString caption = m_model.groupText(entry.group);
    const QString count = QString("(%L1)").arg(m_model.groupRecords(entry.group).size());
    const int captionWidth = QFontMetrics(font).horizontalAdvance(caption) + kPadding;

    // Totals share the caption's line only when no footer shows them: groups have none, or this
    // one is closed.
    if (!m_options.groupFooters || !entry.expanded) {
        // The caption gives way to the totals, but keeps enough to be read.
        const int least = parts.text.left() + std::min(captionWidth, 120);
        for (const GridGeometry::Slot& slot : m_geometry.columnSlots() | std::views::reverse) {
            if (!slot.column->groupTotal().isEmpty() && slot.x >= least)
                parts.text.setRight(std::min(parts.text.right(), slot.x));
        }
        paintGroupTotals(entry, band, least);
    }
    m_draw.text(parts.text, {.text = caption, .font = font, .color = textColor(style), .highlights = m_searchWords});
    // The count is dropped unless it fits whole after the caption, so a caption cut short by
    // totals stands without it.
    if (parts.text.width() > captionWidth + QFontMetrics(m_font).horizontalAdvance(count))
        m_draw.text(parts.text.adjusted(captionWidth, 0, 0, 0), {count, m_font, themeColor(Tone::Muted)});
}

void GridPainter::paintGroupTotals(const GridRow& entry, const QRect& band, int from)
{
    forEachColumn(band, m_geometry.bodyArea(), [&](int index, const QRect& rect) {
        const GridColumn& column = *m_geometry.columnSlots()[index].column;
        // Zero means no limit, which the comparison alone would not give: a column scrolled partly
        // out to the left has a negative left edge and would lose its total in a group footer.
        if (rect.left() >= from || from == 0)
            paintTotal(m_model.groupTotal(column, entry.group), column, rect);
    });
}

void GridPainter::paintNewItemRow(int row, const QRect& band)
{
    // There is no colour of its own to pass, so the line gets only the shades for the current row
    // and the pointer. It belongs to no record and is never passed as selected.
    m_draw.fill(band, marked({}, row, false));
    m_draw.text(
        band.adjusted(m_geometry.indicatorWidth() + kPadding, 0, 0, 0),
        {tr("Click here to add a new row"), CellStyle{.italic = true}.applyTo(m_font), themeColor(Tone::Muted)});
    m_draw.bottomLine(band, themeColor(Tone::Line));
}

} // namespace quenley
