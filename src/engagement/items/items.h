#pragma once

namespace quenley {

/// The classes of the built-in document, spreadsheet and HTML papers, of links and of report placeholders, with the
/// links' menu.
void RegisterEngagementItems();

} // namespace quenley
