#pragma once

#include "ui/templates/base/base_form.h"

namespace quenley {

/// Asks "Save changes?" for a window that is being closed with mrCancel, and makes the answer its result: `yes` or
/// mrNo. False when the user chose to stay.
bool AskSaveChanges(TVelTemplateBaseForm& form, TModalResult yes);

} // namespace quenley
