#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/boot/ScriptCommand.h"

namespace engine {
class Engine;
class GameObject;
}

namespace Trelix6 {

// Plays a script against a running game, stepping the engine with a fixed frame time.
// Each step is logged; a failed expect or a refused tap prints the line and what was found
// and ends the run with status 1. Widgets are named by path, unique name or path tail.
class ScriptRunner {
public:
    enum class Outcome { Finished, Quit, Failed, FrameLimit };

    using Screenshot = std::function<bool(const std::filesystem::path&)>;

    // `step` runs one frame; it answers false once the frame limit is reached. Without
    // `screenshot` (headless) screenshots are logged and skipped.
    ScriptRunner(engine::Engine& engine, float frameSeconds, std::function<bool()> step, Screenshot screenshot = {})
        : engine_(engine), dt_(frameSeconds), step_(std::move(step)), screenshot_(std::move(screenshot)) {}

    Outcome Run(const std::vector<ScriptCommand>& commands);
    const std::string& Failure() const { return failure_; }

private:
    bool Execute(const ScriptCommand& c, bool& quit);
    bool Frames(long long n);
    bool Fail(const ScriptCommand& c, const std::string& found);
    bool Aim(const ScriptCommand& c);
    // The object a command names (full path, unique name or path tail); fails the line
    // with every match when the name is ambiguous.
    bool Find(const ScriptCommand& c, engine::GameObject*& out);
    std::string StateName() const;

    engine::Engine& engine_;
    float dt_;
    std::function<bool()> step_;
    Screenshot screenshot_;
    bool limitHit_ = false;
    std::string failure_;
};

}  // namespace Trelix6
