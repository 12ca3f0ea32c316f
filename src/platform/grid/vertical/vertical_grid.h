#pragma once

#include "platform/grid/data_grid.h"
#include "platform/grid/object_tree.h"

namespace quenley {

/// A grid of captions and values, one to a row, under headings that fold.
class VerticalGrid : public DataGrid
{
public:
    ~VerticalGrid() override;

protected:
    struct Line
    {
        QString caption;
        std::function<QString()> text = {}; ///< none makes it a heading
        std::function<CellStyle()> style = {};
        std::function<std::optional<CellInput>()> input = {};
        std::vector<Line> lines = {};
    };

    explicit VerticalGrid(const QString& name, QWidget* parent);

    void setLines(std::vector<Line> lines);

private:
    void styleCell(const GridCell& cell, CellStyle& style) const;

    std::vector<Line> m_lines;
    ObjectTree<const Line*> m_tree;
};

} // namespace quenley
