#pragma once

#include "ui/options/properties_frame.h"

namespace quenley {

/// The translation context that the pages of this folder share.
class TOptionPages
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)
};

inline constexpr auto kPages = "TOptionPages";

void RegisterGeneralPages();
void RegisterDatabasePages();
void RegisterVisualisationPages();
void RegisterItemPages();

} // namespace quenley
