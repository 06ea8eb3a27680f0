#pragma once

#include <functional>
#include <string>

#include "screens/menu/MenuServices.h"

namespace engine {
class GameObject;
}

namespace Trelix6 {

// What the shop and the rescue list ask of the application beyond the menu's own services:
// the heads-up panel's parts they touch in play, analytics and the rescue start. The
// application fills it in; an empty entry is a part that is not there (headless tests).
struct ShopServices {
    MenuServices Menu;
    // A copy of a template under a parent (the ball list's rows).
    std::function<engine::GameObject*(const std::string& templateName, engine::GameObject& parent)> Instantiate;

    // In play: the heads-up gold button lifted over the pop-ups (true) or put back (false).
    std::function<void(bool isOverlay)> OverlayGameGoldBtn;
    // Whether the in-play item purchase pop-up is showing; it keeps the gold button lifted.
    std::function<bool()> IsItemPurchaseShown;
    // In play: the heads-up mascot takes the selected ball's look.
    std::function<void()> UpdateGameMascot;

    // ApplicationManager.LogEventGoldSpend, and an event with one text parameter.
    std::function<void(const std::string& dataID)> LogEventGoldSpend;
    std::function<void(const std::string& name, const std::string& key, const std::string& value)> LogEvent;

    // Every ball of the ball pool given back, then Game in Rescue mode (the list's start).
    std::function<void()> DespawnAllBalls;
    std::function<void()> PlayRescue;
};

}  // namespace Trelix6
