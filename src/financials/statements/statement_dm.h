#pragma once

#include "financials/statements/statement_kind.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"

namespace quenley {

/// Both versions of a statement as the server computes them, read-only: per line its code, name, the three periods
/// and the variances between them, in the order of the statement's tree.
class TAuditReportDataStatementDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataStatementDM)

public:
    TAuditReportDataStatementDM(const TRDStatementKind& kind, qint64 auditID);
    ~TAuditReportDataStatementDM();

    /// The initial version first, then the final one; those open stay.
    void OpenDatasets();
    void CloseDatasets();
    /// Closes and opens both again, on a fresh transaction.
    void Refresh();

    const TRDStatementKind& Kind;
    const qint64 AuditID;
    Transaction ReadTransaction;
    DataSet mtFinal, mtInitial;
};

} // namespace quenley
