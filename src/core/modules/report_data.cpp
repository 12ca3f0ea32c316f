/*
 * Keeps one factory per ledger and a single one for the samples, process-wide. Registering stores
 * them; the lookups return pointers into that storage and make no ledger or samples themselves.
 */
#include "core/modules/report_data.h"

#include <map>

namespace quenley {

namespace {

std::map<TAuditLedger, TReportDataLedgerFactory>& Ledgers()
{
    static std::map<TAuditLedger, TReportDataLedgerFactory> ledgers;
    return ledgers;
}

TReportDataSamplesFactory& Samples()
{
    static TReportDataSamplesFactory samples;
    return samples;
}

} // namespace

void RegisterReportDataLedger(TAuditLedger ledger, TReportDataLedgerFactory factory)
{
    // Registering a ledger again replaces its factory in place, so a pointer handed out earlier
    // then leads to the new one.
    Ledgers()[ledger] = std::move(factory);
}

void RegisterReportDataSamples(TReportDataSamplesFactory factory)
{
    Samples() = std::move(factory);
}

bool HasReportDataLedger(TAuditLedger ledger)
{
    return Ledgers().contains(ledger);
}

const TReportDataLedgerFactory* ReportDataLedgerFactory(TAuditLedger ledger)
{
    const auto found = Ledgers().find(ledger);
    return found == Ledgers().end() ? nullptr : &found->second;
}

const TReportDataSamplesFactory* ReportDataSamplesFactory()
{
    // An empty std::function tests false, so registering an empty factory also gives null here.
    return Samples() ? &Samples() : nullptr;
}

} // namespace quenley
