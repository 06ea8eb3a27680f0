/*
 * Serves small blocks from per-thread free lists, one for each size class, and falls back to the
 * heap when a list is empty. Released blocks go to the front of their list, so the latest is
 * reused first.
 */
#include "engine/base/SmallBlockPool.h"

#include <array>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kClasses = SmallBlockPool::kMaxBlock / SmallBlockPool::kGranule;

// The link lives inside the free block itself, so the lists need no extra memory.
struct FreeBlock {
    FreeBlock* next;
};

// The free lists of one thread; what they hold goes back to the heap when the thread ends.
struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    ~FreeLists() {
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

FreeLists& lists() {
    thread_local FreeLists perThread;
    return perThread;
}

// Rounds up to a class index: 1 to 16 bytes give 0, 17 gives 1, 2048 gives 127. Size 0 would wrap
// around, so callers raise it to 1.
std::size_t classOf(std::size_t size) { return (size + SmallBlockPool::kGranule - 1) / SmallBlockPool::kGranule - 1; }

}  // namespace

void* SmallBlockPool::allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxBlock) return ::operator new(size);
    const std::size_t c = classOf(size);
    FreeBlock*& head = lists().heads[c];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    // Allocates the full class size, 32 bytes for a request of 20, so the block can later serve
    // any size in its class.
    return ::operator new((c + 1) * kGranule);
}

// The size must match the allocation, because it alone selects the list.
void SmallBlockPool::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kMaxBlock) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = lists().heads[classOf(size)];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = head;
    head = b;
}

}  // namespace engine
