#pragma once

#include "platform/grid/export/grid_table.h"

class QPagedPaintDevice;

namespace quenley {

/// Lines of text before and after the printed grid.
struct PrintTexts
{
    QStringList heading = {};
    QStringList footer = {};
};

/// Prints on white, scaled down to the width of the page as far as it stays legible and in bands of columns beyond,
/// with the titles and a number on every page.
void printGrid(const GridTable& table, QPagedPaintDevice& device, const PrintTexts& texts = {});

/// Shows the pages in a modal window, from which the user can print them.
void previewGrid(const GridTable& table, const PrintTexts& texts = {});

} // namespace quenley
