#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "play/reward/RewardItem.h"
#include "screens/menu/MenuServices.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Net::Orvane::Localization {
class LocalizeTMText;
}

namespace Trelix6 {

// The seven-day reward calendar, offered at the first main-menu entry of a day: the days
// taken, today's and the days to come with their rewards. The get button, the back key or
// a watched ad (which doubles every amount) hands out today's reward, stamps the day and
// moves the calendar on by one day.
class UIDailyRewardPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIDailyRewardPanel";
    static constexpr std::int32_t kDays = 7;
    static constexpr float kAfterClaimSeconds = 0.667f;
    static constexpr const char* kGetStateName = "Base Layer.Get";

    // What the pop-up needs from outside.
    struct Context {
        MenuServices Services;
        // ApplicationManager.SetPreventEmpty: blocks (true) and unblocks every input.
        std::function<void(bool)> SetPreventEmpty;
    };

    struct UIRewardByTypeAsset {
        engine::WeakRef<engine::GameObject> GoldRoot;
        engine::WeakRef<engine::Text> GoldQuantityText;
        engine::WeakRef<engine::GameObject> ItemRoot;
        engine::WeakRef<engine::Image> ItemIconImage;
        engine::WeakRef<engine::Text> ItemQuantityText;
    };
    struct UIDailyRewardAsset {
        engine::WeakRef<engine::Image> BGImage;
        engine::WeakRef<engine::GameObject> TodayImage;
        engine::WeakRef<Net::Orvane::Localization::LocalizeTMText> DayTextLoc;
        UIRewardByTypeAsset TheUIRewardByTypeAsset;
        engine::WeakRef<engine::Animator> GetAnimator;
    };

    explicit UIDailyRewardPanel(Context context) : context_(std::move(context)) {}

    std::vector<UIDailyRewardAsset> TheUIDailyRewardAssets;
    engine::WeakRef<engine::Button> GetBtn, AD2XGetBtn;
    // Cell looks: taken and today's days, and the days to come.
    std::string DailyPastBGSpr = "panel/header";
    std::string DailyWillBGSpr = "panel/inset";

    void OnCreate() override;
    void Open() override;
    // Starts the claim (and stays open until it ends); while it runs, does nothing.
    bool Close() override;
    void OnClickGetBtn();
    void OnClickAD2XGetBtn();
    void OnUpdatePackageGold(std::int32_t quantity);
    void OnUpdatePackageItem(const std::string& key, std::int32_t quantity);

    bool IsGetAnimating() const { return _isGetAnimating; }
    bool IsRewardGoldDouble() const { return _isRewardGoldDouble; }
    // The table row shown and granted for a day index: the index wraps over the rows;
    // -1 for an empty table.
    static std::int32_t RowOfDay(std::int32_t day, std::int32_t rows);

private:
    void FindWidgets();
    void Wire(engine::WeakRef<engine::Button>& button, void (UIDailyRewardPanel::*handler)());
    const nlohmann::json* RewardOfDay(std::int32_t day) const;
    std::int32_t Day() const;
    void Grant();
    engine::Routine etorGet();

    Context context_;
    bool _isGetAnimating = false;
    bool _isRewardGoldDouble = false;
    RewardItem::QuantityDict _packageQuantityDict;
    std::int32_t _dispatchAssetIndex = 0;
    engine::RoutineHandle claim_;
};

}  // namespace Trelix6
