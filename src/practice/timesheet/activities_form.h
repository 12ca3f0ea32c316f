#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// The activities that work is recorded on, with the price, minimum and rounding step that billing follows and the
/// service that an activity bills as. Only who may change the nomenclatures changes them; the others read.
class TTimesheetFormActivities : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TTimesheetFormActivities)

public:
    /// The codes of ACTIVITY_PRICE_FORMATION.
    enum TPriceCalculation : int { pcNoPrice = 0, pcFromQuantity = 1, pcFixedPrice = 2 };

    TTimesheetFormActivities();

    DataSet& fbqProducts = AddDataSet();

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
};

} // namespace quenley
