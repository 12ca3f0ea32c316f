#pragma once

#include "core/modules/engagement.h"

#include <functional>

namespace quenley {

class TBasicStepItem;

/// Stores a new paper of the kind with that name in the section, lets `fill` give it its content first, then opens it
/// in its editor and stores it again when the editor changed it. Returns the paper's ID.
qint64 CreatePaper(IAuditDataMethod& method, qint64 stepID, const QString& itemType, const QString& name,
                   const std::function<void(TBasicStepItem&)>& fill = {});
/// A file paper with the file's content, or a link to it, named after the file (after the whole text when that has no
/// name part).
qint64 CreatePaperFromFile(IAuditDataMethod& method, qint64 stepID, const QString& fileName, bool createLink);
/// An empty paper of the kind, named "New document".
qint64 CreateNewPaper(IAuditDataMethod& method, qint64 stepID, const QString& itemType);

} // namespace quenley
