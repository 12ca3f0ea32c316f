#pragma once

// The stored codes of clients and products.

namespace quenley {

enum TContractorStatus : int {
    ctsLead,
    ctsOpportunity,
    ctsDeferred,
    ctsRefused,
    ctsActive,
    ctsEnded,
    ctsDiscontinued,
    ctsInactive,
    ctsCompetitors,
};

enum TProductType : int { prtGroup, prtService, prtProduct };

/// A quote's state, a free choice.
enum TQuoteState : int { qsDraft, qsWaitingApproval, qsApproved, qsSent, qsAccepted, qsRejected };

/// An order's state, a free choice.
enum TOrderState : int { osScheduled, osActive, osCanceled };

enum TPriceCalc : int { prcNone, prcQuantity, prcFixed };

/// Whose products a department is offered, beside those of no department.
enum TProductsDepartmentFilter : int { pfNone, pfSelected, pfSelectedAndParents };

} // namespace quenley
