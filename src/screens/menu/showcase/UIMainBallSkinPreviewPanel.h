#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/base/Vector2.h"
#include "framework/halcyx/UIPanel.h"
#include "screens/menu/MenuServices.h"

namespace engine {
class Button;
class GameObject;
class ObjectPool;
class SkeletonAnimation;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace Net::Orvane::Localization {
class LocalizeTMText;
}

namespace Trelix6 {

class IMenuScreens;
class ObjectPreviewBrick;
struct BallData;

// The ball-skin showcase of the main screen: a ball the player does not own yet, shown in
// a short scene (its character runs in, fires a stream of that ball at a few preview
// bricks until they break, idles and runs off), with a button that buys it, the start
// button of the next stage and the rescue countdown. Each frame runs the step of its state.
class UIMainBallSkinPreviewPanel : public Net::Orvane::Halcyx::UIPanel {
public:
    static constexpr const char* kTypeName = "UIMainBallSkinPreviewPanel";
    enum class State : std::int32_t { Open = 0, Shooting = 1, Close = 2, BuyNSelect = 3, BrickCleared = 4 };

    static constexpr float kCharMovePointX = 8.0f;
    static constexpr float kRunSeconds = 0.667f;
    static constexpr float kShotInterval = 0.0667f;
    static constexpr float kBallSpeed = 15.0f;
    static constexpr float kRunTimeScale = 3.0f;
    static constexpr float kClearIdleWaitSeconds = 1.0f;
    static constexpr float kCelebrationSeconds = 5.0f;
    static constexpr std::int32_t kPreviewBrickHP = 10;
    static constexpr float kToastSeconds = 2.5f;
    static inline const std::array<const char*, 4> kIdleAnimNames{"idle_event_01", "idle_event_02", "idle_event_03",
                                                                  "idle_event_04"};

    // What the showcase needs from the application above it.
    struct Context {
        MenuServices Services;
        IMenuScreens* Screens = nullptr;
        // Whether the scene state machine exists, and whether its preview is the stage list.
        std::function<bool()> HasSceneStateManager;
        std::function<bool()> IsStageSelectPreview;
        // ApplicationManager.LogEventGoldSpend and one event with one text parameter.
        std::function<void(const std::string& dataID)> LogEventGoldSpend;
        std::function<void(const std::string& name, const std::string& param, const std::string& value)> LogEvent;
    };

    // The offer button.
    struct UIBallSkinBtnAsset {
        engine::WeakRef<engine::GameObject> ThisRTTrans;
        engine::WeakRef<engine::Button> TheBtn;
        engine::WeakRef<engine::Text> GoldText;
        engine::WeakRef<engine::GameObject> PriceRTTrans;
        engine::WeakRef<engine::GameObject> OwnRTTrans;
        engine::WeakRef<engine::SkeletonAnimation> TheSkel;
    };
    // One set of preview bricks under one parent.
    struct PreviewBricksArr {
        engine::WeakRef<engine::GameObject> Parent;
        std::vector<engine::WeakRef<ObjectPreviewBrick>> PreviewBricks;
    };
    // The scene: its root, the brick sets with one launch angle each, the character (whose
    // parent is moved) and the ball picture at the launch point.
    struct UIBallSkinGameAsset {
        engine::WeakRef<engine::GameObject> RootTrans;
        std::vector<PreviewBricksArr> ThePreviewBricksArr;
        std::vector<float> BallDirAngles;
        engine::WeakRef<engine::SkeletonAnimation> SkelAnim;
        engine::WeakRef<engine::SpriteRenderer> BallSprRend;
        // Where the fired balls fly: the scene's own parent, shown while the board is hidden.
        engine::WeakRef<engine::GameObject> BallParent;
    };

    explicit UIMainBallSkinPreviewPanel(Context context);
    ~UIMainBallSkinPreviewPanel() override;

    // The main scene's showcase (the menu's wiring reaches it through this).
    static UIMainBallSkinPreviewPanel* Instance();

    UIBallSkinBtnAsset TheUIBallSkinBtnAsset;
    UIBallSkinGameAsset TheUIBallSkinGameAsset;
    engine::WeakRef<engine::Button> ParadeRewardBtn, CurrencyStarRewardBtn, StartBtn, RescueBtn;
    engine::WeakRef<Net::Orvane::Localization::LocalizeTMText> StageStartLoc;
    engine::WeakRef<engine::Text> RescueTimeLeft, StarPassQuantity;

    // Scene content, set before creation: the path of the scene's root from the scene's
    // top, where the registry names none (the scene lives outside the panel's canvas).
    std::string GameAssetPath = "BallSkinGameAsset";

    void OnCreate() override;
    void Open() override;
    void PickData();
    void UpdateInfos();
    void actEnterCloseState();
    void ResetPreviewComponents();
    void OnBrickDestroy();
    void OnClickMainBallSkinAssetBtn();
    void OnClickStartBtn();
    void OnClickRescueBtn();
    void ChangeState(State newState) { TheState_ = newState; }

    State TheState() const { return TheState_; }
    bool AllBallOwn() const { return AllBallOwn_; }
    std::int32_t SelectedDataIndex() const { return SelectedDataIndex_; }
    std::int32_t SelectedBlockSetIndex() const { return SelectedBlockSetIndex_; }
    std::int32_t LiveBrickCount() const { return LiveBrickCount_; }
    engine::Vector2 ShootingDir() const { return shooting_.ShootingDir; }
    // The stage the start button plays for the highest opened stage index.
    static std::int32_t NextStageIndex(std::int32_t lastOpened);
    // The countdown's text for `nowTicks`: the time to the next local midnight.
    static std::string TimeLeftText(std::int64_t nowTicks);

    void update() override;
    void onDisable() override;

private:
    void FindWidgets();
    void FindGameAsset();
    void Wire(engine::WeakRef<engine::Button>& button, void (UIMainBallSkinPreviewPanel::*handler)());
    const BallData* SelectedBall() const;
    void ShowOwned(bool owned);
    void ApplySkin(engine::SkeletonAnimation* skel, const BallData& ball, float scale);
    void PlayCharacter(const char* animation, bool loop, float speed, int facing);

    void actEnterOpenState();
    void actEnterShootingState();
    void actEnterBrickClearedState();
    void actEnterBuyNSelectState();
    void BT_OpenState(float dt);
    void BT_ShootingState(float dt);
    void BT_BrickClearedState();
    void BT_BuyNSelectState();
    void FireOneBall();
    void SetCharacterX(float x);
    engine::ObjectPool* BallPool() const;
    engine::Routine etorDailyTimeStamp();

    Context context_;
    State TheState_ = State::Close;
    bool AllBallOwn_ = false;
    std::int32_t SelectedDataIndex_ = -1;
    std::int32_t SelectedBlockSetIndex_ = 0;
    std::int32_t LiveBrickCount_ = 0;
    struct {
        float Elapsed = 0.0f;
    } open_;
    struct {
        float Elapsed = 0.0f;
        engine::Vector2 ShootingDir{0.0f, 1.0f};
    } shooting_;
    struct {
        float BeginTime = 0.0f;
        std::int32_t State = 0;
    } buyNSelect_;
    struct {
        float BeginTime = 0.0f;
        std::int32_t StateInt = 0;
    } brickCleared_;
    engine::RoutineHandle _crtDailyTimeStamp;
};

}  // namespace Trelix6
