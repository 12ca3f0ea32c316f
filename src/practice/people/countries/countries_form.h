#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// Countries with their regions, municipalities and settlements: four lists that are applied together.
class TNomCountriesFormEdit : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TNomCountriesFormEdit)

public:
    TNomCountriesFormEdit();

    DataSet& fbdsRegions = AddDataSet();
    DataSet& fbdsMunicipalities = AddDataSet();
    DataSet& fbdsSettlements = AddDataSet();

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
};

} // namespace quenley
