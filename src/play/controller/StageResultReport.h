#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Trelix6 {

// One stage-result report for the server's queue: the arguments of the report call, by name.
struct StageResultReport {
    std::string BundleID;
    std::string Muid;
    std::string Version;
    std::int32_t Level = 0;
    bool IsSuccess = false;
    std::int32_t BallCount = 0;
    std::int32_t TurnDownCount = 0;
    std::string BallDataID;
    std::int32_t LevelGold = 0;
    std::optional<std::string> UserData;  // never sent
    std::string Nation;
    std::int32_t LastChanceCount = 0;
    std::int32_t DestroyedBlockCount = 0;
    std::int32_t TotalBlockCount = 0;
    std::int32_t Score = 0;
    std::int32_t Item1UseCount = 0;
    std::int32_t Item2UseCount = 0;
    std::int32_t Item3UseCount = 0;
    std::int32_t Item4UseCount = 0;
    std::int32_t Item5UseCount = 0;
};

}  // namespace Trelix6
