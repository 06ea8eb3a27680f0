#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/base/Vector2.h"
#include "framework/halcyx/UIPanel.h"
#include "screens/menu/IGameGoldCounter.h"
#include "screens/play/PlayScreenPorts.h"
#include "screens/play/hud/ScoreStarRank.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class Canvas;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace Net::Orvane::Halcyx {
class UIPopup;
}
namespace Net::Orvane::Localization {
class LocalizeTMText;
}

namespace Trelix6 {

class GameManager;

// The heads-up panel of play: the Normal score with its bar and three stars, the Infinity
// score, best score and turn, the stage title, the mascot at the launch point, the
// speed-up banner, the aiming and volley button rows, the gold and pause buttons, and the
// pop-ups it holds. Its widgets are the objects below it named after its fields.
class UIGameMainPanel : public Net::Orvane::Halcyx::UIPanel, public IGameGoldCounter {
public:
    static constexpr const char* kTypeName = "UIGameMainPanel";
    static constexpr float kMascotMoveSeconds = 0.334f;
    static constexpr float kHelpTextDelay = 0.334f;
    static constexpr float kIntroHelpDelay = 1.0f;
    static constexpr float kStarSoundDelay = 0.7f;
    static constexpr int kStarSound = 17;
    static constexpr int kIntroHelpStage = 0;
    static constexpr int kItemHelpStage = 4;
    // The pop-ups the panel holds, by field.
    static constexpr std::array<const char*, 4> kHeldPopups = {"TheUIGameItemPurchasePanel", "TheUIGameLastChancePanel",
                                                               "TheUIGameItemHelpPanel", "TheUIGameIntroHelpPanel"};

    explicit UIGameMainPanel(std::shared_ptr<const PlayScreenPorts> ports) : ports_(std::move(ports)) {}

    void OnCreate() override;
    void Open() override;
    bool Close() override;

    void OnAllBallReady(std::int32_t turnCount);
    void OnShootingBall();
    void UpdateScore();
    void UpdateMascotPos(float offset);
    void DoGameSpeedAutoUp(bool needStop);
    void UpdateCharSkel();
    void PlayMascot(std::string_view animation, bool loop);
    void OverayGoldBtn(bool isOverlay, bool needButton);
    void OnClickPauseBtn();
    void SetGatherInteractable(bool interactable);
    // The gift box hidden and at rest again (the gift-box chance closes with it).
    void ResetShowWarningGiftBox();
    // The pause on an app pause, unless something else holds the screen.
    void OnHudAppPause(bool paused);
    // Whether the pause check on an app pause would open the pause pop-up now.
    bool ShouldPauseOnAppPause() const;

    // Read by tests and scripts.
    std::int32_t LastRankCount() const { return rank_.LastRankCount(); }
    float TargetScoreBarValue() const { return targetScoreBarValue_; }
    float ScoreBarValue() const;
    bool OpenFirstAllBallReady() const { return openFirstAllBallReady_; }

    // The gold counter of the Game state, written by the main menu's counter service.
    void SetGoldText(const std::string& text) override;
    engine::Vector3 GoldIconWorldPosition() const override;
    void PopGoldCounter() override;

    void onCreate() override;
    void onDestroy() override;
    void lateUpdate() override;
    void onDisable() override;

private:

    GameManager* manager() const;
    engine::GameObject* field(std::string_view name) const;
    template <class T>
    T* widget(std::string_view name) const;
    engine::Animator* anim(std::string_view name) const;
    void trigger(std::string_view animatorField, const char* trigger) const;
    void setActive(std::string_view name, bool on) const;
    void setText(std::string_view name, const std::string& text) const;
    void setRegistryActive(std::string_view field, bool on) const;
    void setLabelKey(std::string_view name, const std::string& key, std::int64_t value) const;
    engine::Animator* stageTextAnim() const;

    void openModeGroups();
    void openNormalTutorials(std::int32_t dataIndex);
    void layoutTitle();
    void updateText();
    void resetScoreStarRank();
    void applyStarSteps(const std::vector<ScoreStarRank::Step>& steps);
    void closeHeldPopups();
    void doShowHideLowerUI(const char* hideAnim, const char* showAnim, bool needScoreAnim);
    void onClickGatherBtn();
    void closeStage1HelpText();

    engine::Routine etorChangeScoreStarRank(int star, float delay);
    engine::Routine etorShowHideLowerUI(std::string hideAnim, std::string showAnim, bool needScoreAnim, int mode);
    engine::Routine etorGameSpeedAutoUp();
    engine::Routine etorUpdateMascotPos(float from, float to);

    std::shared_ptr<const PlayScreenPorts> ports_;
    ScoreStarRank rank_;
    bool openFirstAllBallReady_ = false;
    bool isShootingScrollBar_ = true;
    bool closing_ = false;
    float targetScoreBarValue_ = 0.0f;
    float scoreBarVelocity_ = 0.0f;
    engine::RoutineHandle crtUpdateMascotPos_, crtGameSpeedAutoUp_, crtShowHideLowerUI_;
    std::array<engine::RoutineHandle, 3> crtStars_;
};

}  // namespace Trelix6
