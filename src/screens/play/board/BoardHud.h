#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "play/controller/IGameScreens.h"
#include "play/world/IGameHud.h"
#include "screens/play/board/BoardFlow.h"

namespace Trelix6 {

class GameManager;

// The board's own heads-up line and result line, drawn in the world above and over the
// board: the stage title, the score and the turn, the ball count at the launcher, the
// bottom-row warning and the speed-up notice; at the end of a game a result line with its
// stars and one or two answers (retry, go on) that a tap picks. The last-chance offer is
// declined at once, so a lost game goes straight to its result.
class BoardHud : public IGameHud, public IGameScreens {
public:
    enum class Result { None, NormalClear, NormalFailed, InfinityEnd, RescueClear, RescueFailed };
    enum class Action { None, Retry, Next };
    // Taps on the result are taken this long after it shows (unscaled seconds), so a
    // release that ends the game does not also answer it.
    static constexpr float kResultTapDelay = 0.4f;

    // Where the lines go, in world units.
    struct Layout {
        float TitleY = 5.7f;
        float ScoreY = 4.75f;
        float HalfWidth = 3.45f;
        float ResultY = 0.6f;
        engine::Vector2 WarningCentre{0.0f, -4.16f};
        engine::Vector2 WarningSize{7.04f, 0.64f};
    };

    // Builds the lines under root and the ball-count label under the launcher.
    void Build(engine::GameObject& root, engine::GameObject& launcher, const Layout& layout);
    void Bind(GameManager* manager) { manager_ = manager; }
    void SetFlow(BoardFlow flow) { flow_ = std::move(flow); }

    // A tap on the board at a world point: answers the result when one is shown. True
    // when the tap was taken.
    bool OnBoardTap(engine::Vector3 world);
    Result ShownResult() const { return result_; }
    // The answer a tap at a world point would give now.
    Action ActionAt(engine::Vector3 world) const;

    // What the lines show (tests and scripts read the same objects by path).
    engine::WorldText* ScoreText() const { return scoreValue_.get(); }
    engine::WorldText* TurnText() const { return turn_.get(); }
    engine::WorldText* BallCountText() const { return ballCount_.get(); }
    engine::GameObject* ResultRoot() const { return resultRoot_.get(); }
    int LitStars() const;

    // IGameScreens
    void OpenGameMainPanel() override;
    void OnShootingBall() override {}
    void OnAllBallReady(std::int32_t turnCount) override;
    void EnableBallController() override {}
    void SetGatherInteractable(bool) override {}
    void ShowSelectedBallSprite(const std::string& spritePath) override;
    void SetInfinityModeButtonInteractable(bool) override {}
    void OpenLastChance() override;
    void OpenResultSuccess(std::int32_t clearRank, std::int32_t getRankMedalCount) override;
    void OpenResultFailure() override { showResult(Result::NormalFailed, 0); }
    void OpenInfinityResult() override { showResult(Result::InfinityEnd, 0); }
    void OpenRescueResultSuccess() override { showResult(Result::RescueClear, 0); }
    void OpenRescueResultFailure() override { showResult(Result::RescueFailed, 0); }
    void ReturnToMainMenu(std::string_view reason) override;

    // IGameHud
    void UpdateMascotPos(float) override {}
    void SetBallCountText(const std::string& text) override;
    void PopBallCountLabel() override {}
    void DoGameSpeedAutoUp(bool stop) override;
    void OnReturnBallFirstTouch() override {}
    void UpdateScore() override;
    void PlayMascot(std::string_view, bool) override {}
    bool IsPausePopupShown() const override { return false; }
    bool IsWarningGiftBoxRunning() const override { return false; }
    void ShowWarningGiftBox() override {}
    void SetWarningOverlay(bool shown) override;

private:
    struct Button {
        engine::WeakRef<engine::GameObject> Root;
        engine::WeakRef<engine::WorldText> Label;
        Action TheAction = Action::None;
    };

    void showResult(Result result, std::int32_t stars);
    void setTitle();
    void setKey(engine::WeakRef<engine::WorldText>& text, const std::string& key, std::int64_t arg, bool withArg);
    void layoutButtons(const std::vector<Action>& actions);
    void answer(Action action);
    engine::WorldText& text(engine::GameObject& parent, const char* name, engine::Vector2 at, float size,
                            engine::WorldText::Align align, int order, bool localised);

    Layout layout_;
    GameManager* manager_ = nullptr;
    BoardFlow flow_;
    Result result_ = Result::None;
    float resultShownAt_ = 0.0f;

    engine::WeakRef<engine::WorldText> title_, scoreLabel_, scoreValue_, turn_, ballCount_, speedUp_;
    engine::WeakRef<engine::SpriteRenderer> launcherSprite_, warning_;
    engine::WeakRef<engine::GameObject> resultRoot_;
    engine::WeakRef<engine::WorldText> resultTitle_, resultScoreLabel_, resultScore_;
    std::array<engine::WeakRef<engine::SpriteRenderer>, 3> stars_;
    std::array<Button, 2> buttons_;
};

}  // namespace Trelix6
