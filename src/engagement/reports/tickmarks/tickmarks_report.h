#pragma once

#include "engagement/files/attachments_dm.h"
#include "engagement/reports/paper_report.h"
#include "engagement/tickmarks/step_items_dm.h"

#include <QCoreApplication>

namespace quenley {

/// The tickmarks of an engagement, or of the papers of a section and the sections below, each with its author and the
/// paper it was made on; the papers it refers to and its attached files follow the current one, in the window and as
/// a template prints it.
class TAuditReportTickmarksDM : public TAuditReportPapersDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportTickmarksDM)

public:
    TAuditReportTickmarksDM(IAuditDataMethod& engagement, qint64 stepID);
    ~TAuditReportTickmarksDM() override;

    TAuditDataStepItemsTickmarksItemsDM& RefItemsDM() { return *FRefItemsDM; }
    TAuditDataAttachmentsTemplateDM& AttachmentsDM() { return *FAttachmentsDM; }
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    void FollowCurrent();

    std::unique_ptr<TAuditDataStepItemsTickmarksItemsDM> FRefItemsDM;
    std::unique_ptr<TAuditDataAttachmentsTemplateDM> FAttachmentsDM;
};

/// The tickmarks report.
class TAuditReportTickmarks : public TAuditReportWithDM<TAuditReportTickmarksDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportTickmarks)

public:
    using TAuditReportWithDM::TAuditReportWithDM;

    void ShowReport();
    /// The engagement file does not ask for it, but a caller may: "R_Tickmarks.pdf" among the reports.
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;

protected:
    std::unique_ptr<TAuditReportTickmarksDM> MakeDM() override
    {
        return std::make_unique<TAuditReportTickmarksDM>(Method(), StepID());
    }
    IReportForm* CreateReportForm() override;
};

/// Registers the report, its script objects and its window.
void RegisterTickmarksReport();

} // namespace quenley
