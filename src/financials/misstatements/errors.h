#pragma once

#include "core/modules/item_parts.h"
#include "core/scripts/script_objects.h"
#include "financials/misstatements/errors_dm.h"
#include "services/reports/report_template.h"

#include <memory>

namespace quenley {

/// The misstatements of one working paper: made with the paper, its data read on first use and kept until the paper
/// unloads.
class TAuditDataErrors : public IAuditDataErrors,
                         public IAuditDataItemPartState,
                         public IVelReportTemplateOwner,
                         public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataErrors)

public:
    explicit TAuditDataErrors(IAuditDataItem& item) : FItem(item) {}

    std::vector<TAuditDataAdjustment> Adjustments() override;
    QString InfoErrorText() override { return DM().InfoErrorText(); }
    void SetInfoErrorText(const QString& text) override { DM().SetInfoErrorText(text); }
    /// The window "Adjustments".
    void Edit() override;
    void AdjustmentDetails(qint64 adjustmentID) override;
    bool EditAdjustment(qint64 adjustmentID) override;
    void PostAdjustment(qint64 adjustmentID) override;

    /// Refuses a completed engagement; the rows are written as they are posted.
    void Save() override;
    /// Closes the tables; the windows that show them keep them.
    void Unload() override
    {
        if (FDM)
            FDM->CloseDatasets();
    }

    IAuditDataItem& DataItem() const { return FItem; }
    /// Made on first use, with its tables open.
    TAuditDataErrorsDM& DM();
    /// "Audit.Errors", or "Audit.Errors_1C" for a trial balance in one column, with the tables read afresh.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;
    /// Appends the paper's "Errors" element.
    void WriteXML(const xml::Element& parent);

private:
    IAuditDataItem& FItem;
    std::unique_ptr<TAuditDataErrorsDM> FDM;
};

/// Registers the errors with every working paper, their page in the papers' windows, their part of the engagement
/// file, their copy option and their script object.
void RegisterMisstatements();

} // namespace quenley
