/*
 * Names the parts of an offline transfer and reports them to an optional progress window; Begin
 * opens a part's step, then Done follows once per family.
 */
#include "core/modules/offline_data.h"

#include "util/progress/progress_steps_dialog.h"

#include <QCoreApplication>

namespace quenley {

QString OfflineDataStepCaption(TOfflineDataStep step)
{
    switch (step) {
    case TOfflineDataStep::odsStatements:
        return QCoreApplication::translate("TOfflineDataProgress", "Statements");
    case TOfflineDataStep::odsRisks:
        return QCoreApplication::translate("TOfflineDataProgress", "Risks");
    // Shares the final return, which also answers any value outside the enumeration.
    case TOfflineDataStep::odsEngagementData:
        break;
    }
    return QCoreApplication::translate("TOfflineDataProgress", "Engagement data");
}

void TOfflineDataProgress::Begin(TOfflineDataStep step, int families) const
{
    // Three families pass true and 3, none pass false and 0.
    if (FSteps)
        FSteps->NewStep(OfflineDataStepCaption(step), false, families > 0, 0, families, 0);
}

void TOfflineDataProgress::Done() const
{
    if (FSteps)
        FSteps->DoStep();
}

} // namespace quenley
