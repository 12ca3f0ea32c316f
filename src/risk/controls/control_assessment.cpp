/*
 * Runs the assessment of control activities through three outlets: a single window made on demand,
 * a report for scripts and a PDF for the engagement file. Each outlet has its own data module, so
 * a report and an open window do not share datasets.
 */
#include "risk/controls/control_assessment.h"

#include "engagement/reports/audit_report_template.h"
#include "risk/controls/control_actions_dm.h"
#include "risk/controls/control_assessment_form.h"
#include "ui/templates/base/form_utils.h"

#include <QDir>

namespace quenley {

TAuditDataControlActionsAssessment::TAuditDataControlActionsAssessment(IAuditDataMethod& engagement, qint64 stepID)
    : FMethod(engagement), FStepID(stepID)
{
}

TAuditDataControlActionsAssessment::~TAuditDataControlActionsAssessment()
{
    // The window refers to the engagement, which goes next.
    delete FEditForm.data();
    FDM.reset();
}

void TAuditDataControlActionsAssessment::Edit()
{
    if (!TFormUtils::Kept(FEditForm))
        FEditForm = &TFormUtils::CreateForm<TAuditDataControlActionsAssessmentForm>(*this);
    static_cast<TTemplateWindow*>(FEditForm.data())->ShowIt();
}

void TAuditDataControlActionsAssessment::Unload()
{
    // QPointer turns null once the window is deleted, so the next Edit creates a new one.
    delete FEditForm.data();
    FDM.reset();
}

std::unique_ptr<TReportTemplate> TAuditDataControlActionsAssessment::GetReportTemplate()
{
    FDM = std::make_unique<TAuditDataControlActionsDM>(FMethod, FStepID, true);
    return FDM->GetReportTemplate();
}

// The engagement file's viewer lists it as "Assessment of CA".
void TAuditDataControlActionsAssessment::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    // A local module leaves FDM, and a script's report that still uses it, untouched.
    TAuditDataControlActionsDM dm(FMethod, FStepID, true);
    const QString folder = settings.DestFolder() + "items/audit/";
    QDir().mkpath(folder);
    // Only a saved report is listed; its listed path starts below "items/".
    if (dm.GetReportTemplate()->SaveDefaultReport(folder + "AssessmentCAs.pdf"))
        settings.AddFile("Audit", "Audit", tr("Assessment of CA"), tr("Risks"), "audit/AssessmentCAs.pdf", "pdf", {});
    dm.CloseDatasets();
}

} // namespace quenley
