#pragma once

#include "core/modules/engagement_reports.h"
#include "engagement/reports/data/audit_data_sets.h"
#include "platform/data/transaction.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>
#include <QDate>

#include <memory>

namespace quenley {

/// The engagements of a period across all clients, with all that the engagement data report reads of each, and the
/// period as the register chooses it. Nothing is read before OpenDataSets; the details are read when first needed,
/// for all the listed engagements at once.
class TAuditReportAuditsListDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportAuditsListDM)

public:
    /// The current calendar year, of engagements both started and completed in it.
    TAuditReportAuditsListDM();
    ~TAuditReportAuditsListDM();
    Q_DISABLE_COPY_MOVE(TAuditReportAuditsListDM)

    QDate FromDate;
    QDate ToDate;
    bool IncludeNotCompleted = false; ///< Also those not completed, and those completed after the period.
    bool IncludeAuditsBefore = false; ///< Also those started before the period.
    bool IncludeAuditsAfter = false;  ///< Also those completed after the period.

    /// Reads the engagements of the period as it is set now.
    void OpenDataSets();
    /// Closes everything and ends the read.
    void CloseDataSets();
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    Transaction ReadTransaction;
    TAuditDataSets Sets;
};

/// The audit register: one across all engagements, kept while the program runs. Its data are made on first use and
/// freed with its window, so that the next window starts again from the current year.
class TAuditsReportAuditsList : public IAuditsReportBase
{
    Q_DECLARE_TR_FUNCTIONS(TAuditsReportAuditsList)

public:
    TAuditsReportAuditsList() = default;
    ~TAuditsReportAuditsList() override;
    Q_DISABLE_COPY_MOVE(TAuditsReportAuditsList)

    /// Makes the data when there are none; reads nothing.
    TAuditReportAuditsListDM& DM();
    void Show() override;
    void ReleaseReportForm() { FReportForm = nullptr; }
    /// Closes the window, if one is open, and frees the data.
    void Unload();
    void RefreshData();
    /// Whether a list has been read.
    bool IsActive() const { return FDM && FDM->Sets.fbdsAudits.isOpen(); }
    /// The templates of the register to choose from, with the period as it was read.
    void ShowReport();

private:
    std::unique_ptr<TAuditReportAuditsListDM> FDM;
    IReportForm* FReportForm = nullptr;
};

/// Registers the register as the reports across engagements offer it.
void RegisterAuditsListReport();

} // namespace quenley
