#include "engine/ObjectSlots.h"

#include <cstdlib>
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
        s_words[slot] = (s_words[slot] & ~kFlags) | kAlive;
        return slot;
    }
    const std::uint32_t slot = list.made;
    if (slot >= kMaxSlots) throw std::bad_alloc();
    if (!s_words) {
        // Zeroed pages from the system, backed as they are first written; never freed.
        s_words = static_cast<std::uint32_t*>(std::calloc(kMaxSlots, sizeof(std::uint32_t)));
        if (!s_words) throw std::bad_alloc();
    }
    ++list.made;
    s_words[slot] = kAlive;
    return slot;
}

void ObjectSlots::release(std::uint32_t slot) {
    SlotList& list = slotList();
    std::lock_guard lock(list.mutex);
    --list.inUse;
    s_lifeEnds.fetch_add(1, std::memory_order_relaxed);
    const std::uint32_t generation = s_words[slot] & ~kFlags;
    if (generation == kLastGeneration) {
        s_words[slot] = generation;  // retired: no later object could be told from this one
        return;
    }
    s_words[slot] = generation + kGenerationStep;
    list.free.push_back(slot);
}

std::uint32_t ObjectSlots::slotsInUse() {
    SlotList& list = slotList();
    std::lock_guard lock(list.mutex);
    return list.inUse;
}

}  // namespace engine
