/*
 * Declares the tag editing window, which is set up entirely in its constructor.
 */
#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

class TNomTagsEditForm : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TNomTagsEditForm)

public:
    TNomTagsEditForm();
};

} // namespace quenley
