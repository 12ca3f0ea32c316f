#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// All clients in one editable grid, for corrections in bulk, or to choose one.
class TCRMContractorsFormEdit : public TTemplateDBSDIGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFormEdit)

public:
    /// In the caller's transaction when given one.
    explicit TCRMContractorsFormEdit(Transaction* transaction = nullptr);

    /// Moves to that client; null stays where it is.
    void GoToRecord(const Value& contractorID);

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override { return {}; }
};

} // namespace quenley
