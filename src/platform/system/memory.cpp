#include "platform/system/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace quenley {

void adviseLargePages(void* block, size_t bytes)
{
    constexpr size_t kLargePage = size_t(2) << 20;
    if (bytes < kLargePage)
        return;
    // The advice applies to whole pages: those that lie inside the block.
    static const uintptr_t pageSize = sysconf(_SC_PAGESIZE);
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(pageSize - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace quenley
