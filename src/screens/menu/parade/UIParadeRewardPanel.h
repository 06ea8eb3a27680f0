#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/MenuServices.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class ScrollRect;
class SkeletonAnimation;
class SplinePath;
class Text;
}  // namespace engine

namespace Trelix6 {

struct UnifiedRewardData;

// The daily parade: a winding path of reward steps. The character stands on the spot of
// the last claimed step and walks on to the next; each step is claimed in turn, at once or
// after a rewarded ad. The main menu starts the track again on the first visit of a new
// local day.
class UIParadeRewardPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIParadeRewardPanel";
    // Slot looks: the reward marker (ListAnim) and the slot's frame (ListRootAnim).
    static constexpr const char* kHashDefault = "Normal";
    static constexpr const char* kHashObtain = "Obtain";
    static constexpr const char* kHashLock = "Lock";
    static constexpr const char* kHashIdle = "Idle";
    static constexpr const char* kHashIdleCurrent = "Current";
    static constexpr float kSlotAnimDelay = 0.1f;
    static constexpr float kWalkSpeed = 6.0f;            // world units per second along the path
    static constexpr float kUnitsPerWorldUnit = 100.0f;  // canvas units in one world unit
    static constexpr float kWalkStartDelay = 0.5f;
    static constexpr float kScrollSeconds = 0.667f;
    static constexpr float kScrollFactor = 1.3000001f;
    static constexpr float kScrollLead = 0.2f;
    static constexpr const char* kIdle = "idle_01";
    static constexpr const char* kRun = "run_01";
    static constexpr const char* kTimeLeftFormat = "{0:D02}:{1:D02}:{2:D02}";

    // One step's slot on the path.
    struct ItemAsset {
        engine::WeakRef<engine::Button> GetBtn;
        engine::WeakRef<engine::Animator> ListAnim;      // the reward marker
        engine::WeakRef<engine::Animator> ListRootAnim;  // the slot's frame
        engine::WeakRef<engine::Text> QuantityText;
    };

    explicit UIParadeRewardPanel(MenuServices services) : services_(std::move(services)) {}

    std::vector<ItemAsset> TheItemAssets;
    engine::WeakRef<engine::Button> CloseBtn;
    engine::WeakRef<engine::Text> GoldQuantity, TimeLeftText;
    engine::WeakRef<engine::CanvasGroup> TheGraphicRaycaster;
    engine::WeakRef<engine::ScrollRect> TheScrollRect;
    engine::WeakRef<engine::SkeletonAnimation> TheSkeletonGraphic;
    engine::WeakRef<engine::SplinePath> TheSpline;
    // Spots on the path as normalised spline positions: entry 0 the start, entry k + 1 step k.
    std::vector<float> SplineNormT;

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    void OnClickCloseBtn() { Close(); }
    void OnClickItemGetBtn(std::int32_t index);
    void OnReadyReward(std::int32_t nextRewardInt, bool needRewardDirector);
    void UpdateItems(bool needAnim);
    void UpdateGoldQuantity();
    void UpdateDailyTimeStamp();
    void PrepareNMoveToCharDirector(std::int32_t beginIdx);
    void MoveToCharDirector(std::int32_t beginIdx, std::function<void()> onCompleteAction);

    // The track's steps: rows of the reward table's parade index list, in order.
    std::int32_t StepCount() const { return static_cast<std::int32_t>(_paradeDataIndices.size()); }
    const UnifiedRewardData* Step(std::int32_t index) const;
    static std::int32_t ParadeRewardDay();
    // The view's vertical position that shows the spot at t.
    static float ScrollPositionFor(float t);
    // "hh:mm:ss" of the seconds left until local midnight.
    static std::string FormatTimeLeft(std::int64_t secondsLeft);
    // Where the character stands on the path now.
    float CharacterT() const { return charT_; }
    bool IsWalking() const { return walk_.isRunning(); }

private:
    engine::Routine etorCheckAD();
    engine::Routine etorDailyTimeStamp();
    engine::Routine etorMoveToChar(std::int32_t beginIdx, std::function<void()> onCompleteAction);
    void PlaceCharacter(float t);
    void ScrollTo(float normal);
    void SetInputOn(bool on);
    void SetScrollable(bool on);
    void SetCurrencyButtonsTouchable(bool on);
    void PlayCharacter(const char* animation, bool loop);
    void TriggerLater(const engine::WeakRef<engine::Animator>& animator, const char* trigger);
    float SpotT(std::int32_t index) const;
    void BuildPath();

    MenuServices services_;
    std::vector<std::int32_t> _paradeDataIndices;
    engine::RoutineHandle _crtCheckAD, _crtDailyTimeStamp;
    engine::RoutineHandle walk_, walkStart_;
    engine::WeakRef<engine::GameObject> charRoot_;
    float charT_ = 0.0f;
};

}  // namespace Trelix6
