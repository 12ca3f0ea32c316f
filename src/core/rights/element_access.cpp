/*
 * Works out what an employee may do with an element from his stored level and its marks, relying
 * on the levels' enum order for its comparisons.
 */
#include "core/rights/element_access.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"

#include <algorithm>

namespace quenley {

TAuditAccessLevel MarkedAccess(TAuditAccessLevel level, const TReviewMarks& marks, qint64 currentEmployee)
{
    // Tested before the controller's level, so a review mark holds for controllers too.
    if (marks.CheckedBySomeone())
        return aalRead;
    if (level == aalController)
        return aalController;
    if (marks.Completed.Set)
        return marks.Completed.By == currentEmployee ? aalFull : aalRead;
    return level;
}

bool SignedOffFor(TAuditAccessLevel level, const TReviewMarks& marks, qint64 currentEmployee)
{
    // The level is raised to at least aalFull first, so that only the marks can bring it below. A
    // stored aalRead on an unmarked element gives aalFull and hence false.
    return MarkedAccess(std::max(level, aalFull), marks, currentEmployee) < aalFull;
}

TAuditAccessLevel EffectiveAccess(TAuditAccessLevel level, const TReviewMarks& marks, qint64 currentEmployee,
                                  bool readOnly)
{
    // MarkedAccess can exceed the stored level: a member with aalRead who completed the element
    // gets aalFull there, and the minimum brings it back to aalRead.
    return std::min(readOnly ? aalRead : MarkedAccess(level, marks, currentEmployee), level);
}

qint64 CurrentEmployeeID()
{
    return VelServices ? VelServices->GetUser().GetID() : -1;
}

bool EngagementAccessChecked()
{
    return VelServices && HasService<IVelACL>() && VelServices->GetACL().GetEnabled();
}

} // namespace quenley
