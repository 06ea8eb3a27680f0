#pragma once

#include <functional>
#include <vector>

#include "engine/Backend.h"

namespace engine {

// No window: input comes from queued actions (scripted runs, tests), drawing is skipped.
class HeadlessBackend : public Backend {
public:
    // Runs `action` in the input phase of the next frame.
    void queueInput(std::function<void(Engine&)> action) { pending_.push_back(std::move(action)); }
    void pollInput(Engine& engine) override;
    void render(Engine&) override { ++framesRendered_; }
    long long framesRendered() const { return framesRendered_; }

private:
    std::vector<std::function<void(Engine&)>> pending_;
    long long framesRendered_ = 0;
};

}  // namespace engine
