#pragma once

#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/base/Vector2.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace Trelix6 {

class GameManager;

// The board's own labels in the world: the launcher's ball and its "x{0}" ball count, which
// stands on whichever side of the launch point keeps it on the screen, and the bottom-row
// warning. Logs each turn start with its score (tools and tests read the line).
class BoardHud {
public:
    // A launch point this far right of the bricks' start point puts the count on its left.
    static constexpr float kLabelFlipOffset = 5.888f;
    static constexpr float kLabelGap = 0.2f;

    struct Layout {
        engine::Vector2 WarningCentre{0.0f, -4.16f};
        engine::Vector2 WarningSize{7.04f, 0.64f};
        float BricksStartX = -3.2f;
    };

    // Builds the warning under root and the ball and its count under the launcher.
    void Build(engine::GameObject& root, engine::GameObject& launcher, const Layout& layout);
    void Bind(GameManager* manager) { manager_ = manager; }

    engine::WorldText* BallCountText() const { return ballCount_.get(); }
    bool BallCountOnLeft() const { return countOnLeft_; }

    void OpenGameMainPanel();
    void OnAllBallReady(std::int32_t turnCount);
    void ShowSelectedBallSprite(const std::string& spritePath);
    void SetBallCountText(const std::string& text);
    void OnReturnBallFirstTouch();
    void SetWarningOverlay(bool shown);

private:
    void placeCount(bool onLeft);

    Layout layout_;
    GameManager* manager_ = nullptr;
    bool countOnLeft_ = false;
    engine::WeakRef<engine::WorldText> ballCount_;
    engine::WeakRef<engine::SpriteRenderer> launcherSprite_, warning_;
};

}  // namespace Trelix6
