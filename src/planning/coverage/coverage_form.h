#pragma once

#include "platform/grid/grid.h"
#include "ui/templates/data/db_form.h"

namespace quenley {

/// Which auditees of the assessment's structure the audit of each entity of its universe covers: a tick per pair.
/// Saving writes the cells whose tick changed, all of them or, after a refusal, none.
class TAuditPlanningAuditCoverageForm : public TTemplateDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditPlanningAuditCoverageForm)

public:
    explicit TAuditPlanningAuditCoverageForm(qint64 assessmentID);

    static QString AuditeeField(qint64 auditeeID);

    DataSet Matrix;
    DataGrid grCoverage{"grCoverage"};

protected:
    Layout BuildLayout() override;
    void BeforeApplyUpdates() override;
    bool HasUnsavedChanges() const override;

private:
    struct Auditee
    {
        qint64 ID;
        QString Code, Name;
        int Field = -1;
    };

    void BuildCoverage();
    /// The background of the unticked cells of the column that has the focus.
    QColor CurrentColumnColor() const;

    qint64 FAssessmentID;
    std::vector<Auditee> FAuditees;
};

/// Registers the window with the planning module.
void RegisterAuditCoverage();

} // namespace quenley
