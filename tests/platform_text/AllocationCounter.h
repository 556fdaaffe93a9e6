#pragma once

namespace Tintara::Testing {

// Heap allocations made so far by this test binary (operator new is replaced in AllocationCounter.cpp).
long AllocationCount();

} // namespace Tintara::Testing
