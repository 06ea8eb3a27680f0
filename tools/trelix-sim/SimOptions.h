#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/tables/GameModeType.h"

namespace trelix_sim {

// The simulator's command line.
struct SimOptions {
    Trelix6::GameModeType Mode = Trelix6::GameModeType::Normal;
    std::optional<int> Stage;  // 1-based stage number
    std::optional<int> Level;  // 1-based rescue level
    std::optional<std::filesystem::path> Map;
    // The two- and three-star scores of a --map stage; without them a map stage earns no stars.
    std::optional<std::pair<int, int>> Stars;
    std::uint32_t Seed = 0;
    std::vector<float> Aims{0.0f};  // degrees from straight up, positive to the right
    int Turns = 500;
    std::optional<int> Balls;
    std::optional<std::string> Ball;
    std::optional<int> Variant;  // stage-table variant, 0 (A) or 1 (B); default: the new record's draw
    int LastChances = 0;
    float Dt = 1.0f / 70.0f;
    std::optional<std::filesystem::path> Content;
    bool Help = false;
    bool Solve = false;      // let the simulated player find the shots
    int SolveAngles = 61;    // angles tried a turn, from -85 to 85 degrees, before refining
    int SolveResync = 1;     // turns between replays from the start

    // Fills options from argv; false with the reason in error.
    static bool Parse(int argc, char** argv, SimOptions& options, std::string& error);
    static const char* Usage();
};

}  // namespace trelix_sim
