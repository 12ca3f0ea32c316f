#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>

#include <optional>

namespace quenley {

/// How one cell differs from the plain look. The same style serves the screen, print and exports, but for one that
/// is only for the screen.
struct CellStyle
{
    QColor background; ///< text without a colour of its own is made legible on it
    QColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool greyed = false;  ///< looks disabled, and can still be focused
    int sizeDelta = 0;    ///< points added to the font size
    int indent = 0;       ///< pixels before the content
    bool spanRow = false; ///< the cell covers the columns after it, as a heading does
    bool blank = false;   ///< the cell shows nothing, not even its check box
    std::optional<Qt::Alignment> alignment;
    std::optional<bool> checked; ///< a check box before the text
    QIcon icon;
    QColor cornerMark;                            ///< a small right-angled triangle in a corner of the cell
    Qt::Corner cornerMarkAt = Qt::TopRightCorner; ///< on the left and right as the user reads, mirrored
    bool screenOnly = false; ///< marks where the user is, not what the data are: print and exports show the plain look

    QFont applyTo(QFont font) const;
};

} // namespace quenley
