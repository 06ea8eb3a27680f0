#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/analytics/AnalyticsGate.h"
#include "data/tables/GameModeType.h"

namespace Trelix6 {

// The names and parameters of the game's built analytics events.
class AnalyticsEvents {
public:
    using Event = AnalyticsGate::Event;

    // "1" for stage indices 0-299, "2" for 300-599, "3", "4", and "" from 1200 on.
    static std::string IndexBand(std::int32_t stageIndex);

    static Event InGameFlow(const std::string& key, const std::string& value);
    static Event Service(const std::string& key, const std::string& value);
    // The stage-end events of a finished Normal or Rescue game, in sending order.
    static std::vector<Event> LevelEnd(GameModeType mode, bool isSuccess, bool isFirstTouch, std::int32_t value);

    struct ItemUse {
        bool UseFirstChance = false;
        std::int32_t LastChanceRealLogCount = 0;
        std::int32_t ItemUseCounts[4] = {0, 0, 0, 0};
    };
    static std::vector<Event> LevelItem(std::int32_t value, const ItemUse& use);
    // `place` is "Main", or the mode name with "_Result" while a result panel is open.
    static std::vector<Event> GoldSpend(const std::string& dataID, const std::string& place);
};

}  // namespace Trelix6
