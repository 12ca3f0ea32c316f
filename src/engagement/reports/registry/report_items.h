#pragma once

#include "core/modules/engagement_manager.h"
#include "core/modules/engagement_reports.h"
#include "core/scripts/script_objects.h"

#include <functional>
#include <map>
#include <memory>

namespace quenley {

/// The engagement's reports, each made for the whole engagement on its first request by the feature that registered
/// its kind, and kept until Unload.
class TAuditReportItems : public IAuditReportItems
{
public:
    explicit TAuditReportItems(IAuditDataMethod& engagement) : FMethod(engagement) {}
    ~TAuditReportItems() override;
    Q_DISABLE_COPY_MOVE(TAuditReportItems)

    IAuditReportBase& Report(TAuditReport report) override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    void Unload() override;

private:
    IAuditDataMethod& FMethod;
    std::map<TAuditReport, std::shared_ptr<IAuditReportBase>> FReports;
};

/// The reports across engagements, made on their first request.
class TAuditsReports : public IAuditsReports
{
public:
    IAuditsReportBase& Report(TAuditsReport report) override;

private:
    std::map<TAuditsReport, std::unique_ptr<IAuditsReportBase>> FReports;
};

/// How report scripts reach a kind: `name` is the engagement's report, `name`.Local the report of the asking paper's
/// section and `name`.Section that of a section named by its identifier, the last two kept in the paper's cache.
struct TAuditReportScriptObjects
{
    TAuditReport Report;
    QString Name;         ///< Such as "Audit.Report.CheckedDocuments".
    QString TemplateType; ///< Such as "Reports.CheckedDocuments".
    QString Caption;      ///< Translated.
};
void RegisterAuditReportScriptObjects(const TAuditReportScriptObjects& objects);

/// Registers a kind, made as `TReport(arguments..., engagement, stepID)`, and its script objects. Pass a kind's
/// description by std::cref.
template <class TReport, class... Arguments>
void RegisterAuditReportKind(const TAuditReportScriptObjects& objects, Arguments... arguments)
{
    RegisterAuditReport(objects.Report, [=](IAuditDataMethod& engagement, qint64 stepID) {
        return std::make_shared<TReport>(arguments..., engagement, stepID);
    });
    RegisterAuditReportScriptObjects(objects);
}

/// Makes the engagement's reports and the reports across engagements a part of the program. A report kind registers
/// itself with RegisterAuditReportKind.
void RegisterAuditReportItems();

} // namespace quenley
