/*
 * Sets glibc's allocator to a fixed mapping threshold, which does nothing on other C libraries,
 * and reads memory figures from Linux's status file.
 */
#include "platform/core/ProcessMemory.h"

#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform::Core::ProcessMemory {

void ReturnLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    // A fixed threshold also ends the allocator's raising of it.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

Resident ReadResident()
{
    Resident resident;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:")
            status >> resident.CurrentKb;
        else if (key == "VmHWM:")
            status >> resident.PeakKb;
        // Drops the unit after the number, or the rest of an unwanted line, leaving the next read
        // at a key.
        std::getline(status, key);
    }
    return resident;
}

} // namespace Platform::Core::ProcessMemory
