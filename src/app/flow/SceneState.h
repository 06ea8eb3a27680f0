#pragma once

#include <cstdint>
#include <string_view>

namespace Trelix6 {

// Which face of the main scene the player sees.
enum class SceneState : std::int32_t { Title = 0, Main = 1, Game = 2 };

constexpr std::string_view SceneStateName(SceneState s) {
    switch (s) {
        case SceneState::Title: return "Title";
        case SceneState::Main: return "Main";
        case SceneState::Game: return "Game";
    }
    return "?";
}

}  // namespace Trelix6
