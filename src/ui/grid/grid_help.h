#pragma once

namespace quenley {

inline constexpr int kHelpDataAnalysis = 257;

} // namespace quenley
