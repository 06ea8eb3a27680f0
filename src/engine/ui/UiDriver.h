#pragma once

#include <string>
#include <string_view>

#include "engine/base/Vector2.h"
#include "engine/ui/ClickResult.h"

namespace engine {

class Engine;
class GameObject;

// Works widgets by path for tests and scripted runs ("Canvas/Popup/CloseBtn", or a unique
// name or path tail as ObjectLookup takes: "CloseBtn", "Popup/CloseBtn"). Touches go
// through the engine's input like a finger's, one transition per frame, so each call runs
// the frames it needs: click = press (one frame) and release (one frame). A refused call
// does nothing, logs the reason as info and returns it.
class UiDriver {
public:
    explicit UiDriver(Engine& engine, float frameSeconds = 1.0f / 60.0f)
        : engine_(engine), dt_(frameSeconds) {}

    // Why a click on `path` would be refused now; Clicked when it would go through.
    ClickResult check(std::string_view path) const;
    ClickResult click(std::string_view path);

    ClickResult press(std::string_view path);
    // Raw touches at reference pixels (board aiming, drags off widgets).
    void pressAt(Vector2 referencePx);
    void dragTo(Vector2 referencePx);
    void dragBy(Vector2 delta);
    // Moves to the centre of the widget at `path`.
    ClickResult dragToWidget(std::string_view path);
    void release();
    void releaseAt(Vector2 referencePx);
    void frame() const;

    // The centre of the widget at `path` in reference pixels (false when missing).
    bool centreOf(std::string_view path, Vector2& out) const;

private:
    ClickResult refuse(std::string_view path, ClickResult r) const;
    GameObject* findObject(std::string_view path) const;

    Engine& engine_;
    float dt_;
};

}  // namespace engine
