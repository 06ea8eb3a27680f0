#pragma once

#include <cstdint>

namespace engine {

// Where weak references learn whether their object still lives, without counting references:
// one word per living object, in blocks that never move. A word holds the slot's generation,
// which moves on when its object is freed (so the slot's next object is told apart), and the
// object's alive and destroying marks. A slot whose generation has run out is not used again.
class ObjectSlots {
public:
    static constexpr std::uint32_t kDestroying = 1u;
    static constexpr std::uint32_t kAlive = 2u;
    static constexpr std::uint32_t kFlags = kDestroying | kAlive;

    // A slot for a new object: its word is the slot's generation, marked alive.
    static std::uint32_t acquire();
    // The object of `slot` is gone: the generation moves on and the slot is free again.
    static void release(std::uint32_t slot);

    static std::uint32_t word(std::uint32_t slot) { return s_blocks[slot >> kBlockBits][slot & kBlockMask]; }
    static void markDestroying(std::uint32_t slot) { at(slot) |= kDestroying; }
    static void markDead(std::uint32_t slot) { at(slot) &= ~kAlive; }

    static std::uint32_t slotsInUse();

private:
    static constexpr std::uint32_t kBlockBits = 12;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
    static constexpr std::uint32_t kBlockMask = kBlockSize - 1u;
    static constexpr std::uint32_t kMaxBlocks = 4096;

    static std::uint32_t& at(std::uint32_t slot) { return s_blocks[slot >> kBlockBits][slot & kBlockMask]; }

    static inline std::uint32_t* s_blocks[kMaxBlocks] = {};
};

}  // namespace engine
