#pragma once

#include "platform/data/field.h"
#include "platform/grid/grid_column.h"

#include <QCoreApplication>

#include <vector>

namespace quenley {

/// The columns of a finding that every list of findings reads alike, the register of all engagements and an
/// engagement's findings report: the finding with its texts and dates, who answers for it, what it concerns, its
/// folder and thread, and the risk level as text (`RiskLevel`). Each list adds the paper's kind, the client and the
/// engagement as its view gives them.
class TFindingFields
{
    Q_DECLARE_TR_FUNCTIONS(TFindingFields)

public:
    static std::vector<Field> Common();
    /// A list's columns in their order; those of the fields that the list keeps hidden start hidden, for the user to
    /// show from the column menu.
    static std::vector<GridColumn> HiddenAsTheirFields(std::vector<GridColumn> columns,
                                                       const std::vector<Field>& fields);
};

} // namespace quenley
