#pragma once

#include <QColor>

namespace quenley {

/// Scale red, green and blue alike, down or up by a percentage of their own values.
QColor DarkenColor(const QColor& color, int percent);
QColor LightenColor(const QColor& color, int percent);

} // namespace quenley
