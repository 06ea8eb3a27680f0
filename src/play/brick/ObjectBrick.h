#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/tables/BlockColorData.h"
#include "data/tables/BlockData.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/colliders/Collider2DComponent.h"
#include "engine/pool/ObjectPool.h"
#include "play/brick/BrickLabel.h"
#include "play/core/SpriteView.h"

namespace Trelix6 {

class IPlayTables;
class ObjectBall;
class TXWorld;

// One brick on the board: falls into place, takes hits, drops a row per turn, tests the
// bottom and reports its destruction to the world.
class ObjectBrick : public engine::Behaviour {
public:
    enum class State : std::int32_t {
        None = 0, Appearance = 1, Ready = 2, Hit = 3, Destroy = 4, Dropdown = 5, Undo = 6,
        ExtraBall = 7, AbsorbExtraBall = 8
    };
    enum class ImageDirectorType : std::int32_t { Animator = 0, Spine = 1 };

    // One animated part of the rescue picture.
    struct ImageDirectorAsset {
        ImageDirectorType TheImageDirectorType = ImageDirectorType::Animator;
        std::string Name;  // the object name of its root
        bool RootActive = false;
        bool RootAnimActive = false;
        bool RootAnimEnabled = true;
        bool FireSwitchActive = false;
        std::vector<std::string> Triggers;                       // animator triggers fired
        std::vector<std::pair<std::string, bool>> SkeletonTrack;  // animations played or queued, looped
        std::string SortingLayer = "Default";
        engine::Vector3 RootPosition{};
        engine::Vector3 RootScale{1.0f, 1.0f, 1.0f};
    };
    struct RescueAsset {
        std::vector<ImageDirectorAsset> TheImageDirectorAssetArr;
        std::map<std::string, ImageDirectorAsset*> ImageDirectorDict;
    };

    static constexpr float kRotatePeriod = 2.0f;
    static constexpr const char* kClearTrigger = "Clear";
    static constexpr const char* kRopeDeath01Trigger = "RopeDeath_01";
    static constexpr const char* kRopeDeath02Trigger = "RopeDeath_02";
    static constexpr const char* kRopeExit01Trigger = "RopeExit_01";
    static constexpr const char* kRopeExit02Trigger = "RopeExit_02";
    // The state the "+{0}" label of a hit extra-ball item plays before it goes back to its pool.
    static constexpr const char* kExtraBallTextOpenState = "Base Layer.ExtraBallTextInst_Open";

    // Template parts.
    RescueAsset TheRescueAsset;
    SpriteView OverlayEffRenderer{.Present = false, .Enabled = false};
    bool HasEffDecos = false;
    bool EffDecosPlaying = false;
    std::vector<BrickLabel> TheTexts;
    engine::Collider2DComponent* TheCollider = nullptr;
    bool HasAnimator = false;
    std::string LastAnimatorTrigger;
    // Last, where the hit state below follows them: a ball's contact touches few lines.
    std::vector<SpriteView> TheRenderers{SpriteView{}};
    BrickLabel HPText;

    void SetWorld(TXWorld* world) { world_ = world; }
    TXWorld* World() const { return world_; }

    void Init(const BlockData& aBlockData, std::int32_t aHealthPoint, std::int32_t aGridIndex,
              std::int32_t aOriginHorzIndex, std::int32_t aOriginVertIndex, std::int32_t aHorzIndex,
              std::int32_t aVertIndex, const std::string& aColorID, float appearMomentumRatio);

    void ChangeDropdownState();
    void ChangeUndoState();
    void UpdatePosition();
    void UpdateColorize();
    void ChangeAbsorbExtraBallState();
    bool TestOverBoard(std::int32_t turnCount, bool& needWarning);
    void OnGameItem(int type);
    void Destroy(bool fromGameLogic);

    // Hits: by a ball (the answer comes back in reflectType) and by board effects.
    void OnBallContact(ObjectBall& aBall, std::int32_t& reflectType);
    void OnDamageAction(std::int32_t attackPoint);

    const BlockData& TheBlockData() const { return blockData_; }
    const std::string& DataID() const { return dataId_; }
    std::int32_t HealthPoint() const { return healthPoint_; }
    std::int32_t GridIndex() const { return gridIndex_; }
    std::int32_t HorzIndex() const { return horzIndex_; }
    std::int32_t VertIndex() const { return vertIndex_; }
    std::int32_t OriginHorzIndex() const { return originHorzIndex_; }
    std::int32_t OriginVertIndex() const { return originVertIndex_; }
    const std::string& ColorID() const { return colorId_; }
    bool IsDestroying() const { return isDestroying_; }
    State TheState() const { return state_; }
    std::int32_t ShieldOddIndex() const { return shieldOddIndex_; }
    bool IsItemTriggered() const { return isItemTriggered_; }
    bool IsShieldClosed() const;
    bool IsReady() const { return isReady_; }
    // Width and height in cells.
    int BigWidth() const;
    int BigHeight() const;
    // The brick origin of a cell.
    engine::Vector3 CellPosition(int column, int row) const;

    void update() override;
    void onDisable() override;

private:
    void initRescueImage();
    void UpdateFeature();
    void UpdateHPText(std::int32_t prevHP);
    void showHP(std::int32_t value);
    void EnableBrick(bool enable);
    void setLayer(int layer);
    engine::Vector3 position() const;
    void setY(float y);
    // By reference: the remembered colour is copied whole rather than handed back in halves.
    const engine::Color& healthColor() const;
    const engine::Color& lookUpHealthColor(const IPlayTables& tables, std::int32_t highest) const;
    const engine::Color& bandColor(const IPlayTables& tables, std::int32_t highest) const;

    void actAppearanceState();
    void BT_AppearanceState();
    void actReadyState();
    void actDropdownState();
    void BT_DropdownState();
    void actUndoState();
    void BT_UndoState();
    void actEnterExtraBallState();
    void BT_ExtraBallState();
    void actEnterAbsorbExtraBallState();
    void BT_AbsorbExtraBallState();
    void stepRotator();
    // The states whose update moves the brick.
    bool movingState() const {
        return state_ == State::Appearance || state_ == State::Dropdown || state_ == State::Undo ||
               state_ == State::ExtraBall || state_ == State::AbsorbExtraBall;
    }
    bool lookDownHolds() const;
    void fallOrPosition(float& targetY, bool& needPositioning, bool playDropSound);

    // A ball's contact beyond the quick plain hit.
    void contact(ObjectBall& aBall, std::int32_t& reflectType);
    bool quickPlainHit(const ObjectBall& aBall);
    [[gnu::noinline]] void finishQuickHit(const ObjectBall& aBall);
    void playHitSound(const ObjectBall& aBall);
    void onTriggerCommon(std::int32_t attackPoint, bool fromAction);
    void takeHit(std::int32_t attackPoint, long long frame);
    void colorize();
    void onItemTriggered();
    void startExtraBallItem();
    void showExtraBallText(std::int32_t count);
    void resetDamageBookkeeping(long long frame);
    void spawnEffect(engine::ObjectPool* pool, bool scaleByScreen);

    void DoTriggerHit();
    void startHitPulse(long long frame);
    void startHitPulse(long long frame, const engine::Color& from);
    void stepTriggerHit();
    void advanceHitPulse();
    [[gnu::noinline]] void settleHitPulse();  // a pulse's end: once a pulse, kept off its steps' path
    // The update of a brick that moves or turns.
    [[gnu::noinline]] void updateMoving(bool turning);
    bool hitPulseColorHolds() const;
    void setBodyColorUnderPulse(const engine::Color& color);
    void resumeUpdate() { setUpdatePaused(false); }
    void DoTriggerItem();
    engine::Routine etorTriggerItem();
    engine::Routine etorItemAppearanceFlash();
    engine::Routine etorEnterAppearance(float delay);
    engine::Routine etorUpdateHPText(std::int32_t prevHP);

    // The hit pulse: a hit starts it over, and the update moves it on from the next frame.
    // It was once a routine, and the body's fade-in routine still follows the routines'
    // order: whichever of the two was started last sets the colour of a frame they share.
    struct TriggerHitParam {
        float Elapsed = 0.0f;
        engine::Color From, To;
        bool Running = false;
        bool StartedAfterFadeIn = false;
        long long StartFrame = 0;
        long long ColorFrame = -1;  // the last frame whose body colour it set
    };
    // The last health colour looked up and the hit points it holds for: a hit asks for the
    // colour twice, once before and once after its damage, and most hits stay in the band.
    struct HealthColorMemo {
        const IPlayTables* Tables = nullptr;
        std::int32_t LowHP = 0, HighHP = -1, HighestHP = 0;
        engine::Color TheColor;
    };

    // How a ball's contact goes: a plain brick (no item, no armour) takes the short way, and
    // one tinted by its health (colorize_) the shortest.
    enum class ContactKind : std::uint8_t { PlainTinted, Plain, Other };

    // What a ball's contact reads and writes, together.
    TXWorld* world_ = nullptr;
    std::int32_t healthPoint_ = 0;
    ContactKind contactKind_ = ContactKind::Plain;
    // blockData_'s kind, copied here by Init.
    std::int32_t itemType_ = 0, actionType_ = 0;
    bool colorize_ = false;
    bool isDestroying_ = false;
    // The value HPText.Text shows, once written here (0 until then): a hit rewrites only the
    // digits it changes.
    bool hpTextShown_ = false;
    std::int32_t hpTextValue_ = 0;
    long long lastDamageActionFrameCount_ = -1;
    TriggerHitParam triggerHit_;
    mutable HealthColorMemo healthColorMemo_;

    std::unordered_set<std::int32_t> damageActionGridCache_;
    BlockData blockData_;
    std::string dataId_;
    std::int32_t gridIndex_ = 0;
    std::int32_t horzIndex_ = 0, vertIndex_ = 0;
    std::int32_t originHorzIndex_ = 0, originVertIndex_ = 0;
    std::string colorId_;
    const BlockColorData* blockColorData_ = nullptr;
    std::int32_t shieldOddIndex_ = 0;
    State state_ = State::None;
    float monmentum_ = 0.0f;
    float btTimeData_ = 0.0f;
    bool isItemTriggered_ = false;
    std::vector<engine::Vector3> rendererScales_;
    float appearMomentumRatio_ = 0.5f;
    float rotateElapsed_ = 0.0f;
    bool isReady_ = false;

    // Motion records of the appearance, drop and extra-ball fall.
    struct MotionParam {
        float Elapsed = 0.0f;
        float TargetYOffset = 0.0f;
        bool NeedPositioningState = false;
        bool NeedPreventDropdown = false;
    };
    MotionParam appearance_;
    MotionParam dropdown_;
    struct UndoParam {
        float Elapsed = 0.0f;
        std::vector<engine::Color> BeginColors, EndColors;
    } undo_;
    struct ExtraBallParam {
        bool NeedPositioningState = false;
        float TargetYOffset = 0.0f;
        engine::Vector2 MoveTargetPoint;
    } extraBall_;
    struct AbsorbParam {
        float ReturnVelocity = 0.0f;
        engine::Vector2 MoveTargetPoint;
    } absorb_;

    engine::RoutineHandle crtItemAppearanceFlash_, crtUpdateHPText_, crtTriggerItem_, crtEnterAppearance_;
};

}  // namespace Trelix6
