#pragma once

#include <cstddef>

// Counts heap allocations on this thread while a scope is open, to show that idle frames allocate nothing.
namespace AllocationCounter {

std::size_t& Count();
bool& Counting();

class Scope {
public:
    Scope()
    {
        Count() = 0;
        Counting() = true;
    }
    ~Scope() { Counting() = false; }
    std::size_t Allocations() const { return Count(); }
};

} // namespace AllocationCounter
