#pragma once

#include "platform/grid/grid.h"
#include "risk/assessments/statement_assessment.h"
#include "ui/templates/base/template_form.h"

class QLabel;

namespace quenley {

/// The analysis of one statement: its lines in thousands with the two periods before and their variances, where the
/// team marks a line material, chooses the work planned and writes a comment, each stored as it is posted; below, the
/// comment, the line's risks and the papers it activates. "Set material items" marks the lines above the overall or
/// the performance materiality.
class TAuditDataAssessmentsStatementForm : public TTemplateForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAssessmentsStatementForm)

public:
    static constexpr bool MultipleInstances = false;

    explicit TAuditDataAssessmentsStatementForm(TAuditDataAssessmentsStatement& owner);
    ~TAuditDataAssessmentsStatementForm() override;

    TAuditDataAssessmentsStatementDM DM;
    DataGrid dgStatement{"dgStatement"};
    Action acPrint, acRefresh, acSetMaterialOverall, acSetMaterialPerformance;

protected:
    Layout BuildLayout() override;

private:
    void SetMaterialItems(const QString& question, qint64 threshold);
    qint64 PerformanceMateriality() const;
    qint64 OverallMateriality() const;

    TAuditDataAssessmentsStatement& FOwner;
};

} // namespace quenley
