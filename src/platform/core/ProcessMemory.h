#pragma once

namespace Platform::Core::ProcessMemory {

// Blocks of a megabyte or more (pixels, decoded images, the driver's textures) get mappings of
// their own, which go back to the system when freed. Otherwise the allocator raises that threshold as
// large blocks come and go and keeps the freed ones in its heap, so a closed picture would stay resident.
// Called once at start, before other threads run.
void ReturnLargeBlocksWhenFreed();

// The process's resident memory now and at its peak, in kilobytes; zeros where the system does not say.
struct Resident {
    long CurrentKb = 0;
    long PeakKb = 0;
};
Resident ReadResident();

} // namespace Platform::Core::ProcessMemory
