/*
 * Keeps two tables of report factories, one for reports on a single engagement and one for reports
 * across engagements, which features fill and callers query by kind. Registering a kind again
 * replaces its factory.
 */
#include "core/modules/engagement_reports.h"

#include <map>

namespace quenley {

namespace {

// Each pair of template arguments gets a table of its own, built on the first call, so a feature
// may register at any point of startup.
template <class Kind, class Factory>
std::map<Kind, Factory>& Factories()
{
    static std::map<Kind, Factory> factories;
    return factories;
}

template <class Kind, class Factory>
const Factory* Find(Kind kind)
{
    auto& factories = Factories<Kind, Factory>();
    const auto found = factories.find(kind);
    return found == factories.end() ? nullptr : &found->second;
}

} // namespace

void RegisterAuditReport(TAuditReport report, TAuditReportFactory factory)
{
    Factories<TAuditReport, TAuditReportFactory>()[report] = std::move(factory);
}

bool HasAuditReport(TAuditReport report)
{
    return AuditReportFactory(report) != nullptr;
}

const TAuditReportFactory* AuditReportFactory(TAuditReport report)
{
    return Find<TAuditReport, TAuditReportFactory>(report);
}

TAuditReportFactories AuditReports()
{
    return Factories<TAuditReport, TAuditReportFactory>();
}

// Replaces the whole table: a kind registered since the copy from AuditReports was taken is gone
// afterwards.
void RestoreAuditReports(TAuditReportFactories factories)
{
    Factories<TAuditReport, TAuditReportFactory>() = std::move(factories);
}

void RegisterAuditsReport(TAuditsReport report, TAuditsReportFactory factory)
{
    Factories<TAuditsReport, TAuditsReportFactory>()[report] = std::move(factory);
}

bool HasAuditsReport(TAuditsReport report)
{
    return AuditsReportFactory(report) != nullptr;
}

const TAuditsReportFactory* AuditsReportFactory(TAuditsReport report)
{
    return Find<TAuditsReport, TAuditsReportFactory>(report);
}

} // namespace quenley
