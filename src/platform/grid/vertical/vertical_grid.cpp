/*
 * Shows a nested list of lines as a two-column tree grid. m_lines owns the lines and m_tree holds
 * pointers into them, so both change together, through setLines. The text, style and input of a
 * line are functions, called when the grid asks for a cell.
 */
#include "platform/grid/vertical/vertical_grid.h"

namespace quenley {
namespace {

// A template, because a free function cannot name the protected type Line.
template <typename Line>
std::vector<const Line*> addresses(const std::vector<Line>& lines)
{
    std::vector<const Line*> result;
    for (const Line& line : lines)
        result.push_back(&line);
    return result;
}

} // namespace

VerticalGrid::VerticalGrid(const QString& name, QWidget* parent)
    : DataGrid(name, parent),
      m_tree({.roots = [this] { return addresses(m_lines); },
              .children = [](const Line* line) { return addresses(line->lines); }})
{
    m_tree.field(Field{"Caption"}, [](const Line* line) { return line->caption; });
    m_tree.field(Field{"Value"}, [](const Line* line) { return line->text ? line->text() : QString(); });
    const auto inputOf = [this](const Row& row) {
        const Line* line = m_tree.node(row);
        return line && line->input ? line->input() : std::nullopt;
    };
    setOptions({.titles = false,
                .indicator = false,
                .searchPanel = SearchPanel::Never,
                .autoWidth = true,
                .sortable = false,
                .expandNodes = true,
                .storeLayout = false});
    setColumns({"Caption", GridColumn{"Value"}.input(inputOf)});
    setSource(&m_tree);
    setCurrentColumn(&column("Value"));
    handlers().style = std::bind_front(&VerticalGrid::styleCell, this);
}

VerticalGrid::~VerticalGrid()
{
    // The members die before the base class does, so the grid must let go of m_tree first.
    setSource(nullptr);
}

void VerticalGrid::setLines(std::vector<Line> lines)
{
    // The tree's nodes point into the old lines and must go before these are replaced.
    m_tree.clear();
    m_lines = std::move(lines);
    m_tree.reload();
}

void VerticalGrid::styleCell(const GridCell& cell, CellStyle& style) const
{
    const Line& line = *m_tree.node(cell.row);
    const CellStyle own = line.style ? line.style() : CellStyle();
    if (!line.text) {
        style.bold = style.spanRow = true;
        style.background = QColor(0xf3, 0xf4, 0xf6);
    } else if (cell.is("Value")) {
        style = own;
    } else {
        // A caption takes only the boldness of its line; icon, check mark and colours belong to
        // the value.
        style.bold = own.bold;
    }
}

} // namespace quenley
