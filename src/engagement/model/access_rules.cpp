#include "engagement/model/access_rules.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"

#include <algorithm>

namespace quenley {

bool ItemIsReadOnly(TAuditAccessLevel level, const TReviewMarks& marks, qint64 currentEmployee)
{
    if (level < aalFull || marks.Checked.Set)
        return true;
    if (level == aalController || !marks.Completed.Set)
        return false;
    return marks.Completed.By != currentEmployee;
}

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

TReviewMarkKind ReviewMarkOfRole(bool isPartner, bool isManager)
{
    if (isPartner)
        return TReviewMarkKind::CheckedByPartner;
    return isManager ? TReviewMarkKind::CheckedByManager : TReviewMarkKind::Checked;
}

std::vector<TReviewMarkKind> MarksTakenBack(TReviewMarkKind kind, const TReviewMarks& marks, qint64 currentEmployee)
{
    std::vector<TReviewMarkKind> cleared;
    if (marks[kind].Set)
        cleared.push_back(kind);
    if (kind != TReviewMarkKind::CheckedByManager && kind != TReviewMarkKind::CheckedByPartner)
        return cleared;
    const TReviewMarkKind other = kind == TReviewMarkKind::CheckedByManager ? TReviewMarkKind::CheckedByPartner
                                                                            : TReviewMarkKind::CheckedByManager;
    if (marks.Checked.Set && marks.Checked.By == currentEmployee && currentEmployee >= 0 && !marks[other].Set)
        cleared.push_back(TReviewMarkKind::Checked);
    return cleared;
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
