#pragma once

#include <QFont>
#include <QList>

namespace quenley {

/// The fonts for the levels 0 to `highestLevel` of a statement. Level 0 is up to `maxSteps` steps larger than the base
/// font and each further level one step smaller; of the enlarged ones the first are bold, the very first underlined.
QList<QFont> CreateScaledFonts(int highestLevel, const QFont& base, int maxSteps, int stepPoints);

} // namespace quenley
