#pragma once

#include "core/modules/risks.h"
#include "core/scripts/script_objects.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

class QWidget;

namespace quenley {

class TAuditDataControlActionsDM;
class TAuditDataReportTemplate;

/// The preliminary assessment of an engagement's control activities, with its window and its page of the engagement
/// file.
class TAuditDataControlActionsAssessment : public IAuditDataControlActionsAssessment,
                                           public IVelReportTemplateOwner,
                                           public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataControlActionsAssessment)

public:
    explicit TAuditDataControlActionsAssessment(IAuditDataMethod& engagement, qint64 stepID = 0);
    ~TAuditDataControlActionsAssessment() override;

    void Edit() override;
    void Unload() override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;

    IAuditDataMethod& Method() const { return FMethod; }
    qint64 StepID() const { return FStepID; }
    /// "Audit" / "AssessmentCAs" read afresh, for report scripts; its data stay until the next call or Unload.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    IAuditDataMethod& FMethod;
    qint64 FStepID;
    QPointer<QWidget> FEditForm;
    std::unique_ptr<TAuditDataControlActionsDM> FDM;
};

} // namespace quenley
