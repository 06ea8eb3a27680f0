#pragma once

#include <string>

#include "engine/base/Vector3.h"

namespace Trelix6 {

// The heads-up panel's gold counter, which the main menu's counter service writes in the
// Game state: its text, the world position of its icon (where fly-ins land) and its pop.
class IGameGoldCounter {
public:
    virtual ~IGameGoldCounter() = default;
    virtual void SetGoldText(const std::string& text) = 0;
    virtual engine::Vector3 GoldIconWorldPosition() const = 0;
    virtual void PopGoldCounter() = 0;
};

}  // namespace Trelix6
