#pragma once

#include "platform/grid/grid.h"
#include "risk/assessments/statement_assessment.h"
#include "ui/templates/base/template_form.h"
#include "util/grid/level_fonts.h"

#include <QLabel>
#include <QSlider>

namespace quenley {

/// The analysis of one statement: its lines in thousands with the two periods before and their variances, where the
/// team marks a line material, chooses the work planned and writes a comment, each stored as it is posted; below, the
/// comment, the line's risks and the papers it activates. "Set material items" marks the lines above the overall or
/// the performance materiality. The lines show as a tree or flat, down to a chosen level, with or without those whose
/// values are all 0, and the upper levels in larger fonts.
class TAuditDataAssessmentsStatementForm : public TTemplateForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAssessmentsStatementForm)

public:
    static constexpr bool MultipleInstances = false;

    explicit TAuditDataAssessmentsStatementForm(TAuditDataAssessmentsStatement& owner);
    ~TAuditDataAssessmentsStatementForm() override;

    /// Reads the lines again as the view options have them, and returns to the line in focus.
    void RefreshData();
    const TLevelFonts& LevelFonts() const { return FFonts; }

    TAuditDataAssessmentsStatementDM DM;
    DataGrid dgStatement{"dgStatement"};
    Action acPrint, acRefresh, acSetMaterialOverall, acSetMaterialPerformance;
    Action acTreeView, acNonZeroValues, acChangeFonts, acAllLevels;
    QSlider tbLevels{Qt::Horizontal};
    /// Through the engagement's risk register: a new risk bearing on the current line, and the current risk.
    Action acAddRisk, acEditRisk, acRiskDetails;

protected:
    Layout BuildLayout() override;
    void AfterConstruction() override;
    /// Stores the line being changed; a refusal is shown and the window stays with the change, which Esc takes back.
    bool CloseQuery() override;

private:
    void Load();
    void ShowLevel();
    void EditComment();
    void SetMaterialItems(const QString& question, qint64 threshold, const QString& undetermined);
    IAuditDataRiskRegister& RiskRegister();
    qint64 CurrentRisk() const;
    void AddRisk();

    TAuditDataAssessmentsStatement& FOwner;
    TLevelFonts FFonts;
    QLabel lbViewLevels, lbPerformance;
    /// Read as the window opens: whether the member may decide the lines and add risks (IAuditDataRisks::MayChange).
    bool FMayChange = false;
};

} // namespace quenley
