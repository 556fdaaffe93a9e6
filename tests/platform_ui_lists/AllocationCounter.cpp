/*
 * Replaces the global operator new and delete so that allocations on a thread are counted while
 * that thread's flag is set.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace AllocationCounter {

std::size_t& Count()
{
    thread_local std::size_t count = 0;
    return count;
}

bool& Counting()
{
    thread_local bool counting = false;
    return counting;
}

} // namespace AllocationCounter

void* operator new(std::size_t size)
{
    if (AllocationCounter::Counting())
        ++AllocationCounter::Count();
    // malloc may return null for zero bytes, which would look like a failure here.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
