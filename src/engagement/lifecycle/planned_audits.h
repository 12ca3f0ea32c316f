#pragma once

#include "platform/data/data_set.h"
#include "platform/grid/grid.h"

namespace quenley {

/// The planned engagements of a client that have no methodology yet, which a copy or a completion may fill: the
/// data set over them, and their read-only grid with a search panel.
struct TPlannedAudits
{
    /// Defines the data set; CONTRACTOR_ID and AUDIT_ID (the engagement that is left out) are its parameters.
    static void Define(DataSet& dataSet);
    static Grid List(DataGrid& grid, DataSet& dataSet);
};

} // namespace quenley
