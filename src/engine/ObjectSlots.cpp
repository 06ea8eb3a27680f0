#include "engine/ObjectSlots.h"

#include <mutex>
#include <new>
#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t kGenerationStep = ObjectSlots::kFlags + 1u;
constexpr std::uint32_t kLastGeneration = ~ObjectSlots::kFlags;

// Objects may be made and freed on any thread; only the slot list is shared state.
struct SlotList {
    std::mutex mutex;
    std::vector<std::uint32_t> free;
    std::uint32_t made = 0;
    std::uint32_t inUse = 0;
};

SlotList& slotList() {
    static SlotList* list = new SlotList;  // never freed: objects may outlive static teardown
    return *list;
}

}  // namespace

std::uint32_t ObjectSlots::acquire() {
    SlotList& list = slotList();
    std::lock_guard lock(list.mutex);
    ++list.inUse;
    if (!list.free.empty()) {
        const std::uint32_t slot = list.free.back();
        list.free.pop_back();
        at(slot) = (at(slot) & ~kFlags) | kAlive;
        return slot;
    }
    const std::uint32_t slot = list.made;
    if ((slot >> kBlockBits) >= kMaxBlocks) throw std::bad_alloc();
    std::uint32_t*& block = s_blocks[slot >> kBlockBits];
    if (!block) block = new std::uint32_t[kBlockSize]();
    ++list.made;
    at(slot) = kAlive;
    return slot;
}

void ObjectSlots::release(std::uint32_t slot) {
    SlotList& list = slotList();
    std::lock_guard lock(list.mutex);
    --list.inUse;
    const std::uint32_t generation = at(slot) & ~kFlags;
    if (generation == kLastGeneration) {
        at(slot) = generation;  // retired: no later object could be told from this one
        return;
    }
    at(slot) = generation + kGenerationStep;
    list.free.push_back(slot);
}

std::uint32_t ObjectSlots::slotsInUse() {
    SlotList& list = slotList();
    std::lock_guard lock(list.mutex);
    return list.inUse;
}

}  // namespace engine
