/*
 * Reads a report's papers in a read-only transaction of the module's own. Reopen takes the derived
 * class's parameters first and then sets the engagement and the section.
 */
#include "engagement/reports/paper_report.h"

#include "core/database/vel_dm.h"

namespace quenley {

const char* SectionLimit(qint64 stepID)
{
    // A step of 0 or less means the whole engagement, without a join.
    return kSectionLimits[stepID > 0 ? 1 : 0];
}

TAuditReportPapersDM::TAuditReportPapersDM(IAuditDataMethod& engagement, qint64 stepID)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      ibqData(ReadTransaction),
      FMethod(engagement),
      FStepID(stepID)
{
}

TAuditReportPapersDM::~TAuditReportPapersDM()
{
    ibqData.close();
}

void TAuditReportPapersDM::Reopen()
{
    Params params = MoreParams();
    params.set("AUDIT_ID", FMethod.AuditID()).set("STEP_ID", FStepID);
    ibqData.open(params);
}

} // namespace quenley
