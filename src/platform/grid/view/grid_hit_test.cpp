// The part of GridGeometry that tells what is under a point.

#include "platform/grid/view/grid_geometry.h"

namespace quenley {

using Area = GridHit::Area;
using Part = GridHit::Part;

namespace {

// Answers what lies under a point by walking the same slots, lines and part rectangles that
// painting uses, so a click lands on what is drawn. hitTest tries the areas from titles to footer
// and hands titles and body to their own methods. Wherever zones overlap, the narrow one is tested
// first: column and row edges before the cells they border, and a cell's expander before its check
// box and button. The result carries -1 for a column that was not found.
constexpr int kEdgeReach = 4;
constexpr int kRowEdgeReach = 3; ///< less than a column's: the rest of the indicator still picks the record
constexpr QMargins kSlack(3, 4, 3, 4);

} // namespace

int GridGeometry::columnAt(int x) const
{
    const auto found = std::ranges::find_if(m_slots, [x](const Slot& slot) {
        // The range is half open and cut to the slot's clip, so neighbours never share a pixel. A
        // slot at 100, 50 wide, with clipLeft 120 answers for 120 to 149 only.
        return x >= std::max(slot.x, slot.clipLeft) && x < std::min(slot.x + slot.width, slot.clipRight);
    });
    return found == m_slots.end() ? -1 : static_cast<int>(found - m_slots.begin());
}

int GridGeometry::columnNear(int x) const
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With an indicator of 20 and columnsEnd() also 20, both bounds are 20.
    return columnAt(std::clamp(x, m_indicatorWidth, std::max(m_indicatorWidth, columnsEnd() - 1)));
}

int GridGeometry::rowNear(int y) const
{
    // Takes the first line whose end, open panel included, lies below y, which relies on the lines
    // running from top to bottom. A y above them all gives the first row and one below them all
    // the last.
    const auto found =
        std::ranges::find_if(m_lines, [y](const Line& line) { return y < line.y + line.height + line.detail; });
    return m_lines.empty() ? -1 : found == m_lines.end() ? m_lines.back().row : found->row;
}

GridHit GridGeometry::hitTest(QPoint point) const
{
    const int column = columnAt(point.x());
    if (titleArea().contains(point))
        return hitTitle(point);
    if (bodyArea().contains(point))
        return hitBody(point);
    if (column >= 0 && filterArea().contains(point))
        return {Area::Filter, endButton(filterRect(column)).contains(point) ? Part::Button : Part::Body, -1, column};
    if (filterArea().contains(point) && point.x() < m_indicatorWidth)
        return {Area::Filter, Part::Button};
    if (column >= 0 && footerArea().contains(point))
        return {Area::Footer, Part::Body, (point.y() - footerArea().top()) / (m_plainRowHeight + 1), column};
    return {};
}

GridHit GridGeometry::hitTitle(QPoint point) const
{
    if (point.x() < m_indicatorWidth)
        return {Area::Corner, (selectionBox(titleArea()) + kSlack).contains(point) ? Part::CheckBox : Part::Body};

    for (int index = 0; index < std::ssize(m_slots); ++index) {
        const int edge = m_slots[index].x + m_slots[index].width;
        // An edge at 180 is caught from 176 to 184. It must also lie within the slot's clip, so
        // that an edge scrolled out of its pane cannot be grabbed through another column.
        if (std::abs(point.x() - edge) <= kEdgeReach && edge > m_slots[index].clipLeft &&
            edge <= m_slots[index].clipRight)
            return {Area::TitleEdge, Part::Body, -1, index};
    }
    for (int index = 0; index < std::ssize(m_titles.cells); ++index) {
        const TitleCell& title = m_titles.cells[index];
        const QRect rect = titleRect(title);
        if (!(rect & paneOf(title.column, rect)).contains(point))
            continue;
        // A leaf title no wider than three buttons answers as Body over its whole width, so that
        // sorting and dragging keep some room.
        const bool onButton =
            title.isLeaf && rect.width() > 3 * grid_metrics::kButton && endButton(rect).contains(point);
        return {Area::Title, onButton ? Part::Button : Part::Body, -1, title.column, index};
    }
    return {Area::Title};
}

std::optional<int> GridGeometry::rowEdgeAt(QPoint point) const
{
    if (!m_model.options().rowSizing || point.x() >= m_indicatorWidth)
        return {};
    for (const Line& line : m_lines) {
        if (std::abs(point.y() - (line.y + line.height)) <= kRowEdgeReach && m_model.rows()[line.row].isRecord())
            return line.row;
    }
    return {};
}

GridHit GridGeometry::hitBody(QPoint point) const
{
    if (const std::optional<int> edge = rowEdgeAt(point))
        return {Area::RowEdge, Part::Body, *edge};
    const int row = rowNear(point.y());
    // rowNear also gives a row for points beyond the last one, so only the row's own rectangle
    // tells a hit from empty space.
    const QRect band = rowRect(row);
    if (!band.contains(point))
        return {Area::Empty};
    const GridRow entry = m_model.rows()[row];
    if (point.x() < m_indicatorWidth)
        return {Area::Indicator, (selectionBox(band) + kSlack).contains(point) ? Part::CheckBox : Part::Body, row};

    GridHit hit{Area::Cell, Part::Body, row, columnAt(point.x())};
    CellParts cell;
    if (entry.kind == GridRow::Kind::Group) {
        cell = groupParts(entry, band);
    } else if (entry.isRecord() && hit.column >= 0) {
        const CellStyle style = m_model.style(entry, *m_slots[hit.column].column);
        cell = parts(entry, hit.column, style, across(hit.column, band));
        if (style.blank)
            cell.checkBox = {};
    }
    // The test for an empty part must come first: with the slack added, even an absent part would
    // cover a few pixels.
    const auto isOn = [&](const QRect& part) { return !part.isEmpty() && (part + kSlack).contains(point); };
    const bool folds = entry.expandable && (!entry.isRecord() || m_model.options().collapsible);
    if (folds && isOn(cell.expander))
        hit.part = Part::Expander;
    else if (isOn(cell.checkBox))
        hit.part = Part::CheckBox;
    else if (cell.button.contains(point))
        hit.part = Part::Button;
    return hit;
}

} // namespace quenley
