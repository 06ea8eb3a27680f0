/*
 * Carries the target scene state together with the settings for starting play, which
 * SceneStateManager copies only when the target is Game.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/flow/SceneState.h"
#include "data/tables/GameModeType.h"
#include "framework/message/IMessage.h"

namespace Trelix6 {

// The request to change the scene state.
class SceneChangeStateMessage : public Net::Orvane::Message::IMessage {
public:
    // SceneStateManager::SendMessage compares this exact text before its static_cast, so both must
    // change together.
    std::string_view ClassName() const override { return "SceneChangeStateMessage"; }

    SceneState TheSceneState = SceneState::Title;
    std::optional<std::string> StringValue;
    std::int32_t IntValue = 0;
    GameModeType TheGameModeType = GameModeType::Normal;
    bool IsFirstGameUser = false;
    bool NeedCheckAds = true;
    bool ForceAd = false;
};

}  // namespace Trelix6
