#pragma once

#include "core/modules/risks.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

class QWidget;

namespace quenley {

class TAuditDataControlActionsDM;
class TAuditDataReportTemplate;

/// The preliminary assessment of an engagement's control activities, with its window and its page of the engagement
/// file.
class TAuditDataControlActionsAssessment : public IAuditDataControlActionsAssessment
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

private:
    IAuditDataMethod& FMethod;
    qint64 FStepID;
    QPointer<QWidget> FEditForm;
};

} // namespace quenley
