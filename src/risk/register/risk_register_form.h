#pragma once

#include "engagement/model/cached_lists.h"
#include "engagement/tickmarks/step_items_frame.h"
#include "platform/grid/grid.h"
#include "risk/register/risk_register.h"
#include "risk/register/score_matrix_frame.h"
#include "ui/templates/base/template_form.h"

#include <memory>

namespace quenley {

/// The engagement's risks with their score and level, and below the current risk's assertions, statement lines,
/// description and the papers it was identified in.
class TAuditDataRiskRegisterForm : public TTemplateForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskRegisterForm)

public:
    static constexpr bool MultipleInstances = false;

    explicit TAuditDataRiskRegisterForm(TAuditDataRiskRegister& owner);
    ~TAuditDataRiskRegisterForm() override;

    TAuditDataRiskRegisterDM DM;
    DataGrid dgRiskRegister{"dgRiskRegister"};
    /// Marks the current risk's inherent likelihood and impact.
    TAuditRiskScoreMatrixFrame frMatrix;
    Action acAdd, acEdit, acDelete, acDetails, acPrint, acRefresh;

protected:
    Layout BuildLayout() override;
    void AfterConstruction() override;

private:
    /// The details of the pages shown follow the current risk; the others are read when their page is first shown, and
    /// the list of papers is made then.
    void WantShownDetails();
    /// Reads the rest of the risks a part at a time, after the window has painted.
    void FetchRestLater();
    qint64 CurrentRisk() const;
    void RefreshTo(const Value& risk);
    void ShowCurrentOnMatrix();

    TAuditDataRiskRegister& FOwner;
    /// The papers whose menus "Identified in" has opened.
    TAuditDataCachedItemsList FPapers;
    /// Read as the window opens: whether the member may change the register (IAuditDataRisks::MayChange).
    bool FMayChange = false;
    /// The page of the papers that the current risk activates, and their list, made when the page is first shown.
    QWidget FDocumentsPage;
    std::unique_ptr<TInstance<TAuditDataStepItemsFrameTemplate>> FDocuments;
};

} // namespace quenley
