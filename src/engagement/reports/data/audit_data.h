#pragma once

#include "engagement/reports/data/audit_data_sets.h"
#include "engagement/reports/paper_report.h"

#include <QCoreApplication>

namespace quenley {

/// What the engagement data report reads of one engagement, or of a section of it and the sections below, with a
/// read-only transaction of its own. Only the engagement's row is read when it opens; every other data set when a
/// window's tab or a template first needs it.
class TAuditReportAuditDataDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportAuditDataDM)

public:
    TAuditReportAuditDataDM(IAuditDataMethod& engagement, qint64 stepID);
    ~TAuditReportAuditDataDM();
    Q_DISABLE_COPY_MOVE(TAuditReportAuditDataDM)

    void OpenDataSets();
    /// Closes everything and ends the read, so that the next open reads what is stored then.
    void CloseDataSets();
    void Reopen();
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    Transaction ReadTransaction;
    TAuditDataSets Sets;

private:
    IAuditDataMethod& FMethod;
    qint64 FStepID;
};

/// The engagement data report: everything the printed summaries of an engagement need, shown area by area.
class TAuditReportAuditData : public TAuditReportWithDM<TAuditReportAuditDataDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportAuditData)

public:
    using TAuditReportWithDM::TAuditReportWithDM;

    /// The templates of the report to choose from.
    void ShowReport();

protected:
    std::unique_ptr<TAuditReportAuditDataDM> MakeDM() override
    {
        return std::make_unique<TAuditReportAuditDataDM>(Method(), StepID());
    }
    IReportForm* CreateReportForm() override;
};

/// Registers the report, its script objects and its window.
void RegisterAuditDataReport();

} // namespace quenley
