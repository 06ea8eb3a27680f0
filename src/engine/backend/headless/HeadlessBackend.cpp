/*
 * Runs queued input actions; ones queued meanwhile wait for the next poll.
 */
#include "engine/backend/headless/HeadlessBackend.h"

namespace engine {

void HeadlessBackend::pollInput(Engine& engine) {
    auto actions = std::move(pending_);
    pending_.clear();
    for (auto& a : actions) a(engine);
}

}  // namespace engine
