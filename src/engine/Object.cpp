/*
 * Gives each object its id, liveness token and slot, and ends the last two when it is destroyed.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<ObjectLife>()), slot_(ObjectSlots::acquire()) {}

Object::~Object() {
    life_->alive = false;
    ObjectSlots::release(slot_);
}

}  // namespace engine
