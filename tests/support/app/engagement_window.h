#pragma once

#include "support/app/test_app.h"

namespace quenley {
class TAuditDataFrameItems;
class TAuditDataItemsChecklistForm;
class TAuditDataStepsForm;
} // namespace quenley

namespace quenley::test {

/// Opens the client's engagement of that name from the list of all engagements, as the user logged on now, and
/// returns its window; without a name, the client's first.
TAuditDataStepsForm& OpenEngagement(TestApp& app, const QString& client, const QString& name = {});

/// Focuses the paper with that code in the section with that code, as a click on each would.
TAuditDataFrameItems& FocusPaper(TAuditDataStepsForm& form, const QString& section, const QString& code);

/// The row of the checklist's question whose text holds `question`.
int QuestionRow(TAuditDataItemsChecklistForm& window, const QString& question);

} // namespace quenley::test
