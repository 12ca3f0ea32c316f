#pragma once

#include "engagement/model/cached_lists.h"
#include "engagement/tickmarks/step_items_frame.h"
#include "platform/grid/grid.h"
#include "platform/grid/vertical/record_grid.h"
#include "risk/register/risk_matrix.h"
#include "risk/register/score_matrix_frame.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// The risks of the engagement or of a section with their three rating pairs, the coverage of each assertion by
/// effective control activities, their control activities and substantive procedures, and the heat map of how many
/// risks stand in each cell. A control activity's row opens onto its tests ("fraControlTests"), and a paper the risk
/// was identified in onto its description. It reads again on Refresh and after changes made from it.
class TAuditDataRiskMatrixForm : public TTemplateForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskMatrixForm)

public:
    static constexpr bool MultipleInstances = false;

    explicit TAuditDataRiskMatrixForm(TAuditDataRiskMatrix& owner);
    ~TAuditDataRiskMatrixForm() override;

    TAuditDataRiskMatrixDM DM;
    DataGrid dgRisks{"dgRisks"};
    TAuditRiskScoreMatrixFrame fraHeatMap;
    /// The current risk, a field to a row: its three rating pairs, its counts and its assertions' coverage.
    RecordGrid vgDetails{"vgDetails"};
    TInstance<TAuditDataStepItemsFrameTemplate> fraDocuments, fraSubstantiveProcedures;
    Action acAddRisk, acEditRisk, acRiskDetails, acPrint, acRefresh, acLinkProcedure, acRemoveProcedure;

protected:
    Layout BuildLayout() override;

private:
    qint64 CurrentRisk() const;
    bool MayReadPaper(qint64 itemID);
    void Reload(const Value& locate = {});
    /// Reads the risks again, keeping the heat map and the coverage as they are.
    void RefreshRisks();
    void ShowCurrentOnHeatMap();

    TAuditDataRiskMatrix& FOwner;
    /// The papers whose menus "Identified in" has opened.
    TAuditDataCachedItemsList FPapers;
    /// Read as the window opens: whether the member may change the risks (IAuditDataRisks::MayChange).
    bool FMayChange = false;
};

} // namespace quenley
