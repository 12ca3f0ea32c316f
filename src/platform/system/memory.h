#pragma once

#include <cstddef>

namespace quenley {

/// Tells the system that a large block of our own will be filled whole, so that it may back the block with large
/// pages: filling it then takes far fewer page faults. Small blocks are left alone.
void adviseLargePages(void* block, size_t bytes);

} // namespace quenley
