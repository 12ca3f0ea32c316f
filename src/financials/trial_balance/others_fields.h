#pragma once

#include "platform/data/data_source.h"
#include "platform/data/query.h"

#include <initializer_list>
#include <optional>

namespace quenley {

/// For an update of a row that a window read some time ago: each of `fields` that the window left as it read it is
/// written with the value `stored` now, so that the save changes only what was changed in the window and keeps what a
/// colleague changed meanwhile in the others. Nothing is done when the row is no longer stored.
void KeepOthersFields(const Change& change, Query& statement, const std::optional<Record>& stored,
                      std::initializer_list<QString> fields);

} // namespace quenley
