#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// Where weak references learn whether their object still lives, without counting references:
// one word per living object, in one table that never moves (its room is reserved once and
// the system backs only the pages in use), so a look-up is a single load. A word holds the
// slot's generation, which moves on when its object is freed (so the slot's next object is
// told apart), and the object's alive and destroying marks. A slot whose generation has run
// out is not used again.
class ObjectSlots {
public:
    static constexpr std::uint32_t kDestroying = 1u;
    static constexpr std::uint32_t kAlive = 2u;
    static constexpr std::uint32_t kFlags = kDestroying | kAlive;

    // A slot for a new object: its word is the slot's generation, marked alive.
    static std::uint32_t acquire();
    // The object of `slot` is gone: the generation moves on and the slot is free again.
    static void release(std::uint32_t slot);

    static std::uint32_t word(std::uint32_t slot) { return s_words[slot]; }
    static void markDestroying(std::uint32_t slot) { s_words[slot] |= kDestroying; }
    static void markDead(std::uint32_t slot) {
        s_words[slot] &= ~kAlive;
        s_lifeEnds.fetch_add(1, std::memory_order_relaxed);
    }
    // How many times an object was marked dead or its slot freed: the only events that turn
    // a weak reference null. A holder that saw the same count before finds every reference
    // it checked then as it was.
    static std::uint64_t lifeEnds() { return s_lifeEnds.load(std::memory_order_relaxed); }

    static std::uint32_t slotsInUse();

private:
    static constexpr std::uint32_t kMaxSlots = 1u << 24;

    static inline std::uint32_t* s_words = nullptr;
    static inline std::atomic<std::uint64_t> s_lifeEnds{0};
};

}  // namespace engine
