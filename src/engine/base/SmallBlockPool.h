#pragma once

#include <cstddef>

namespace engine {

// Recycles small heap blocks by size, so objects made and dropped every frame (routine
// frames and their states) stop costing an allocation once the pool has warmed up. Each
// thread keeps its own free lists; blocks go back to the lists of the thread that frees them.
class SmallBlockPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxBlock = 2048;  // larger requests go to the heap directly

    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept;
};

}  // namespace engine
