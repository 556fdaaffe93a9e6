#pragma once

#include <cstddef>

namespace Tintara::Testing {

// Heap allocations made on this thread so far (global operator new is counted in this test binary).
std::size_t AllocationCount();

} // namespace Tintara::Testing
