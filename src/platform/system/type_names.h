#pragma once

#include <QString>

namespace quenley {

/// A symbol or a type_info::name() as it is written in C++.
QString demangle(const char* name);

} // namespace quenley
