#pragma once

#include "platform/system/on_demand_library.h"

namespace quenley {

/// The archive library, opened on the first call of a reader or a writer and shared by both.
inline OnDemandLibrary& libarchive()
{
    static OnDemandLibrary library(QUENLEY_ARCHIVE_SONAME);
    return library;
}

} // namespace quenley

#define ARCHIVE_FUNCTION(name) QUENLEY_ON_DEMAND(quenley::libarchive(), name)
