#pragma once

#include <cstdint>
#include <functional>

namespace Trelix6 {

// Where the board's result line leads: the application turns each into its scene-state
// message. An empty hook is a way out that is not wired; the board logs it and stays.
struct BoardFlow {
    std::function<void(std::int32_t stageIndex)> PlayNormalStage;
    std::function<void()> PlayInfinity;
    std::function<void()> PlayRescue;
    std::function<void()> GoToMainMenu;
};

}  // namespace Trelix6
