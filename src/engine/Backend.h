#pragma once

namespace engine {

class Engine;

// What a platform backend does each frame: feed input, draw.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void pollInput(Engine& engine) = 0;
    virtual void render(Engine& engine) = 0;
    virtual bool quitRequested() const { return false; }
};

}  // namespace engine
