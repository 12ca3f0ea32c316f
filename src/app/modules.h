#pragma once

namespace quenley {

/// Calls the Register function of every module that the program consists of.
void RegisterModules();

} // namespace quenley
