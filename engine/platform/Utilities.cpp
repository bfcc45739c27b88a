/*
 * Multiplies the page count by the page size, or gives 0 when sysconf cannot report one of them.
 */
#include "engine/platform/Utilities.h"

#include <unistd.h>

namespace Engine
{
    std::uint64_t Utilities::GetPhysicalMemory()
    {
        long pages = sysconf(_SC_PHYS_PAGES);
        long pageSize = sysconf(_SC_PAGE_SIZE);
        if (pages <= 0 || pageSize <= 0)
            return 0;
        return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
}
