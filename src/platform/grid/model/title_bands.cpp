/*
 * Goes through the titles from left to right, widening the bands a title shares with the previous
 * column and adding boxes for the rest.
 */
#include "platform/grid/model/title_bands.h"

namespace quenley {

TitleBands titleBands(const QStringList& titles, const QList<int>& breaks)
{
    TitleBands bands;
    std::vector<size_t> open; // the bands above the previous column, from the top
    for (int column = 0; column < titles.size(); ++column) {
        const QStringList texts = titles[column].split(u'|');
        const size_t leafLevel = texts.size() - 1;

        size_t shared = 0;
        // The last text never joins a band. "A|B", "A|C" and "D" give A two columns, while B and C
        // stay separate.
        while (!breaks.contains(column) && shared < std::min(open.size(), leafLevel) &&
               bands.cells[open[shared]].text == texts[shared])
            ++bands.cells[open[shared++]].columnSpan;
        open.resize(shared);

        for (size_t level = shared; level <= leafLevel; ++level) {
            const bool isLeaf = level == leafLevel;
            if (!isLeaf)
                open.push_back(bands.cells.size());
            bands.cells.push_back({.text = texts[level], .column = column, .level = int(level), .isLeaf = isLeaf});
        }
        bands.levels = std::max(bands.levels, int(texts.size()));
    }
    // Done last because the number of levels is known only now; D above then spans two.
    for (TitleCell& cell : bands.cells) {
        if (cell.isLeaf)
            cell.levelSpan = bands.levels - cell.level;
    }
    return bands;
}

} // namespace quenley
