#pragma once

namespace quenley {

inline constexpr int kHelpDataAnalysis = 257;
inline constexpr int kHelpGridExportWizard = 258;

} // namespace quenley
