#pragma once

#include <QFontMetrics>

namespace quenley {

/// The height that an item's lines(count) gives it in this font, its frame included: for a pane that is placed
/// beside a layout's by hand, so that the two line up.
int linesExtent(const QFontMetrics& font, int count);

} // namespace quenley
