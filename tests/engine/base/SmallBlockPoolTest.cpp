/*
 * Checks that the block pool hands out aligned memory, reuses a released block for the next
 * request of the same size, and serves large requests too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/base/SmallBlockPool.h"

namespace engine {
namespace {

TEST(SmallBlockPoolTest, FreedBlocksComeBackForTheSameSizeClass) {
    std::vector<void*> blocks;
    for (std::size_t size : {1u, 16u, 17u, 200u, 2048u}) {
        void* p = SmallBlockPool::allocate(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << "size " << size;
        std::memset(p, 0xAB, size);
        SmallBlockPool::release(p, size);
        // This second allocation leaves the block in use, so the set below compares five blocks
        // that are all held at once.
        EXPECT_EQ(SmallBlockPool::allocate(size), p) << "size " << size << " is recycled";
        blocks.push_back(p);
    }
    std::set<void*> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(distinct.size(), blocks.size()) << "each class keeps its own blocks";
    const std::size_t sizes[] = {1u, 16u, 17u, 200u, 2048u};
    // Each release passes the size used to allocate, as the pool takes it from the caller.
    for (std::size_t i = 0; i < blocks.size(); ++i) SmallBlockPool::release(blocks[i], sizes[i]);
    // Larger blocks go straight to the heap and back.
    void* big = SmallBlockPool::allocate(100000);
    std::memset(big, 0, 100000);
    SmallBlockPool::release(big, 100000);
}

}  // namespace
}  // namespace engine
