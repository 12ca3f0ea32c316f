#include "core/rights/element_access.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"

#include <algorithm>

namespace quenley {

TAuditAccessLevel EffectiveAccess(TAuditAccessLevel level, const TReviewMarks& marks, qint64 currentEmployee,
                                  bool readOnly)
{
    TAuditAccessLevel candidate = level;
    if (marks.CheckedBySomeone() || readOnly)
        candidate = aalRead;
    else if (level == aalController)
        candidate = aalController;
    else if (marks.Completed.Set)
        candidate = marks.Completed.By == currentEmployee ? aalFull : aalRead;
    return std::min(candidate, level);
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
