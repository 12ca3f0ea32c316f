#pragma once

#include "core/modules/audit_app.h"

namespace quenley {

/// The lists of an engagement's copy of its methodology that the engagement's own windows edit.
enum class TEngagementReferenceList { AccountChart, TrialBalanceGroups, StatementFPLines, IncomeStatementLines };

/// The firm's methodologies.
class IMethodLibrary : public IModule
{
public:
    /// Shows their list.
    virtual void NomMethods() = 0;
    /// Opens the methodology's structure editor, or brings the open one to the front.
    virtual void EditMethod(qint64 methodID) = 0;
    /// Edits an engagement's copy of its methodology in a window of its own; returns when it is closed.
    virtual void EditAuditMethod(qint64 auditID) = 0;
    /// Shows the editor of one list of an engagement's copy of its methodology; true when the user saved it. The copy
    /// of an engagement that may not be changed is refused before the editor opens.
    virtual bool EditAuditReferenceList(qint64 auditID, TEngagementReferenceList list) = 0;
};

} // namespace quenley
