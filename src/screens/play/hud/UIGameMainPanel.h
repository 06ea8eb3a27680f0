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

class BallDragController;
class GameManager;
class UIBallControllerPanel;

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
    static constexpr std::int64_t kUndoPrice = 200;
    static constexpr const char* kUndoItemID = "ITM005";
    static constexpr int kUndoSound = 20;
    static constexpr int kUndoEndSound = 1;
    static constexpr float kUndoEndSoundDelay = 0.1f;
    static constexpr int kHalveItemSound = 11;
    static constexpr std::int32_t kFirstChanceBalls = 50;
    static constexpr float kFirstChanceEffectDelay = 0.5f;
    static constexpr float kItemFlightSeconds = 0.667f;
    static constexpr float kItemHoldSeconds = 0.334f;
    static constexpr float kItemFadeSeconds = 1.0f;
    static constexpr float kItemEffectAt = 0.7f;
    static constexpr float kItemFlightStartScale = 3.0f;
    static constexpr const char* kSlotField = "TheUIGameMainItemUseItemAssets";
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
    // The pause on an app pause, unless something else holds the screen.
    void OnHudAppPause(bool paused);
    // Whether the pause check on an app pause would open the pause pop-up now.
    bool ShouldPauseOnAppPause() const;

    // Item slots, undo, the first chance and the gift box.
    void UpdateGameItemInfo(int index);
    void OnClickItemUseBtn(int index);
    void UpdateUndoTurnBtnState();
    void OnClickUndoTurnBtn();
    void DoItemUndoTurn(bool needStop);
    void OnClickFirstChanceBtn();
    void ShowWarningGiftBox();
    // The gift box hidden and at rest again (the gift-box chance closes with it).
    void ResetShowWarningGiftBox();
    void OnClickWarningGiftBoxBtn();
    bool IsWarningGiftBoxRunning() const { return crtShowWarningGiftBox_.isRunning(); }
    bool IsItemActionRunning() const { return crtItemActionDirector_.isRunning(); }
    bool IsUndoRunning() const { return crtItemUndoTurn_.isRunning(); }

    // The aim slider and the row toggle.
    void OnValueChangedBallController(float ratio);
    void OnClickToggleShootingScrollbarBtn();
    // The slider and its catcher take input again (every turn start).
    void EnableBallController();
    float LerpValue() const { return lerpValue_; }
    bool IsShootingScrollBar() const { return isShootingScrollBar_; }
    UIBallControllerPanel* BallControllerPanel() const;

    // The pop-ups the panel holds.
    void OpenIntroHelp();
    void OpenItemHelp();
    void OpenItemPurchase();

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
    void update() override;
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
    engine::GameObject* heldPopup(std::string_view name) const;
    template <class T>
    T* openHeldPopup(std::string_view name);
    void wireOffers();

    engine::GameObject* slotField(int index, std::string_view name) const;
    void setSlotsShown(bool shown) const;
    void setSlotInteractable(int index, bool on) const;
    bool boardHasCountableBrick() const;
    void refreshSlotsAtTurnStart() const;
    void refreshSlotsAfterUse() const;
    void updateSlotVisibility(std::int32_t turnCount);
    void onItemEffect(int index);
    bool rewardedReady() const;
    void preventInput(bool block, bool& holder) const;
    void releaseInputBlocks();
    void steerFromSlider(UIBallControllerPanel& catcher);
    void placeGiftBox(engine::Vector2 referencePx, float scale) const;
    void afterFirstChanceAd();

    engine::Routine etorItemActionDirector(std::string icon, engine::Vector2 from, float fromScale, int index);
    engine::Routine etorItemUndoTurn();
    engine::Routine etorFirstChance();
    engine::Routine etorWarningGiftBox();

    engine::Routine etorChangeScoreStarRank(int star, float delay);
    engine::Routine etorShowHideLowerUI(std::string hideAnim, std::string showAnim, bool needScoreAnim, int mode);
    void swapAimingRows(const char* hideAnim, const char* showAnim);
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
    engine::RoutineHandle crtItemUndoTurn_, crtItemActionDirector_, crtShowWarningGiftBox_, crtFirstChance_,
        crtToggleRows_;
    float lerpValue_ = 0.0f;
    // Input blocks this panel holds, let go when it closes mid-sequence.
    bool itemActionBlocking_ = false;
    bool undoBlocking_ = false;
    bool firstChanceBlocking_ = false;
};

}  // namespace Trelix6
