#pragma once

#include "core/modules/engagement_elements.h"

namespace quenley {

// What a member may do with a section or a paper of an engagement, from his stored level and the element's marks. The
// engagement's windows and the editor of its approach judge by the same rule.

/// The level that an element's marks leave of a stored level, before any bound: any review mark makes it Read; a
/// controller keeps control; a completed element is Full for the one who completed it and Read for everyone else.
TAuditAccessLevel MarkedAccess(TAuditAccessLevel level, const TReviewMarks& marks, qint64 currentEmployee);

/// Whether the marks keep what an element holds from a member at this level on it, as the server keeps a question's
/// or a procedure's text, references and objectives: any review mark, for everybody; a completion by another member,
/// for all but a controller.
bool SignedOffFor(TAuditAccessLevel level, const TReviewMarks& marks, qint64 currentEmployee);

/// Any review mark (or a read-only paper) makes it Read; a controller keeps control; a completed element stays Full
/// for the one who completed it and is Read for everyone else; never above the stored level.
TAuditAccessLevel EffectiveAccess(TAuditAccessLevel level, const TReviewMarks& marks, qint64 currentEmployee,
                                  bool readOnly = false);

/// The employee of the current login; -1 for a login without one.
qint64 CurrentEmployeeID();
/// Off on an embedded database, where every member is a controller.
bool EngagementAccessChecked();

} // namespace quenley
