#pragma once

#include <cstddef>

namespace Tintara::Testing {

// Heap allocations made on this thread so far. Linking tintara_allocation_counter replaces the
// global operator new of the test binary to count them (idle frames must allocate nothing).
std::size_t AllocationCount();

// Allocations on this thread since the scope began.
class AllocationScope {
public:
    AllocationScope()
        : _start(AllocationCount())
    {
    }
    std::size_t Allocations() const { return AllocationCount() - _start; }

private:
    std::size_t _start;
};

} // namespace Tintara::Testing
