#pragma once

#include "planning/assessments/assessment_matrix.h"
#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// The risk assessments, each of one universe for one audit period on a version of the risk catalogue and of the
/// risk-hours table. Every posted change is written at once.
class TAuditPlanningRiskAssessmentsForm : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditPlanningRiskAssessmentsForm)

public:
    TAuditPlanningRiskAssessmentsForm();

    DataSet& RiskVersions = AddDataSet();
    DataSet& RiskHoursVersions = AddDataSet();
    DataSet& Universes = AddDataSet();
    DataSet& Structures = AddDataSet();
    Action acEdit, acCoverage, acAuditees, acUniverse, acRisks, acPrioritisation;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    bool Has(const QString& field) const;
    bool Browsing(const QString& field) const;
};

/// The matrix of one assessment, saved whole or not at all: after a refusal it stays open with its edits.
class TAuditPlanningRiskAssessmentForm : public TTemplateDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditPlanningRiskAssessmentForm)

public:
    explicit TAuditPlanningRiskAssessmentForm(qint64 assessmentID);

    TAssessmentMatrix Matrix;
    DataGrid grMatrix{"grMatrix"};
    Action acUseCalculated, acSetValue;

    /// The accepted values take the calculated ones, in the selected rows or, with none selected, in every row.
    void UseCalculated();

protected:
    Layout BuildLayout() override;
    void BeforeApplyUpdates() override;
    bool HasUnsavedChanges() const override;

private:
    void SetValue();
    /// The risk-hours version's description, which explains the efforts it recommends.
    void ShowEffortDescription();
};

/// Registers the two windows with the planning module.
void RegisterRiskAssessments();

} // namespace quenley
