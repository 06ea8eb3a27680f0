#pragma once

#include <string>

namespace engine {

class Scene;

// An additive scene load in progress. It completes in the frame after it was asked for;
// callers poll isDone().
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& sceneName() const { return sceneName_; }
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // Done and loaded; scene() is then the new scene (until it is unloaded).
    bool succeeded() const { return done_ && scene_ != nullptr; }
    Scene* scene() const { return scene_; }
    // Why a finished load failed; empty otherwise.
    const std::string& error() const { return error_; }

    void finish(Scene* scene, std::string error) {
        scene_ = scene;
        error_ = std::move(error);
        done_ = true;
    }

private:
    std::string sceneName_;
    Scene* scene_ = nullptr;
    std::string error_;
    bool done_ = false;
};

}  // namespace engine
