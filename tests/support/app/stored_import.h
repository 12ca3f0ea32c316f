#pragma once

#include "support/ui/ui_driver.h"

#include <QString>

namespace quenley::test {

/// Answers the list of import specifications that the next command opens: picks `specification`, runs it through its
/// wizard on `file`, and closes the list, as the user does.
void ExpectStoredImport(UiDriver& ui, const QString& specification, const QString& file);

} // namespace quenley::test
