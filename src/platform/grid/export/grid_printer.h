#pragma once

#include "platform/grid/export/grid_table.h"

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace quenley {

/// A picture printed after the grid on a page of its own, under its title, such as the chart of a pivot. It paints
/// itself into the area given, in the painter's units.
struct PrintPicture
{
    QString title;
    std::function<void(QPainter&, const QRectF&)> paint;
};

/// Lines of text before and after the printed grid, and what follows it.
struct PrintTexts
{
    QStringList heading = {};
    QStringList footer = {};
    std::vector<PrintPicture> pictures = {};
    /// On a page laid sideways whatever the grid's width.
    bool landscape = false;
};

/// Prints on white, scaled down to the width of the page as far as it stays legible and in bands of columns beyond,
/// with the titles and a number on every page.
void printGrid(const GridTable& table, QPagedPaintDevice& device, const PrintTexts& texts = {});

/// Shows the pages in a modal window, from which the user can print them.
void previewGrid(const GridTable& table, const PrintTexts& texts = {});

} // namespace quenley
