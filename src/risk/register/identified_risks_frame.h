#pragma once

#include "platform/grid/grid.h"
#include "platform/widgets/actions/action.h"
#include "risk/register/identified_risks.h"
#include "risk/register/score_matrix_frame.h"
#include "ui/templates/base/template_form.h"
#include "ui/templates/base/template_frame.h"

class QPlainTextEdit;

namespace quenley {

class TAuditDataRiskRegister;

/// The risks identified in one working paper: their list with the register's columns, the current risk's
/// description, assertions and statement lines, the paper's objective, its average and highest score, and the risk
/// matrix with the current risk's cell marked. Risks are added for the paper, edited, shown and deleted through the
/// engagement's register; the frame keeps no data of its own.
class TAuditDataFrameIdentifiedRisks : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameIdentifiedRisks)

public:
    explicit TAuditDataFrameIdentifiedRisks(TAuditDataItemIdentifiedRisks& risks);
    ~TAuditDataFrameIdentifiedRisks() override;

    /// The object given to the constructor binds it again, and none unbinds it.
    void SetIdentifiedRisks(TAuditDataItemIdentifiedRisks* risks);
    TAuditDataItemIdentifiedRisks* IdentifiedRisks() const { return FIdentifiedRisks; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    /// Set by its host, or with nothing bound, below full access to the paper, or where the member may not change the
    /// register (IAuditDataRisks::MayChange, read as the paper's risks are loaded).
    bool GetReadOnly() const;

    /// Reads the paper's risks and shows its objective.
    void Load();
    /// Nothing is pending: the register stores each change as it is made.
    void Save() {}

    DataGrid dgRisks{"dgRisks"};
    TAuditRiskScoreMatrixFrame fraRiskScoreMatrix;
    Action acAddRisk, acEditRisk, acDeleteRisk, acRiskDetails;

protected:
    Layout BuildLayout() override;

private:
    TAuditDataRiskRegister& Register() const;
    qint64 CurrentRisk() const;
    bool Changeable() const;
    void Refresh(const Value& locate = {});
    void DeleteRisks();
    void ShowCurrentOnMatrix();

    TAuditDataItemIdentifiedRisks& FBound;
    TAuditDataItemIdentifiedRisks* FIdentifiedRisks = nullptr;
    TAuditDataRiskItemIdentifiedDM& FDM;
    bool FReadOnly = false;
    bool FMayChange = false;
    QPlainTextEdit* edObjective;
};

/// "Identified risks": a working paper's identified risks in a dialog of their own.
class TAuditDataRiskItemIdentifiedEdit : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskItemIdentifiedEdit)

public:
    explicit TAuditDataRiskItemIdentifiedEdit(TAuditDataItemIdentifiedRisks& risks);

    TInstance<TAuditDataFrameIdentifiedRisks> fraIdentifiedRisks;
    Action acPrint, acCloseRisks;

protected:
    Layout BuildLayout() override;

private:
    TAuditDataItemIdentifiedRisks& FRisks;
};

} // namespace quenley
