#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/ui/ListViewDataSource.h"
#include "framework/halcyx/UIPanel.h"
#include "screens/menu/MenuServices.h"
#include "screens/menu/NotificationType.h"
#include "screens/menu/UserRewardInfo.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class ObjectPool;
class RecyclingListView;
class Text;
}  // namespace engine

namespace Trelix6 {

class IGameGoldCounter;
class IMenuScreens;
class IPlatformLinks;

// The main menu: gold and star counters, the buttons to every other menu screen and to
// Infinity, the preview switch, free gold for an ad, share and more games, and the stage
// list it feeds. It also hosts the reward fly-in, the toasts and the gold counter, which
// the play screens use too, so they work while the menu is hidden.
class UIMainMenuPanel : public Net::Orvane::Halcyx::UIPanel, public engine::ListViewDataSource {
public:
    static constexpr const char* kTypeName = "UIMainMenuPanel";
    static constexpr const char* kRowTemplate = "StageSelectRow";
    static constexpr engine::Color kFrameTint{52.0f / 255.0f, 118.0f / 255.0f, 69.0f / 255.0f, 1.0f};  // #347645
    static constexpr int kFreeGoldAdKey = 1;  // the main menu's free-gold ad slot
    static constexpr float kIconInterval = 0.0334f;
    static constexpr float kGainLabelRise = 100.0f;  // one world unit above the counter
    static constexpr const char* kShareChooserTitle = "Share Via";
    static constexpr const char* kGainFormat = "+{0:#,##0;''}";

    // What the menu needs from outside, set when the scene makes it.
    struct Context {
        MenuServices Services;
        IMenuScreens* Screens = nullptr;
        IPlatformLinks* Links = nullptr;
        // A copy of a template under a parent (the stage list's rows).
        std::function<engine::GameObject*(const std::string& templateName, engine::GameObject& parent)> Instantiate;
        // The game's store page (shared) and the maker's page (more games).
        std::string ShareGameAddress = "market://details?id=com.trelix.game";
        std::string MoreGameAddress = "market://search?q=pub:Trelix";
        float RowHeight = 150.0f;
    };

    explicit UIMainMenuPanel(Context context);
    ~UIMainMenuPanel() override;

    // The main scene's one menu panel (play screens reach its services through it).
    static UIMainMenuPanel* Instance();

    // Widgets, by their names under the panel.
    engine::WeakRef<engine::RecyclingListView> TheStageListScroller;
    engine::WeakRef<engine::GameObject> GoldBtnCanvas;
    engine::WeakRef<engine::Text> GoldQuantityText;
    engine::WeakRef<engine::GameObject> GoldIconImage;
    engine::WeakRef<engine::Animator> MyGoldAnimator;
    engine::WeakRef<engine::Button> StageMenuBtn, BallSkinPreviewMenuBtn, BallShopBtn, SettingBtn, ADFreeGoldBtn,
        ShareBtn, MoregameBtn, InfinityModeBtn, RescueModeBtn, ParadeRewardBtn, CurrencyStarRewardBtn;
    engine::WeakRef<engine::Text> CurrencyStarQuantity;
    engine::WeakRef<engine::GameObject> TopBGRTTrans, BottomBGRTTrans;
    std::vector<engine::WeakRef<engine::Image>> ExceptMainOverlayFrameImages;
    // The stage buttons' backgrounds: a played stage and the stage to play next.
    std::string StageSelectClearSprite = "stageClear";
    std::string StageSelectProgressSprite = "stageProgress";

    static inline std::vector<std::string> kShareLocKeys{"RELEASE_01", "RELEASE_02", "RELEASE_03"};
    static inline float bannerHeight = 0.0f;

    void OnCreate() override;
    void Open() override;
    void Setup();
    void UpdateSkin();
    void UpdateCurrencyStar();
    void CheckParadeReward();
    void UpdateParadeReward();

    void OnClickADFreeGoldBtn(engine::Vector3 targetPos);
    void OnClickRescueModeBtn();
    void OnClickParadeRewardBtn();
    void OnClickCurrencyStarRewardBtn();
    void OnClickBallShopBtn();
    void OnClickSettingBtn();
    void OnClickShareBtn();
    void OnClickMoregameBtn();
    void OnClickInfinityModeBtn();
    void OnClickBallSkinPreviewMenuBtn();
    void OnClickStageMenuBtn();

    // Reward fly-in and gold counter.
    void DoUserRewardDirector(UserRewardInfo info);
    void DirectorUserRewardInfo(const UserRewardInfo& info);
    void OnChangeCurrencyGold(engine::Vector3 targetPos);
    void OnForceCurrencyGold();
    void UpdateGoldQuantityText(std::int64_t quantity);
    void OverayGoldBtn(bool isOverlay);
    std::int64_t PrevCurrencyGold() const { return _prevCurrencyGold; }
    // The heads-up panel's counter, written in the Game state.
    void SetGameGoldCounter(IGameGoldCounter* counter) { gameGold_ = counter; }

    // Toasts.
    void ShowNotifyLocKey(const std::string& locKey, engine::Color contentsColor, float showPeriod,
                          NotificationType pType, float scale, float holdOffsetY);
    void ShowNotifyMessage(const std::string& text, engine::Color contentsColor, float showPeriod,
                           NotificationType pType, float scale, float holdOffsetY);

    // The stage list.
    int rowCount(engine::RecyclingListView& view) override;
    float rowHeight(engine::RecyclingListView& view, int dataIndex) override;
    engine::ListRow& rowView(engine::RecyclingListView& view, int dataIndex) override;
    void ReloadStageList();
    // Stages of the stage table, and the player's stage records.
    std::int32_t StageCount() const;
    static std::int32_t StageRecordCount();
    void SelectStage(std::int32_t stageDataIndex);
    void OpenPage(const std::string& address);

    const MenuServices& Services() const { return context_.Services; }
    bool IsSetup() const { return _isSetup; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

private:
    MenuSceneState State() const;
    engine::GameObject* Registry(std::string_view field) const;
    engine::ObjectPool* Pool(std::string_view field) const;
    void WireButtons();
    void Wire(engine::WeakRef<engine::Button>& button, void (UIMainMenuPanel::*handler)());
    engine::Vector3 GoldTargetPosition() const;
    void PopGoldCounter();
    void ShowToast(const std::string& text, bool localise, engine::Color color, float period, NotificationType type,
                   float scale, float holdOffsetY);
    void FitToBanner();
    void RefreshInfinityButton();
    engine::Routine etorCheckUserRewardInfoQueue();

    Context context_;
    IGameGoldCounter* gameGold_ = nullptr;
    std::int32_t _itemTotalCount = 0;
    float _itemTemplateHeight = 0.0f;
    bool _isSetup = false;
    bool shownOnce_ = false;
    std::int64_t _prevCurrencyGold = 0;
    std::string _goldSB;
    engine::RoutineHandle pump_;
};

}  // namespace Trelix6
