#pragma once

#include <memory>
#include <vector>

namespace Tools::Pipeline::Detail {

// Makes elements without a value: the band that first writes a stretch of memory takes its page
// faults, instead of the allocating thread zeroing the whole buffer (a fault every 4 KB costs more
// than the work on it).
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept { }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A picture-sized working buffer whose new elements hold no value until written.
template <class T> using Buffer = std::vector<T, UninitialisedAllocator<T>>;

} // namespace Tools::Pipeline::Detail
