#pragma once

#include "core/scripts/script_objects.h"

namespace quenley {

/// The engagement's checklists: the paper's class, its window, report, copy option and script objects.
void RegisterEngagementChecklists();

/// The note of a question for a report script: the key names a paper of the asking paper's engagement by its UID
/// and the question by its own, "12/34" or "12.34". None for a key that names nothing, or an invoker that is no paper.
TScriptObjectPtr ChecklistQuestionNotes(IScriptObject* invoker, const QVariant& key);

} // namespace quenley
