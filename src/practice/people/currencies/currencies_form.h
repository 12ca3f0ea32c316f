/*
 * Declares a grid form with its own translation context and constructor.
 */
#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

class TNomCurrencyFormEdit : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TNomCurrencyFormEdit)

public:
    TNomCurrencyFormEdit();
};

} // namespace quenley
