/*
 * Runs the main menu: its buttons, reward fly-ins, gold counter, toasts, stage list and the fit of
 * the board under the banner. The application is reached through the context's services, and an
 * absent one is skipped or given a default. A reward passes from DoUserRewardDirector, through the
 * queue if there is one, to DirectorUserRewardInfo, which spawns icons carrying an arrival action.
 * The balance changes before the fly-in, and OnChangeCurrencyGold later shows the difference from
 * _prevCurrencyGold. The scene state decides whether this panel's counter or the game's is
 * written.
 */
#include "screens/menu/UIMainMenuPanel.h"

#include <cmath>
#include <exception>

#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/localization/CompositeFormat.h"
#include "framework/localization/LocalizeTMText.h"
#include "framework/randomize/SelectorExt.h"
#include "framework/sound/SoundManager.h"
#include "play/controller/GameManager.h"
#include "play/core/Constant.h"
#include "screens/menu/IGameGoldCounter.h"
#include "screens/menu/IMenuScreens.h"
#include "screens/menu/IPlatformLinks.h"
#include "screens/menu/UICommonNotification.h"
#include "screens/menu/UIGetRewardInfoItemPanel.h"
#include "screens/menu/UIStageSelectCellViewItemPanel.h"
#include "screens/menu/UserRewardItem.h"

namespace Trelix6 {

namespace {

using engine::Log;

// The panel behind Instance(), held weakly so that a destroyed panel reads as null.
engine::WeakRef<UIMainMenuPanel>& Registered() {
    static engine::WeakRef<UIMainMenuPanel> panel;
    return panel;
}

// A missing object and an object without the component both give an empty reference, which the
// code using the part tests for.
template <class T>
engine::WeakRef<T> Part(engine::GameObject& root, std::string_view path) {
    engine::GameObject* go = root.find(path);
    return engine::WeakRef<T>(go ? go->getComponent<T>() : nullptr);
}

engine::WeakRef<engine::GameObject> ObjectAt(engine::GameObject& root, std::string_view path) {
    return engine::WeakRef<engine::GameObject>(root.find(path));
}

// Reads the balance from the user data at each call, and gives 0 while there is none.
std::int64_t CurrentGold() {
    return UserData::HasInstance() ? UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold) : 0;
}

void PlayRewardSound() {
    if (Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(Constant::AudEffID_UserRewardGet, 1.0f);
}

void SetShown(const engine::WeakRef<engine::Button>& button, bool on) {
    if (engine::Button* b = button.get()) b->gameObject().setActive(on);
}

// Looks the key up first and the user's last language second. A gap at either step, or data that
// is not loaded, gives no value, and the caller chooses what to show instead.
std::optional<std::string> LocalisedText(const std::string& key) {
    if (!DataManager::HasInstance() || !UserData::HasInstance()) return std::nullopt;
    const auto& texts = DataManager::Instance().RawLocalizationDataCollection();
    if (!texts || !texts->LocalizationDataDict) return std::nullopt;
    const auto* row = texts->LocalizationDataDict->find(key);
    if (!row || !*row || !(*row)->Text) return std::nullopt;
    const auto* text = (*row)->Text->find(UserData::Instance().LastLanguage());
    if (!text || !*text) return std::nullopt;
    return **text;
}

}  // namespace

UIMainMenuPanel::UIMainMenuPanel(Context context) : context_(std::move(context)) { _goldSB.reserve(16); }

UIMainMenuPanel::~UIMainMenuPanel() {
    // Only the registered panel clears the entry; a second panel going away must leave the first
    // one's registration alone.
    if (Registered().get() == this) Registered().reset();
}

UIMainMenuPanel* UIMainMenuPanel::Instance() { return Registered().get(); }

MenuSceneState UIMainMenuPanel::State() const {
    // Without a scene-state service the menu counts as Main, so gold goes to this panel's own
    // counter.
    return context_.Services.SceneState ? context_.Services.SceneState() : MenuSceneState::Main;
}

engine::GameObject* UIMainMenuPanel::Registry(std::string_view field) const {
    return context_.Services.RegistryField ? context_.Services.RegistryField(field) : nullptr;
}

// Null when the registry has no such object or the object has no pool; callers then leave out the
// effect and carry on.
engine::ObjectPool* UIMainMenuPanel::Pool(std::string_view field) const {
    engine::GameObject* go = Registry(field);
    return go ? go->getComponent<engine::ObjectPool>() : nullptr;
}

// ---- creation and opening -------------------------------------------------------------

void UIMainMenuPanel::OnCreate() {
    // The first panel created stays registered; a later one works but is not what Instance()
    // returns.
    if (!Registered()) Registered() = this;
    engine::GameObject& root = gameObject();
    // These paths must match the scene's hierarchy. A renamed object raises no error: its
    // reference stays empty and that button or label simply stops responding.
    TheStageListScroller = Part<engine::RecyclingListView>(root, "StageList");
    GoldBtnCanvas = ObjectAt(root, "TopBG/GoldBtn");
    GoldQuantityText = Part<engine::Text>(root, "TopBG/GoldBtn/GoldQuantityText");
    GoldIconImage = ObjectAt(root, "TopBG/GoldBtn/GoldIconImage");
    MyGoldAnimator = Part<engine::Animator>(root, "TopBG/GoldBtn");
    CurrencyStarRewardBtn = Part<engine::Button>(root, "TopBG/CurrencyStarRewardBtn");
    CurrencyStarQuantity = Part<engine::Text>(root, "TopBG/CurrencyStarRewardBtn/CurrencyStarQuantity");
    SettingBtn = Part<engine::Button>(root, "TopBG/SettingBtn");
    TopBGRTTrans = ObjectAt(root, "TopBG");
    BottomBGRTTrans = ObjectAt(root, "BottomBG");
    InfinityModeBtn = Part<engine::Button>(root, "BottomBG/InfinityModeBtn");
    RescueModeBtn = Part<engine::Button>(root, "BottomBG/RescueModeBtn");
    BallShopBtn = Part<engine::Button>(root, "BottomBG/BallShopBtn");
    ParadeRewardBtn = Part<engine::Button>(root, "BottomBG/ParadeRewardBtn");
    ADFreeGoldBtn = Part<engine::Button>(root, "BottomBG/Links/ADFreeGoldBtn");
    ShareBtn = Part<engine::Button>(root, "BottomBG/Links/ShareBtn");
    MoregameBtn = Part<engine::Button>(root, "BottomBG/Links/MoregameBtn");
    StageMenuBtn = Part<engine::Button>(root, "StageMenuBtn");
    BallSkinPreviewMenuBtn = Part<engine::Button>(root, "BallSkinPreviewMenuBtn");
    ExceptMainOverlayFrameImages.clear();
    if (engine::GameObject* frame = root.find("StageListFrame"))
        if (auto* image = frame->getComponent<engine::Image>()) ExceptMainOverlayFrameImages.emplace_back(image);
    // Runs after the lookups, because wiring skips references that are still empty.
    WireButtons();

    // The stage list: rows of five, the last one short when the stage count is not a
    // multiple of five.
    _itemTotalCount = (StageCount() + UIStageSelectCellViewItemPanel::kCellsPerRow - 1) /
                      UIStageSelectCellViewItemPanel::kCellsPerRow;
    // The division above rounds up: 23 stages give (23 + 4) / 5 = 5 rows, 25 also give 5, and none
    // give 0. Count and height are both set before the panel becomes the data source, since
    // rowCount and rowHeight return them.
    _itemTemplateHeight = context_.RowHeight;
    if (engine::RecyclingListView* list = TheStageListScroller.get()) {
        list->setDataSource(this);
        // The list holds this listener, so it captures the list weakly and not as a counted owner
        // or a bare pointer.
        list->onSnapped().addListener([list = TheStageListScroller](int) {
            if (engine::RecyclingListView* l = list.get())
                if (engine::ScrollRect* sr = l->scrollRect()) sr->setInertia(true);
        });
    }
    UIPanel::OnCreate();
}

// Gives a button exactly one handler. The listener holds the panel weakly, so a click that arrives
// after the panel is gone does nothing.
void UIMainMenuPanel::Wire(engine::WeakRef<engine::Button>& button, void (UIMainMenuPanel::*handler)()) {
    engine::Button* b = button.get();
    if (!b) return;
    b->onClick().removeAllListeners();
    b->onClick().addListener([self = engine::WeakRef<UIMainMenuPanel>(this), handler] {
        if (UIMainMenuPanel* p = self.get()) (p->*handler)();
    });
}

void UIMainMenuPanel::WireButtons() {
    Wire(BallShopBtn, &UIMainMenuPanel::OnClickBallShopBtn);
    Wire(SettingBtn, &UIMainMenuPanel::OnClickSettingBtn);
    // Wired by hand because its handler takes a target position, which Wire's handler type has no
    // room for.
    if (engine::Button* b = ADFreeGoldBtn.get()) {
        b->onClick().removeAllListeners();
        // The zero target sends the gold to the gold counter.
        b->onClick().addListener([self = engine::WeakRef<UIMainMenuPanel>(this)] {
            if (UIMainMenuPanel* p = self.get()) p->OnClickADFreeGoldBtn({});
        });
    }
    Wire(ShareBtn, &UIMainMenuPanel::OnClickShareBtn);
    Wire(MoregameBtn, &UIMainMenuPanel::OnClickMoregameBtn);
    Wire(InfinityModeBtn, &UIMainMenuPanel::OnClickInfinityModeBtn);
    Wire(CurrencyStarRewardBtn, &UIMainMenuPanel::OnClickCurrencyStarRewardBtn);
    Wire(RescueModeBtn, &UIMainMenuPanel::OnClickRescueModeBtn);
    Wire(ParadeRewardBtn, &UIMainMenuPanel::OnClickParadeRewardBtn);
    Wire(StageMenuBtn, &UIMainMenuPanel::OnClickStageMenuBtn);
    Wire(BallSkinPreviewMenuBtn, &UIMainMenuPanel::OnClickBallSkinPreviewMenuBtn);
}

void UIMainMenuPanel::Open() {
    UIPanel::Open();
    UpdateSkin();
    // Once the free gold has been taken the button stays hidden; until then the ad check is given
    // the button to look after.
    if (UserData::HasInstance() && UserData::Instance().MainMenuFreeGold()) {
        SetShown(ADFreeGoldBtn, false);
    } else if (context_.Services.StartCheckAD) {
        context_.Services.StartCheckAD(*this, kFreeGoldAdKey, ADFreeGoldBtn.get());
    }
    // The stage list loads through a delayed call, after the rest of Open has run, and the panel
    // is looked up again then in case it has gone.
    engine::Engine::get().delayCall(0.0f, [self = engine::WeakRef<UIMainMenuPanel>(this)] {
        if (UIMainMenuPanel* p = self.get()) p->ReloadStageList();
    }, life());
    // Sets the label to the true balance with no gain effect, and makes that balance the base from
    // which later gains are counted.
    OnForceCurrencyGold();
    UpdateCurrencyStar();
    RefreshInfinityButton();
}

void UIMainMenuPanel::onEnable() {
    // The menu's own fly-in pump runs while it is shown.
    pump_ = startRoutine(etorCheckUserRewardInfoQueue());
}

// The pump loops without an end of its own, so it has to be stopped here. While hidden, this panel
// takes no rewards from the queue.
void UIMainMenuPanel::onDisable() { pump_.stop(); }

void UIMainMenuPanel::onDestroy() {
    if (Registered().get() == this) Registered().reset();
}

void UIMainMenuPanel::update() {
    // The flag is not cleared when the panel is hidden, so the layout work of Setup is not
    // repeated at the next showing.
    if (!shownOnce_) {
        shownOnce_ = true;
        Setup();
    }
    RefreshInfinityButton();
}

// The Infinity button waits for the Infinity maps.
void UIMainMenuPanel::RefreshInfinityButton() {
    engine::Button* b = InfinityModeBtn.get();
    GameManager* gm = GameManager::Instance();
    // Compared before writing, so the button is touched only when the answer changes. It follows
    // the preload both ways, and keeps its state while there is no game manager.
    if (b && gm && b->interactable() != gm->IsInfinityPreloaded()) b->setInteractable(gm->IsInfinityPreloaded());
}

void UIMainMenuPanel::Setup() {
    // Guards against a second run: FitToBanner moves the upper root from where it stands, so
    // repeating it could shift the root again.
    if (_isSetup) return;
    _isSetup = true;
    // Must be set before FitToBanner, which subtracts it from the free space.
    bannerHeight = context_.Services.BannerHeight ? context_.Services.BannerHeight() : 0.0f;
    if (context_.Services.ShowBanner) context_.Services.ShowBanner();
    FitToBanner();
}

// Moves the game's upper root below the banner and squeezes the board when the banner
// would cover its top.
void UIMainMenuPanel::FitToBanner() {
    engine::GameObject* upperLine = Registry("UpperLineRTTrans");
    engine::GameObject* lowerLine = Registry("LowerLineRTTrans");
    engine::GameObject* upperRoot = Registry("GameUIUpperRootRTTrans");
    engine::GameObject* screenAnchor = Registry("UpperScreenAnchorRTTrans");
    engine::GameObject* displayAnchor = Registry("UpperDisplayAnchorRTTrans");
    // The fit needs all five markers. Without them the shared scale values go back to full size,
    // since they could still hold an earlier squeeze, and the root is not moved.
    if (!upperLine || !lowerLine || !upperRoot || !screenAnchor || !displayAnchor) {
        Log::info("UIMainMenuPanel: no layout markers in this scene; the board keeps its size");
        Constant::ScreenYScaleFactor = 1.0f;
        Constant::GameGridSizeY = 0.64f;
        return;
    }
    // The root stays where it is when the two lines are 9 units apart. With the upper at 6 and the
    // lower at -5 the sum is -11 + 9, so it moves down by 2.
    const float u = upperLine->transform().position().y, l = lowerLine->transform().position().y;
    engine::Vector3 p = upperRoot->transform().position();
    const float y1 = p.y + (l - u) + 9.0f;
    p.y = y1;
    upperRoot->transform().setPosition(p);
    // The space left under the banner, whose height is divided by 100 to get world units. With the
    // screen anchor at 8, the display anchor at 7 and a banner of 150, it is 8 - 8.5 = -0.5. It is
    // measured after the root has moved, so an anchor below that root is read at its new place.
    const float r = screenAnchor->transform().position().y -
                    (displayAnchor->transform().position().y + bannerHeight / 100.0f);
    engine::GameObject* gameRoot = Registry("GameRoot");
    // A negative remainder is the overlap. At -0.5 the root drops another 0.5, the scale becomes
    // 8.5 / 9, about 0.944, and the grid height about 0.604. The remainder must stay above -9 for
    // the scale to be positive.
    if (r < 0.0f) {
        p.y = y1 + r;
        upperRoot->transform().setPosition(p);
        Constant::ScreenYScaleFactor = (9.0f - std::fabs(r)) / 9.0f;
        Constant::GameGridSizeY = Constant::ScreenYScaleFactor * 0.64f;
        // Only the height is squeezed, by the same factor as the grid size, so the drawn board and
        // the grid values agree.
        if (gameRoot) gameRoot->transform().setLocalScale({1.0f, Constant::ScreenYScaleFactor, 1.0f});
    } else {
        // Full size is written out here too, so a squeeze from an earlier fit does not remain.
        if (gameRoot) gameRoot->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        Constant::ScreenYScaleFactor = 1.0f;
        Constant::GameGridSizeY = 0.64f;
    }
    // The remainder is passed on whatever its sign; positive means free space.
    if (context_.Services.RefreshUIScreen) context_.Services.RefreshUIScreen(r);
}

void UIMainMenuPanel::UpdateSkin() {
    // During play the frame images keep the colour they have.
    if (State() == MenuSceneState::Game) return;
    const engine::Color tint = kFrameTint;
    for (auto& image : ExceptMainOverlayFrameImages)
        if (engine::Image* i = image.get()) i->setColor(tint);
}

void UIMainMenuPanel::UpdateCurrencyStar() {
    if (engine::Text* t = CurrencyStarQuantity.get()) {
        const std::int64_t stars =
            UserData::HasInstance() ? UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Star) : 0;
        t->setText(std::to_string(stars));
    }
}

void UIMainMenuPanel::CheckParadeReward() {
    if (UserData::HasInstance()) {
        const auto& record = UserData::Instance().ThePackedUserData();
        // The counter starts again at the first check of a new day. The stamp is renewed in the
        // same step, so further checks that day leave the progress alone.
        if (record && record->ThePackedServiceData &&
            UserData::IsBeforeToday(record->ThePackedServiceData->ParadeRewardDayResetTimeStamp)) {
            record->ThePackedServiceData->ParadeRewardDay = 0;
            record->ThePackedServiceData->ParadeRewardDayResetTimeStamp = UserData::TodayDayStamp();
            // Announced after both fields are set, so a listener does not see the new day count
            // with the old stamp.
            UserData::Instance().PropertyChanged();
        }
    }
    // Runs after the reset, so the button is judged by today's count.
    UpdateParadeReward();
}

void UIMainMenuPanel::UpdateParadeReward() {
    // Only rows of the Parade category count as steps. Without reward data there are none, which
    // hides the button.
    int steps = 0;
    if (DataManager::HasInstance())
        if (const auto& rewards = DataManager::Instance().RawUnifiedRewardDataCollection(); rewards && rewards->DataArray)
            for (const auto& row : *rewards->DataArray)
                if (row && row->Category == UnifiedRewardCategory::Parade) ++steps;
    std::int32_t day = 0;
    if (UserData::HasInstance())
        if (const auto& record = UserData::Instance().ThePackedUserData(); record && record->ThePackedServiceData)
            day = record->ThePackedServiceData->ParadeRewardDay;
    // With 7 steps the button shows for days 0 to 6 and goes once the seventh is taken.
    SetShown(ParadeRewardBtn, day < steps);
}

// ---- buttons --------------------------------------------------------------------------

void UIMainMenuPanel::OnClickADFreeGoldBtn(engine::Vector3 targetPos) {
    const MenuServices& s = context_.Services;
    if (!s.ShowRewarded) return;
    // The ad's callbacks come back later, so they hold the panel weakly and check it again.
    engine::WeakRef<UIMainMenuPanel> self(this);
    s.ShowRewarded(
        [self] {
            // Hidden as soon as the ad is started, so a second tap cannot start another.
            if (UIMainMenuPanel* p = self.get()) SetShown(p->ADFreeGoldBtn, false);
        },
        [self, targetPos] {
            UIMainMenuPanel* p = self.get();
            if (!p || !UserData::HasInstance()) return;
            UserData& user = UserData::Instance();
            // The flag and the new balance are both set before PropertyChanged, so one
            // notification covers them.
            user.SetMainMenuFreeGold(true);
            // The amount comes from the first gold row of the market data, and stays 0 if there is
            // no such row.
            std::int32_t quantity = 0;
            if (DataManager::HasInstance())
                if (const auto& market = DataManager::Instance().RawMarketDataCollection();
                    market && market->GoldTypeArray && !market->GoldTypeArray->empty() && market->GoldTypeArray->front())
                    quantity = market->GoldTypeArray->front()->RewardQuantity;
            // The balance is credited before the icons fly. The label still shows the old number,
            // and that gap is what OnChangeCurrencyGold turns into the gain.
            auto gold = user.GetCurrency(UnifiedInventoryCurrencyType::Gold);
            if (gold) gold->Quantity += quantity;
            user.PropertyChanged();
            if (p->context_.Services.LogEventService) p->context_.Services.LogEventService("Etc", "free_main");
            UserRewardInfo info;
            info.InventoryItem = gold;
            info.SubType = 0;
            info.Quantity = quantity;
            info.FromPos = p->context_.Services.LastSelectedPosition ? p->context_.Services.LastSelectedPosition()
                                                                     : engine::Vector3{};
            info.TargetPos = targetPos;
            p->DoUserRewardDirector(info);
        },
        {});
}

void UIMainMenuPanel::OnClickRescueModeBtn() {
    using Net::Orvane::Halcyx::UIPopup;
    UIPopup* top = UIPopup::LastPopupStack.Peek();
    // Only a result panel of play is closed to make way for the rescue list; other pop-ups stay
    // open. The impact ball state is switched off before the panel closes.
    if (top && context_.Services.IsResultPanel && context_.Services.IsResultPanel(*top)) {
        if (GameManager* gm = GameManager::Instance()) gm->SetImpactBallState(false);
        top->Close();
    }
    if (context_.Screens) context_.Screens->OpenRescueList();
}

void UIMainMenuPanel::OnClickParadeRewardBtn() {
    if (context_.Screens) context_.Screens->OpenParadeReward();
}

void UIMainMenuPanel::OnClickCurrencyStarRewardBtn() {
    if (context_.Screens) context_.Screens->OpenStarPass();
}

void UIMainMenuPanel::OnClickBallShopBtn() {
    if (context_.Screens) context_.Screens->OpenShop(IMenuScreens::ShopTab::Ball);
}

void UIMainMenuPanel::OnClickSettingBtn() {
    if (context_.Screens) context_.Screens->OpenSettings();
}

void UIMainMenuPanel::OnClickInfinityModeBtn() {
    // The showcase is put back before the scene changes to Infinity.
    if (context_.Screens) context_.Screens->ResetShowcase();
    if (context_.Services.PlayInfinity) context_.Services.PlayInfinity();
}

void UIMainMenuPanel::OnClickBallSkinPreviewMenuBtn() {
    // The two preview buttons take turns: each hides itself and shows the other, which leads back.
    SetShown(BallSkinPreviewMenuBtn, false);
    SetShown(StageMenuBtn, true);
    if (context_.Services.EnterBallSkinPreview) context_.Services.EnterBallSkinPreview();
}

void UIMainMenuPanel::OnClickStageMenuBtn() {
    // The showcase is reset before the stage list preview is entered, so its pieces are not left
    // out of place.
    if (context_.Screens) context_.Screens->ResetShowcase();
    SetShown(BallSkinPreviewMenuBtn, true);
    SetShown(StageMenuBtn, false);
    if (context_.Services.EnterStageSelectPreview) context_.Services.EnterStageSelectPreview();
}

void UIMainMenuPanel::OnClickShareBtn() {
    // A shuffle followed by taking the front picks a message at random. It reorders the shared key
    // list itself, so nothing may depend on that list's order.
    Net::Orvane::Randomize::SelectorExt::ShuffleList(kShareLocKeys);
    // A key without a translation gives an empty message, and the share still goes ahead.
    const std::string message = LocalisedText(kShareLocKeys.front()).value_or(std::string());
    if (!context_.Links) return;
    // A platform that refuses the share only costs the share.
    try {
        // The message is sent as the subject and the game's address as the text.
        context_.Links->ShareText(kShareChooserTitle, message, context_.ShareGameAddress);
    } catch (const std::exception& e) {
        Log::error(std::string("UIMainMenuPanel: the share was refused: ") + e.what());
    } catch (...) {
        Log::error("UIMainMenuPanel: the share was refused");
    }
}

void UIMainMenuPanel::OnClickMoregameBtn() { OpenPage(context_.MoreGameAddress); }

void UIMainMenuPanel::OpenPage(const std::string& address) {
    // An address that is not configured makes the button do nothing.
    if (!context_.Links || address.empty()) return;
    try {
        context_.Links->OpenPage(address);
    } catch (const std::exception& e) {
        Log::error(std::string("UIMainMenuPanel: the page did not open: ") + e.what());
    }
}

// ---- reward fly-in and gold counter ---------------------------------------------------

engine::Vector3 UIMainMenuPanel::GoldTargetPosition() const {
    // Follows the counter that is on screen. A zero vector means there is no target, as in Title
    // or when the counter's icon is missing.
    switch (State()) {
        case MenuSceneState::Game: return gameGold_ ? gameGold_->GoldIconWorldPosition() : engine::Vector3{};
        case MenuSceneState::Main:
            if (engine::GameObject* icon = GoldIconImage.get()) return icon->transform().position();
            return {};
        case MenuSceneState::Title: return {};
    }
    return {};
}

void UIMainMenuPanel::DoUserRewardDirector(UserRewardInfo info) {
    const engine::Vector3 zero{};
    const bool toCounter = info.ArrivalAction() != UserRewardInfo::Arrival::None;
    // A zero target stands for the counter, but only if the arrival acts on it; otherwise zero is
    // kept as given. The place is fixed now, before queueing, so the scene state at this call
    // decides it and not the state when the icons start.
    if (info.TargetPos.x == zero.x && info.TargetPos.y == zero.y && info.TargetPos.z == zero.z && toCounter)
        info.TargetPos = GoldTargetPosition();
    // Holds its own copy of the reward, since the queue may run it after the caller's is gone.
    auto start = [self = engine::WeakRef<UIMainMenuPanel>(this), info] {
        if (UIMainMenuPanel* p = self.get()) p->DirectorUserRewardInfo(info);
    };
    // Without a queue the fly-in starts at once.
    if (context_.Services.QueueRewardInfo)
        context_.Services.QueueRewardInfo(std::move(start));
    else
        start();
}

engine::Routine UIMainMenuPanel::etorCheckUserRewardInfoQueue() {
    while (true) {
        // Takes one entry a frame, so three queued rewards start on three successive frames. An
        // empty function means the queue has nothing.
        if (context_.Services.TakeRewardInfo)
            if (std::function<void()> next = context_.Services.TakeRewardInfo()) next();
        co_await engine::NextFrame{};
    }
}

void UIMainMenuPanel::DirectorUserRewardInfo(const UserRewardInfo& info) {
    const std::int32_t count = info.IconCount();
    UserRewardItem::DoneAction done;
    engine::WeakRef<UIMainMenuPanel> self(this);
    // PopCounter leaves the number alone and only animates it with a sound, while ChangeGold
    // brings the label up to the balance. For None the action stays empty.
    switch (info.ArrivalAction()) {
        case UserRewardInfo::Arrival::PopCounter:
            done = [self](engine::Vector3) {
                if (UIMainMenuPanel* p = self.get()) p->PopGoldCounter();
                PlayRewardSound();
            };
            break;
        case UserRewardInfo::Arrival::ChangeGold:
            done = [self](engine::Vector3 target) {
                if (UIMainMenuPanel* p = self.get()) p->OnChangeCurrencyGold(target);
            };
            break;
        case UserRewardInfo::Arrival::None: break;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // Icon i starts i intervals after the first, so they leave as a stream. Panel and pool are
        // looked up when each icon is due, since either may have gone by then.
        engine::Engine::get().delayCall(static_cast<float>(i) * kIconInterval, [self, info, done] {
            UIMainMenuPanel* p = self.get();
            engine::ObjectPool* pool = p ? p->Pool("UserRewardPool") : nullptr;
            if (!pool) return;
            UserRewardItem* icon = pool->spawn<UserRewardItem>(info.FromPos, 0.0f, p->Registry("UserRewardRoot"));
            // If the pool has no icon to give, this one is dropped and its arrival action does not
            // run.
            if (!icon) return;
            // The icon is told its pool before it opens, so it knows where to return when its
            // flight ends.
            icon->SetPool(pool);
            icon->Open(info.FromPos, info.TargetPos, info.InventoryItem, done);
        }, life());
    }
}

void UIMainMenuPanel::PopGoldCounter() {
    // In play the pop goes to the game's counter, if one is set; in Title and Main this panel's
    // own animator is triggered.
    if (State() == MenuSceneState::Game) {
        if (gameGold_) gameGold_->PopGoldCounter();
    } else if (engine::Animator* a = MyGoldAnimator.get()) {
        a->setTrigger("Pop");
    }
}

void UIMainMenuPanel::OnChangeCurrencyGold(engine::Vector3 targetPos) {
    // Comes before the gain test, so the counter pops even for an arrival that changes nothing.
    PopGoldCounter();
    const std::int64_t gold = CurrentGold();
    // In 64 bits, so a large balance cannot wrap the gain.
    const std::int64_t diff = gold - _prevCurrencyGold;
    // With 120 shown and 170 owned, the first icon's arrival shows a gain of 50 and sets the base
    // to 170; later icons of the same reward find 0 and stop here. A lower balance also stops
    // here, and is taken over by OnForceCurrencyGold.
    if (diff <= 0) return;
    PlayRewardSound();
    if (engine::ObjectPool* pool = Pool("GetRewardInfoItemPool")) {
        const engine::Vector3 at{targetPos.x, targetPos.y + kGainLabelRise, targetPos.z};
        if (auto* label = pool->spawn<UIGetRewardInfoItemPanel>(at, 0.0f, Registry("GetRewardInfoItemRoot"))) {
            // Must come before Open, whose routine ends by returning the label to this pool;
            // without it the label would only be switched off.
            label->SetPool(pool);
            label->Open(at, 0, Net::Orvane::Localization::CompositeFormat::Text(kGainFormat, {diff}));
        }
    }
    // Outside the pool test, so the number is brought up to date even when no gain label can be
    // shown.
    _prevCurrencyGold = gold;
    UpdateGoldQuantityText(gold);
}

void UIMainMenuPanel::OnForceCurrencyGold() {
    // Takes the balance in either direction, including after spending, with no pop, sound or gain
    // label.
    _prevCurrencyGold = CurrentGold();
    UpdateGoldQuantityText(_prevCurrencyGold);
}

void UIMainMenuPanel::UpdateGoldQuantityText(std::int64_t quantity) {
    // One member string is reused for each update, so the old digits must be cleared before the
    // new ones are added.
    _goldSB.clear();
    _goldSB += std::to_string(quantity);
    if (State() == MenuSceneState::Game) {
        if (gameGold_) gameGold_->SetGoldText(_goldSB);
    } else if (engine::Text* t = GoldQuantityText.get()) {
        t->setText(_goldSB);
    }
}

void UIMainMenuPanel::OverayGoldBtn(bool isOverlay) {
    engine::GameObject* go = GoldBtnCanvas.get();
    engine::Canvas* canvas = go ? go->getComponent<engine::Canvas>() : nullptr;
    if (!canvas) return;
    canvas->setOverrideSorting(true);
    // Sorting orders count within a layer, so 1 on UI_Over and 101 on UI belong to separate
    // scales. Layer and order have to change together.
    canvas->setSortingLayer(isOverlay ? "UI_Over" : "UI");
    canvas->setSortingOrder(isOverlay ? 1 : 101);
}

// ---- toasts ---------------------------------------------------------------------------

void UIMainMenuPanel::ShowNotifyLocKey(const std::string& locKey, engine::Color contentsColor, float showPeriod,
                                       NotificationType pType, float scale, float holdOffsetY) {
    // The text is a localisation key, so the toast's label is told to look it up.
    ShowToast(locKey, true, contentsColor, showPeriod, pType, scale, holdOffsetY);
}

void UIMainMenuPanel::ShowNotifyMessage(const std::string& text, engine::Color contentsColor, float showPeriod,
                                        NotificationType pType, float scale, float holdOffsetY) {
    // The text is shown as it stands, with no lookup.
    ShowToast(text, false, contentsColor, showPeriod, pType, scale, holdOffsetY);
}

void UIMainMenuPanel::ShowToast(const std::string& text, bool localise, engine::Color color, float period,
                                NotificationType type, float scale, float holdOffsetY) {
    engine::ObjectPool* pool = Pool("UICommonNotificationPool");
    if (!pool) return;
    auto& shown = UICommonNotification::AllNotify();
    // Dead entries would count towards the pool's limit, and the line that closes the oldest uses
    // the front entry without a null check.
    std::erase_if(shown, [](const auto& ref) { return !ref.get(); });
    // The pool never grows: a full pool closes its oldest toast first.
    if (!shown.empty() && static_cast<int>(shown.size()) >= pool->totalCount()) shown.front().get()->Close();
    auto* toast = pool->spawn<UICommonNotification>({}, 0.0f, Registry("UICommonNotificationRoot"));
    if (!toast) return;
    // Close gives the toast back only to a pool it knows, so this is set before the toast can end.
    toast->SetPool(pool);
    toast->Open(text, color, period, type, scale, holdOffsetY);
    // Open has already written the key as plain text, so the key change has to follow it; the
    // other way round, Open would overwrite the translated text. A toast without a localising
    // label keeps the key.
    if (!localise) return;
    if (engine::Text* t = toast->Text.get())
        if (auto* label = t->gameObject().getComponent<Net::Orvane::Localization::LocalizeTMText>())
            label->ForceKeyChange(text);
}

// ---- stage list -----------------------------------------------------------------------

std::int32_t UIMainMenuPanel::StageCount() const {
    // Missing stage data counts as no stages, which leaves the list with no rows.
    if (!DataManager::HasInstance()) return 0;
    const auto& table = DataManager::Instance().RawStageDataCollection();
    return table && table->DataArray ? static_cast<std::int32_t>(table->DataArray->size()) : 0;
}

std::int32_t UIMainMenuPanel::StageRecordCount() {
    // Counts the entries in the user's saved stage info, not the stage table that StageCount
    // reads.
    if (!UserData::HasInstance()) return 0;
    const auto& record = UserData::Instance().ThePackedUserData();
    return record && record->ThePackedUserStageInfo ? static_cast<std::int32_t>(record->ThePackedUserStageInfo->size())
                                                    : 0;
}

int UIMainMenuPanel::rowCount(engine::RecyclingListView&) { return _itemTotalCount; }

float UIMainMenuPanel::rowHeight(engine::RecyclingListView&, int) { return _itemTemplateHeight; }

engine::ListRow& UIMainMenuPanel::rowView(engine::RecyclingListView& view, int dataIndex) {
    // The factory only makes a row; filling it is left to Open below, so new and reused rows take
    // the same path.
    engine::ListRow& row = view.dequeueRow(kRowTemplate, [this](engine::GameObject& content) -> engine::ListRow& {
        engine::GameObject* made = context_.Instantiate ? context_.Instantiate(kRowTemplate, content) : nullptr;
        UIStageSelectCellViewItemPanel* panel = made ? made->getComponent<UIStageSelectCellViewItemPanel>() : nullptr;
        if (panel) return *panel;
        // Without the template a bare row keeps the list working.
        Log::error("UIMainMenuPanel: no stage row template; a bare row stands in");
        // A template without the row panel is removed, so it does not sit beside the bare row that
        // replaces it.
        if (made) engine::Engine::get().destroy(*made);
        return content.createChild(kRowTemplate).addComponent<UIStageSelectCellViewItemPanel>();
    });
    // A reused row still shows its former stages, so it is bound to the new index each time it is
    // asked for.
    if (auto* panel = dynamic_cast<UIStageSelectCellViewItemPanel*>(&row)) panel->Open(this, dataIndex);
    return row;
}

void UIMainMenuPanel::ReloadStageList() {
    engine::RecyclingListView* list = TheStageListScroller.get();
    if (!list) return;
    // The data is loaded before the jump, which needs the rows to be there. Loading starts at the
    // top, where the list stays if no jump follows.
    list->reloadData(0.0f);
    std::int32_t last = 0;
    if (UserData::HasInstance())
        if (const auto& record = UserData::Instance().ThePackedUserData(); record && record->ThePackedUserPersonalData)
            last = record->ThePackedUserPersonalData->LastPlayedStageIndex;
    // The last played row shows as the third from the top; the first rows leave the list
    // at its top.
    const std::int32_t row = last / UIStageSelectCellViewItemPanel::kCellsPerRow - 2;
    // Stage index 23 is in row 4, so the list jumps to row 2 and rows 2, 3 and 4 lead the view.
    // Index 9 gives 1 - 2 = -1 and no jump.
    if (row > 0) list->jumpToDataIndex(row, 0.0f, 0.0f, true);
}

void UIMainMenuPanel::SelectStage(std::int32_t stageDataIndex) {
    // The choice is recorded before the scene changes, so the next reload of the list finds this
    // stage's row.
    if (UserData::HasInstance())
        if (const auto& record = UserData::Instance().ThePackedUserData(); record && record->ThePackedUserPersonalData)
            record->ThePackedUserPersonalData->SetLastPlayedStageIndex(stageDataIndex);
    if (context_.Services.PlayNormalStage) context_.Services.PlayNormalStage(stageDataIndex);
}

}  // namespace Trelix6
