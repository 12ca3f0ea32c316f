/*
 * Gives the editor forms their help context numbers, 250 to 256, with a distinct value for each.
 */
#pragma once

namespace quenley {

inline constexpr int kHelpDocumentEditor = 250;
inline constexpr int kHelpSpreadsheetEditor = 251;
inline constexpr int kHelpOfficeContainer = 252;
inline constexpr int kHelpTextEditors = 253;
inline constexpr int kHelpTextPrinting = 254;
inline constexpr int kHelpHtmlEditor = 255;
inline constexpr int kHelpFilePreview = 256;

} // namespace quenley
