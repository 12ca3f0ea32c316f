#pragma once

#include "ui/templates/data/data_modules.h"

namespace quenley {

/// All tags, for a window to pick from.
class TNomTagsDM : public TTemplateDBDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TNomTagsDM)

public:
    TNomTagsDM();

    DataSet& fbqTags = AddDataSet();
};

} // namespace quenley
