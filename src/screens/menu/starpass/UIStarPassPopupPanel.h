#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/ui/ListViewDataSource.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/MenuServices.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RecyclingListView;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace Trelix6 {

class UIStarPassCellViewItemPanel;
struct UnifiedRewardData;

// The star pass: a ladder of tiers, one more for every 30 stars, each with a reward in the
// first (free) row and one in the second (bonus) row, claimed once each. The list shows
// the highest tier at the top; the player's character climbs the ladder beside it to the
// highest tier reached when the pop-up opens, and every 7 s points at a reached tier whose
// reward is still waiting.
class UIStarPassPopupPanel : public Net::Orvane::Halcyx::UIPopupPanel, public engine::ListViewDataSource {
public:
    static constexpr const char* kTypeName = "UIStarPassPopupPanel";
    static constexpr const char* kRowTemplate = "UIStarPassCellViewItemPanel";
    static constexpr std::int32_t kStarPassEachBreakCount = 30;  // Constant.StarPassEachBreakCount
    static constexpr float kRowHeight = 120.0f;
    static constexpr float kUnitsPerWorldUnit = 100.0f;  // canvas units in one world unit
    static constexpr float kClimbSeconds = 0.6667f;
    static constexpr float kClimbAnimationSpeed = 6.0f;
    static constexpr float kDirectorCheckSeconds = 7.0f;
    static constexpr float kLadderScrollTiles = 50.0f;
    static constexpr const char* kIdle = "idle_01";
    static constexpr const char* kLadderUp = "Ladder/up_01";
    static constexpr const char* kLadderIdle = "Ladder/up_idle_01";
    static constexpr const char* kCatchVip = "Ladder/up_catch_L";
    static constexpr const char* kCatchFree = "Ladder/up_catch_R";
    static constexpr const char* kPointVip = "Ladder/up_point_L";
    static constexpr const char* kPointFree = "Ladder/up_point_R";

    // What the pop-up needs from outside, set when the scene makes it.
    struct Context {
        MenuServices Services;
        // A copy of a template under a parent (the tier rows).
        std::function<engine::GameObject*(const std::string& templateName, engine::GameObject& parent)> Instantiate;
    };

    explicit UIStarPassPopupPanel(Context context) : context_(std::move(context)) {}

    // Widgets, by their names under the pop-up.
    engine::WeakRef<engine::Button> CloseBtn;
    engine::WeakRef<engine::Image> LadderRawImage;
    engine::WeakRef<engine::CanvasGroup> TheGraphicRaycaster;
    engine::WeakRef<engine::SkeletonAnimation> TheSkeletonGraphic;
    engine::WeakRef<engine::RecyclingListView> TheScroller;
    engine::WeakRef<engine::Text> MyStarQuantity, MyGoldQuantity;
    std::vector<std::int32_t> StarPassDataIndices;
    // Alternating row backgrounds, by tier parity.
    std::array<engine::Color, 2> StarBGColors{engine::Color{0.17f, 0.2f, 0.22f, 1.0f},
                                              engine::Color{0.22f, 0.25f, 0.28f, 1.0f}};
    std::array<engine::Color, 2> VIPBGColors{engine::Color{0.44f, 0.28f, 0.84f, 0.35f},
                                             engine::Color{0.44f, 0.28f, 0.84f, 0.5f}};
    std::array<engine::Color, 2> FreeBGColors{engine::Color{0.08f, 0.1f, 0.11f, 1.0f},
                                              engine::Color{0.12f, 0.14f, 0.16f, 1.0f}};

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    void OnClickCloseBtn() { Close(); }

    void UpdateItems(bool needAnim);
    void UpdateGoldQuantity();
    void PrepareNMoveToCharDirector();
    // A claim from a row: the reward of tier `tier` in the second row (isVip) or the first.
    // Tiers not reached, or sides already claimed, are ignored.
    void ClaimTier(std::int32_t tier, bool isVip);

    // The list.
    int rowCount(engine::RecyclingListView& view) override;
    float rowHeight(engine::RecyclingListView& view, int dataIndex) override;
    engine::ListRow& rowView(engine::RecyclingListView& view, int dataIndex) override;

    std::int32_t TierCount() const { return static_cast<std::int32_t>(StarPassDataIndices.size()); }
    // The player's stars, and the tiers they reach.
    static std::int32_t StarCount();
    static std::int32_t ReachedTiers() { return StarCount() / kStarPassEachBreakCount; }
    // The reward rows of a tier: category StarPass (first row) or StarPassSub (second).
    static const UnifiedRewardData* RewardRow(std::int32_t tier, bool isVip);
    static bool IsClaimed(std::int32_t tier, bool isVip);

    // Where the climb ends: the list's normalised scroll position (0 = bottom) and the
    // character's height above the list's bottom, both in canvas units, for n reached tiers
    // with a visible height h and a content height H. Content that fits needs no scroll.
    struct ClimbTarget {
        float Normal = 0.0f;
        float CharOffset = 0.0f;
    };
    static ClimbTarget ClimbTargetFor(std::int32_t reached, float viewHeight, float contentHeight);

    int CharDirectorState() const { return _charDirectorState; }
    float CharOffsetY() const { return _charOffsetY; }
    const engine::Rect& UvRect() const { return _uvRect; }
    const MenuServices& Services() const { return context_.Services; }

    void lateUpdate() override;

private:
    engine::Routine etorClimb(ClimbTarget target);
    void PointAtWaitingTier();
    void PlayCharacter(const char* animation, bool loop, float speed);
    void SetInputOn(bool on);
    void SetCurrencyButtonsTouchable(bool on);
    void ShowSelectedBall();

    Context context_;
    float _itemTemplateHeight = kRowHeight;
    engine::Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    float _charOffsetY = 0.0f;  // canvas units above the list's bottom
    int _charDirectorState = 0;
    float _lastDirectorCheckTime = 0.0f;
    float ladderTileHeight_ = 60.0f;
    engine::WeakRef<engine::GameObject> charRoot_;
    engine::RoutineHandle climb_;
};

}  // namespace Trelix6
