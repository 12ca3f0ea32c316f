#pragma once

#include "core/types/audit_types.h"

#include <QString>

namespace quenley {

/// One row of a statement report while its formulas are being built.
struct TStatementCalc
{
    int RowNo = 0;
    bool CanAddChildren = false;
    bool CanAddFormula = false;
    TValueFilter ValueFilter = vfAll;
    QString CorrectionsFormula;
    QString ItemsFormula;
    QString ChildFormula;
    QString TotalFormula;
};

} // namespace quenley
