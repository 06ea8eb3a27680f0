#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "play/controller/StageResultReport.h"

namespace Orvane {

// Turns stage results into queued reports for the game's API host.
class AccountManager {
public:
    static constexpr const char* kLevelSetPath = "LevelSet_6/index/format/json";
    static constexpr const char* kLevelSetMethod = "POST";

    static AccountManager& Instance();
    static void ResetForTests();

    // Queues one report and returns at once. `onComplete` (may be empty) is told true when
    // the host accepted it, false on a failed attempt or an unreadable reply, and nothing
    // when the reply's STATUS is false. `userData` is not sent.
    void LevelSet(const std::string& bundleID, const std::string& muid, const std::string& version, std::int32_t level,
                  bool isSuccess, std::int32_t ballCount, std::int32_t turnDownCount, const std::string& ballDataID,
                  std::int32_t levelgold, const std::optional<std::string>& userData, const std::string& nation,
                  std::int32_t lastChanceCount, std::int32_t destroyedBlockCount, std::int32_t totalBlockCount,
                  std::int32_t score, std::int32_t item1UseCount, std::int32_t item2UseCount,
                  std::int32_t item3UseCount, std::int32_t item4UseCount, std::int32_t item5UseCount,
                  std::function<void(bool)> onComplete);
    void LevelSet(const Trelix6::StageResultReport& report, std::function<void(bool)> onComplete);

    // The report's body.
    static nlohmann::json LevelSetBody(const Trelix6::StageResultReport& report);
    // What a reply text tells the report's caller.
    static void HandleLevelSetReply(const std::string& text, const std::function<void(bool)>& onComplete);
};

}  // namespace Orvane
