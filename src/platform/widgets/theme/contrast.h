#pragma once

#include <QColor>

namespace quenley {

/// How well one colour reads on the other, from 1 (not at all) to 21 (black on white), by their relative luminance.
double contrastRatio(const QColor& one, const QColor& other);

/// The least contrast at which text reads: that asked of ordinary body text.
inline constexpr double kReadableContrast = 4.5;
/// The least contrast at which a line or a mark stands out from what lies around it.
inline constexpr double kVisibleContrast = 3.0;

/// A shade of `color`, darker on a light background and lighter on a dark one, that reads on `background` with at
/// least `least` of contrast: its hue kept, its lightness moved only as far as it must.
QColor readableShade(const QColor& color, const QColor& background, double least = kReadableContrast);

} // namespace quenley
