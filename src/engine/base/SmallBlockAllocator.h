#pragma once

#include <cstddef>

#include "engine/base/SmallBlockPool.h"

namespace engine {

// A standard allocator over SmallBlockPool (for std::allocate_shared and containers).
template <class T>
struct SmallBlockAllocator {
    using value_type = T;

    SmallBlockAllocator() = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t n) { return static_cast<T*>(SmallBlockPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SmallBlockPool::release(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const SmallBlockAllocator<U>&) const noexcept { return true; }
};

}  // namespace engine
