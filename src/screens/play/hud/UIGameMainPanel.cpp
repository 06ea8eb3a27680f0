/*
 * Runs the heads-up panel of a play: score and stars, aiming and gather controls, item slots,
 * undo, rewarded offers and the pop-ups opened over the board. Open() lays it out for the current
 * game mode; after that OnShootingBall() and OnAllBallReady() swap the lower controls between the
 * volley and aiming. Widgets are found by name when needed, and the lookup helpers skip a missing
 * one. Longer sequences are routines whose handles are kept so that they can be stopped. A stopped
 * routine does not run its own ending, so whoever stops one must undo its input block and flags.
 */
#include "screens/play/hud/UIGameMainPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "data/containers/Saturating.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/localization/LocalizeTMText.h"
#include "framework/sound/SoundManager.h"
#include "engine/input/Input.h"
#include "play/aim/BallDragController.h"
#include "play/controller/GameManager.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/play/IPlayPopups.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/chance/UIWarningChancePopupPanel.h"
#include "screens/play/help/UIGameIntroHelpPanel.h"
#include "screens/play/help/UIGameItemHelpPanel.h"
#include "screens/play/help/UIGameItemPurchasePanel.h"
#include "screens/play/offers/AimSlider.h"
#include "screens/play/offers/GiftBoxDrift.h"
#include "screens/play/offers/ItemSlots.h"
#include "screens/play/offers/UIBallControllerPanel.h"

namespace Trelix6 {

namespace {

using Net::Orvane::Halcyx::UIPopup;
using Net::Orvane::Localization::LocalizeTMText;

constexpr const char* kScoreStar = "ScoreStarAnims";
constexpr const char* kIdleAnimation = "idle_01";

// The elastic ease-out with overshoot 1 and period 0.3.
float ElasticOut(float t) {
    if (t <= 0.0f) return 0.0f;
    // The formula itself gives about 1.0005 at t = 1 (1 + 2^-10 * sin(37 pi / 6)), so the end is
    // returned exactly.
    if (t >= 1.0f) return 1.0f;
    constexpr float period = 0.3f;
    constexpr float shift = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * 2.0f * std::numbers::pi_v<float> / period) + 1.0f;
}

// A missing, disabled or inactive animator counts as not being in the state. The routines that
// wait for an animation to end rely on this: they finish, rather than wait for ever, when the
// object is hidden under them.
bool InState(const engine::Animator* a, std::string_view state) {
    return a && a->isActiveAndEnabled() && a->currentStateInfo().isName(state);
}

std::string Lower(std::string s) {
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

GameManager* UIGameMainPanel::manager() const { return GameManager::Instance(); }

engine::GameObject* UIGameMainPanel::field(std::string_view name) const { return ScreenFields::Find(gameObject(), name); }

template <class T>
T* UIGameMainPanel::widget(std::string_view name) const {
    engine::GameObject* go = field(name);
    return go ? go->getComponent<T>() : nullptr;
}

engine::Animator* UIGameMainPanel::anim(std::string_view name) const { return widget<engine::Animator>(name); }

void UIGameMainPanel::trigger(std::string_view animatorField, const char* name) const {
    if (engine::Animator* a = anim(animatorField)) a->setTrigger(name);
}

void UIGameMainPanel::setActive(std::string_view name, bool on) const {
    if (engine::GameObject* go = field(name)) go->setActive(on);
}

void UIGameMainPanel::setText(std::string_view name, const std::string& text) const {
    if (auto* t = widget<engine::Text>(name)) t->setText(text);
}

void UIGameMainPanel::setRegistryActive(std::string_view name, bool on) const {
    if (!ports_->Field) return;
    if (engine::GameObject* go = ports_->Field(name)) go->setActive(on);
}

void UIGameMainPanel::setLabelKey(std::string_view name, const std::string& key, std::int64_t value) const {
    if (auto* label = widget<LocalizeTMText>(name)) label->ForceKeyChangeWithFormat(key, {value});
}

// Each game mode has its own title animator, chosen by the mode's numeric value, so the order of
// the GameModeType values must match the indexed scene fields. Without a play controller index 0
// is used.
engine::Animator* UIGameMainPanel::stageTextAnim() const {
    GameManager* gm = manager();
    const int mode = gm ? static_cast<int>(gm->TheWorld().LastGameModeType()) : 0;
    return anim(ScreenFields::Indexed("StageTextByModeAnims", mode));
}

void UIGameMainPanel::onCreate() {
    UIPanel::onCreate();
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) menu->SetGameGoldCounter(this);
}

// Takes back the registration made in onCreate(), so the menu is not left with a pointer to a
// destroyed panel.
void UIGameMainPanel::onDestroy() {
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) menu->SetGameGoldCounter(nullptr);
}

void UIGameMainPanel::SetGoldText(const std::string& text) { setText("GoldText", text); }

engine::Vector3 UIGameMainPanel::GoldIconWorldPosition() const {
    engine::GameObject* icon = field("GoldIconImage");
    return icon ? icon->transform().position() : engine::Vector3{};
}

void UIGameMainPanel::PopGoldCounter() { trigger("MyGoldAnimator", "Pop"); }

void UIGameMainPanel::OnCreate() {
    UIPanel::OnCreate();
    // Old listeners are removed before the new one is added, so wiring the same button twice still
    // gives one action per press.
    const auto wire = [this](std::string_view name, std::function<void()> action) {
        auto* button = widget<engine::Button>(name);
        if (!button) return;
        button->onClick().removeAllListeners();
        button->onClick().addListener(std::move(action));
    };
    // The handlers below capture this raw pointer, so the ports must keep the same pop-ups object
    // alive for as long as the buttons can be pressed.
    IPlayPopups* popups = ports_->Popups.get();
    wire("BallChangeBtn", [popups] {
        if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance())
            menu->OnClickBallShopBtn();
        else if (popups)
            popups->OpenShop(IPlayPopups::ShopTab::Ball);
    });
    wire("PauseBtn", [this] { OnClickPauseBtn(); });
    wire("GatherBtn", [this] { onClickGatherBtn(); });
    wire("GoldBtn", [popups] {
        if (popups) popups->OpenShop(IPlayPopups::ShopTab::Gold);
    });
    wire("UndoTurnBtn", [this] { OnClickUndoTurnBtn(); });
    setText("UndoTurnBtnPriceText", std::to_string(kUndoPrice));
    wireOffers();
}

void UIGameMainPanel::Open() {
    UIPanel::Open();
    // Makes Close() work again; while this flag is set it returns at once.
    closing_ = false;
    GameManager* gm = manager();
    if (!gm) {
        engine::Log::error("UIGameMainPanel: no play controller; nothing to show");
        return;
    }
    const TXWorld& world = gm->TheWorld();
    const GameModeType mode = world.LastGameModeType();
    setRegistryActive("FirstBallIndicTrans", true);

    trigger("MascotAnim", "Idle");
    UpdateCharSkel();

    // A block left over from an earlier play is handed back before the new one starts. The holder
    // flags make this a no-op when nothing is held.
    releaseInputBlocks();
    ResetShowWarningGiftBox();
    trigger("UIShootingGroupAnim", "ShowForce");
    trigger("UIGatherGroupAnim", "HideForce");
    trigger("UIShootingScrollBarGroupAnim", "HideForce");
    trigger("UIShootingItemGroupAnim", "ShowForce");
    if (engine::Animator* a = stageTextAnim()) a->setTrigger("Hide");
    // True means the item row is showing and the aim slider is hidden, as the two triggers above
    // have just set it. The toggle button reads it to know which row to bring in next.
    isShootingScrollBar_ = true;
    if (auto* icon = widget<engine::Image>("ToggleShootingShootingIcon")) icon->setEnabled(false);
    if (auto* icon = widget<engine::Image>("ToggleShootingItemIcon")) icon->setEnabled(true);
    if (UIBallControllerPanel* catcher = BallControllerPanel()) catcher->Reset();
    // The lower rows were just forced into their aiming state, so the first OnAllBallReady() must
    // skip the swap that later turns need.
    openFirstAllBallReady_ = true;

    if (UserData::HasInstance() && UserData::Instance().ThePackedUserData()) {
        const auto& personal = UserData::Instance().ThePackedUserData()->ThePackedUserPersonalData;
        if (auto* icon = widget<engine::Image>("ColorSkinIcon"); icon && personal)
            icon->setStyleId(gm->SelectedBallData().SpritePath.value_or("Ball/ball_001"));
    }
    setRegistryActive("WarningRootTrans", false);
    setActive("FirstChanceBtn", rewardedReady());

    openModeGroups();
    layoutTitle();
    setActive("UndoTurnBtn", mode != GameModeType::Rescue);
    // The slots stay hidden until the first OnAllBallReady(), where updateSlotVisibility() chooses
    // between them and the first-chance button.
    setSlotsShown(false);
    for (int i = 0; i < ItemSlots::kCount; ++i) UpdateGameItemInfo(i);

    // Has to come after openModeGroups(): in Normal mode that call resets the rank and stops the
    // star routines, which would cancel the first star if it had already been started here.
    UpdateScore();
    SetGatherInteractable(false);
    if (auto* g = widget<engine::CanvasGroup>("UIShootingCanvasGroup")) g->setInteractable(true);
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) {
        menu->OnForceCurrencyGold();
    } else if (UserData::HasInstance()) {
        setText("GoldText", std::to_string(UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold)));
    }
}

// Dereferences the play controller without a test, since Open() has already returned when there is
// none. Shows the group that belongs to the mode and hides the other; Rescue shares the Normal
// group.
void UIGameMainPanel::openModeGroups() {
    GameManager* gm = manager();
    const TXWorld& world = gm->TheWorld();
    const GameModeType mode = world.LastGameModeType();
    const auto showList = [this](const char* name, bool on) { setActive(name, on); };
    setActive("ScorePopByModeAnims[0]", false);
    setActive("ScorePopByModeAnims[1]", false);
    switch (mode) {
        case GameModeType::Rescue:
            updateText();
            showList("NormalModeRTTrans", true);
            showList("InfinityModeRTTrans", false);
            break;
        case GameModeType::Infinity: {
            setActive("ScorePopByModeAnims[1]", true);
            // Stays 0 unless the player record holds a BestScore entry for Infinity; each level of
            // the lookup may be absent.
            std::int32_t best = 0;
            if (UserData::HasInstance() && UserData::Instance().ThePackedUserData()) {
                const auto& dict = UserData::Instance().ThePackedUserData()->GameModeIntDict;
                if (dict)
                    if (auto* ints = dict->find(GameModeType::Infinity); ints && *ints)
                        if (const std::int32_t* b = (*ints)->find("BestScore")) best = *b;
            }
            setText("InfinityModeBestScoreText", std::to_string(best));
            setText("InfinityModeScoreText", "0");
            // Turns are counted from 0 but shown from 1, the same shift OnAllBallReady() makes
            // with turnCount + 1.
            setText("InfinityModeTurnText", "1");
            showList("NormalModeRTTrans", false);
            showList("InfinityModeRTTrans", true);
            break;
        }
        case GameModeType::Normal:
            setActive("ScorePopByModeAnims[0]", true);
            openNormalTutorials(world.TheStageData().DataIndex);
            updateText();
            resetScoreStarRank();
            showList("NormalModeRTTrans", true);
            showList("InfinityModeRTTrans", false);
            break;
    }
}

void UIGameMainPanel::openNormalTutorials(std::int32_t dataIndex) {
    engine::Engine& engine = engine::Engine::get();
    if (dataIndex == kItemHelpStage) {
        // Passing life() ties the call to this panel, unlike the intro's unblocking call below,
        // which has to run in any case.
        engine.delayCall(0.0f, [this] { OpenItemHelp(); }, life());
        setActive("FirstChanceBtn", false);
    }
    if (dataIndex != kIntroHelpStage) return;
    // Blocks input until the intro pop-up is due, so the player cannot shoot before the guide
    // appears. The delayed call below is the one place that hands this block back; it is not
    // tracked by a holder flag.
    if (ports_->SetPreventEmpty) ports_->SetPreventEmpty(true);
    // The unblock must come even when the panel is hidden meanwhile.
    engine::WeakRef<UIGameMainPanel> self(this);
    // The ports are captured by value and the panel only weakly, so the unblock needs no living
    // panel. The pop-up opens just when the panel still exists and is active.
    engine.delayCall(kIntroHelpDelay, [ports = ports_, self] {
        if (ports->SetPreventEmpty) ports->SetPreventEmpty(false);
        UIGameMainPanel* panel = self.get();
        if (panel && panel->gameObject().activeInHierarchy()) panel->OpenIntroHelp();
    });
    // The help text is hidden first, so that one left over from an earlier try does not show
    // before its own delay has passed.
    setRegistryActive("Stage1HelpTextAnim", false);
    engine.delayCall(kHelpTextDelay, [this] {
        if (!ports_->Field) return;
        engine::GameObject* help = ports_->Field("Stage1HelpTextAnim");
        if (!help) return;
        help->setActive(true);
        if (auto* a = help->getComponent<engine::Animator>()) a->setTrigger("Open");
    }, life());
}

// Rescue hides the score, bar and stars, and the title takes over: its font limit goes from 24 to
// 48 and it moves from y -120 to y 977. Both layouts are written out in full each time, so
// switching modes leaves nothing behind from the last one.
void UIGameMainPanel::layoutTitle() {
    GameManager* gm = manager();
    const bool rescue = gm->TheWorld().LastGameModeType() == GameModeType::Rescue;
    if (rescue) updateText();
    setActive("ScoreText", !rescue);
    setActive("ScoreBarSlider", !rescue);
    if (engine::GameObject* title = field("StageTextLoc")) {
        if (auto* text = title->getComponent<engine::Text>()) text->setMaxFontSize(rescue ? 48.0f : 24.0f);
        if (auto* rt = title->getComponent<engine::RectTransform>()) {
            rt->setSizeDelta(rescue ? engine::Vector2{300.0f, 111.79f} : engine::Vector2{300.0f, 40.0f});
            rt->setAnchoredPosition(rescue ? engine::Vector2{0.0f, 977.0f} : engine::Vector2{0.0f, -120.0f});
        }
    }
    setActive("ScoreStars", !rescue);
}

void UIGameMainPanel::updateText() {
    GameManager* gm = manager();
    if (!gm) return;
    switch (gm->TheWorld().LastGameModeType()) {
        // The stage index starts at 0, so index 0 is shown to the player as stage 1.
        case GameModeType::Normal: setLabelKey("StageTextLoc", "PLAY_10", gm->StageIndex() + 1); break;
        case GameModeType::Rescue: setLabelKey("StageTextLoc", "ETC_23", gm->TheWorld().TheStageRescueData().LevelInt); break;
        case GameModeType::Infinity: break;
    }
}

void UIGameMainPanel::resetScoreStarRank() {
    rank_.Reset();
    targetScoreBarValue_ = 0.0f;
    // The easing speed is cleared along with the value; otherwise the bar would start the new
    // stage still moving at the speed it had in the last one.
    scoreBarVelocity_ = 0.0f;
    if (auto* bar = widget<engine::Slider>("ScoreBarSlider")) bar->setValueWithoutNotify(0.0f);
    GameManager* gm = manager();
    const StageData& stage = gm->TheWorld().TheStageData();
    engine::GameObject* first = field(ScreenFields::Indexed(kScoreStar, 0));
    engine::GameObject* middle = field(ScreenFields::Indexed(kScoreStar, 1));
    engine::GameObject* last = field(ScreenFields::Indexed(kScoreStar, 2));
    if (first && middle && last) {
        const float x0 = first->transform().localPosition().x;
        const float x2 = last->transform().localPosition().x;
        const float fraction = ScoreStarRank::MiddleStarFraction(stage.Star2Score, stage.Star3Score);
        engine::Vector3 p = middle->transform().localPosition();
        // Places the middle star where its score falls on the bar. With Star2Score 6000,
        // Star3Score 10000 and the outer stars at x -100 and 100, the fraction is 0.6 and the star
        // stands at x 20.
        p.x = x0 + (x2 - x0) * fraction;
        middle->transform().setLocalPosition(p);
    }
    // Pending star routines are stopped before the stars go dark, because one still in its delay
    // would light its star again after the reset.
    for (auto& crt : crtStars_) crt.stop();
    for (int i = 0; i < 3; ++i) trigger(ScreenFields::Indexed(kScoreStar, i), "OffForce");
}

// Infinity just pops and rewrites its number, Rescue has no score to show, and Normal goes on to
// the stars and the bar.
void UIGameMainPanel::UpdateScore() {
    GameManager* gm = manager();
    if (!gm) return;
    const TXWorld& world = gm->TheWorld();
    switch (world.LastGameModeType()) {
        case GameModeType::Infinity:
            trigger("ScorePopByModeAnims[1]", "Pop");
            setText("InfinityModeScoreText", std::to_string(world.Score()));
            return;
        case GameModeType::Rescue: return;
        case GameModeType::Normal: break;
    }
    trigger("ScorePopByModeAnims[0]", "Pop");
    const StageData& stage = world.TheStageData();
    applyStarSteps(rank_.Update(world.Score(), stage.Star2Score, stage.Star3Score));
    // Sets the goal only; lateUpdate() moves the bar toward it over the following frames.
    targetScoreBarValue_ = ScoreStarRank::BarTarget(world.Score(), stage.Star3Score);
    setText("ScoreText", std::to_string(world.Score()));
}

// The steps must be applied in list order. An undo from rank 3 to 2 gives AllOff, Light 0, Light
// 1: the stars go dark first and the two that still count are then started again.
void UIGameMainPanel::applyStarSteps(const std::vector<ScoreStarRank::Step>& steps) {
    for (const ScoreStarRank::Step& step : steps) {
        if (step.TheKind == ScoreStarRank::Step::Kind::AllOff) {
            for (auto& crt : crtStars_) crt.stop();
            for (int i = 0; i < 3; ++i) trigger(ScreenFields::Indexed(kScoreStar, i), "OffForce");
            continue;
        }
        const auto index = static_cast<std::size_t>(std::clamp(step.Star, 0, 2));
        // Each star has its own routine handle, so lighting one again replaces its pending run and
        // does not disturb the others.
        crtStars_[index].stop();
        crtStars_[index] = startRoutine(etorChangeScoreStarRank(step.Star, step.Delay));
    }
}

engine::Routine UIGameMainPanel::etorChangeScoreStarRank(int star, float delay) {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    // Looked up after the delay, so no animator pointer is held while the routine is suspended.
    // The sound below follows even when the star has no animator.
    engine::Animator* a = anim(ScreenFields::Indexed(kScoreStar, star));
    if (a) a->setTrigger("On");
    co_await engine::WaitSeconds{kStarSoundDelay};
    if (Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(kStarSound, 1.0f);
}

float UIGameMainPanel::ScoreBarValue() const {
    auto* bar = widget<engine::Slider>("ScoreBarSlider");
    return bar ? bar->value() : 0.0f;
}

void UIGameMainPanel::lateUpdate() {
    auto* bar = widget<engine::Slider>("ScoreBarSlider");
    if (!bar) return;
    const float current = bar->value();
    // Frame time and smooth time both carry the time scale, so their ratio does not depend on the
    // game speed. A 0.02 s frame against 0.4 gives the same step factor as 0.04 against 0.8 at
    // double speed, and the bar moves at the same real pace.
    const float next = ScoreStarRank::SmoothDamp(current, targetScoreBarValue_, scoreBarVelocity_,
                                                 engine::Time::timeScale() * ScoreStarRank::kBarSmoothTime,
                                                 engine::Time::deltaTime());
    if (next != current) bar->setValueWithoutNotify(next);
}

void UIGameMainPanel::OnAllBallReady(std::int32_t turnCount) {
    // The first call after Open() finds the rows already in place. Later calls bring the shooting
    // group back in place of the gather group.
    if (openFirstAllBallReady_) {
        openFirstAllBallReady_ = false;
    } else {
        doShowHideLowerUI("UIGatherGroupAnim", "UIShootingGroupAnim", false);
        // The stage title goes with the slider row: it is hidden while the item row shows and
        // brought back shortly after the swap when the slider is in use.
        if (isShootingScrollBar_) {
            if (engine::Animator* a = stageTextAnim()) a->setTrigger("Hide");
        } else {
            engine::Engine::get().delayCall(0.1f, [this] {
                if (engine::Animator* a = stageTextAnim()) a->setTrigger("Show");
            }, life());
        }
    }
    refreshSlotsAtTurnStart();
    if (auto* b = widget<engine::Button>("BallChangeBtn")) b->setInteractable(true);
    if (auto* slider = widget<engine::Slider>("BallControllerScrollbar")) slider->setValueWithoutNotify(AimSlider::kRestValue);
    // The slider was set without notifying its listeners, so the stored aim angle has to be reset
    // by this direct call; otherwise the next turn would begin with the last turn's angle behind a
    // centred slider.
    OnValueChangedBallController(AimSlider::kRestValue);
    GameManager* gm = manager();
    if (gm && gm->TheWorld().LastGameModeType() == GameModeType::Infinity)
        setText("InfinityModeTurnText", std::to_string(turnCount + 1));
    SetGatherInteractable(false);
    if (auto* g = widget<engine::CanvasGroup>("UIShootingCanvasGroup")) g->setInteractable(true);
    updateSlotVisibility(turnCount);
}

// The counterpart of OnAllBallReady(): the aiming controls and the ball change are locked and the
// gather button is freed for as long as the balls fly. The undo button's price check is refreshed
// here too, as gold may have been spent since the last volley.
void UIGameMainPanel::OnShootingBall() {
    doShowHideLowerUI("UIShootingGroupAnim", "UIGatherGroupAnim", true);
    UpdateUndoTurnBtnState();
    if (auto* b = widget<engine::Button>("BallChangeBtn")) b->setInteractable(false);
    SetGatherInteractable(true);
    if (auto* g = widget<engine::CanvasGroup>("UIShootingCanvasGroup")) g->setInteractable(false);
    if (auto* b = widget<engine::Button>("UndoTurnBtn")) b->setEnabled(true);
    GameManager* gm = manager();
    // Only the first volley of the intro stage closes the help text, hence the test for turn 0.
    if (gm && gm->TheWorld().TurnCount() == 0 && gm->TheWorld().LastGameModeType() == GameModeType::Normal &&
        gm->TheWorld().TheStageData().DataIndex == kIntroHelpStage)
        closeStage1HelpText();
}

void UIGameMainPanel::closeStage1HelpText() {
    if (!ports_->Field) return;
    engine::GameObject* help = ports_->Field("Stage1HelpTextAnim");
    if (!help || !help->activeInHierarchy()) return;
    auto* a = help->getComponent<engine::Animator>();
    if (!a) {
        help->setActive(false);
        return;
    }
    // The text plays its closing animation and is deactivated after it. The 0.1 second delay gives
    // the animator time to enter the Close state; testing at once could find it still in the old
    // state and hide the text early.
    a->setTrigger("Close");
    engine::WeakRef<engine::GameObject> ref(help);
    engine::Engine::get().delayCall(0.1f, [ref] {
        // The weak reference is a parameter and not a capture: parameters are copied into the
        // coroutine frame, while captures belong to the lambda object, which is gone by the time
        // the routine resumes.
        engine::Engine::get().startRoutine([](engine::WeakRef<engine::GameObject> r) -> engine::Routine {
            while (true) {
                // Resolved anew on every frame, because the text object may be destroyed between
                // two frames.
                engine::GameObject* go = r.get();
                if (!go) co_return;
                if (!InState(go->getComponent<engine::Animator>(), "Base Layer.Close")) break;
                co_await engine::NextFrame{};
            }
            if (engine::GameObject* go = r.get()) go->setActive(false);
        }(ref));
    }, life());
}

void UIGameMainPanel::SetGatherInteractable(bool interactable) {
    if (auto* g = widget<engine::CanvasGroup>("UIGatherCanvasGroup")) g->setInteractable(interactable);
}

void UIGameMainPanel::doShowHideLowerUI(const char* hideAnim, const char* showAnim, bool needScoreAnim) {
    // One handle serves all turn swaps, so a new swap cancels one still waiting and the two cannot
    // show their rows over each other.
    crtShowHideLowerUI_.stop();
    GameManager* gm = manager();
    const int mode = gm ? static_cast<int>(gm->TheWorld().LastGameModeType()) : 0;
    crtShowHideLowerUI_ = startRoutine(etorShowHideLowerUI(hideAnim, showAnim, needScoreAnim, mode));
}

// The names are taken as std::string by value so that they live in the coroutine frame across the
// waits. The new row is not shown until the old one has left its Hide state.
engine::Routine UIGameMainPanel::etorShowHideLowerUI(std::string hideAnim, std::string showAnim, bool needScoreAnim,
                                                     int mode) {
    const std::string title = ScreenFields::Indexed("StageTextByModeAnims", mode);
    trigger(hideAnim, "Hide");
    if (needScoreAnim) trigger(title, "Hide");
    // A trigger takes effect when the animator next updates, so one frame passes before the state
    // is tested. Without it the loop would see the old state and end at once; the other animation
    // waits in this panel do the same.
    co_await engine::NextFrame{};
    while (InState(anim(hideAnim), "Base Layer.Hide")) co_await engine::NextFrame{};
    trigger(showAnim, "Show");
    if (needScoreAnim) trigger(title, "Show");
}

void UIGameMainPanel::UpdateMascotPos(float offset) {
    engine::GameObject* holder = field("MascotAnim");
    engine::Camera* camera = engine::Camera::main(engine::Engine::get());
    auto* rt = holder ? holder->getComponent<engine::RectTransform>() : nullptr;
    if (!rt || !camera) return;
    // The holder stands on the bottom centre of the screen; the launch point is in the world.
    const float to = camera->worldToReference({offset, 0.0f, 0.0f}).x - engine::Screen::kReferenceWidth * 0.5f;
    // The new slide starts from where the mascot stands now, so cutting one short does not make it
    // jump.
    crtUpdateMascotPos_.stop();
    crtUpdateMascotPos_ = startRoutine(etorUpdateMascotPos(rt->anchoredPosition().x, to));
}

engine::Routine UIGameMainPanel::etorUpdateMascotPos(float from, float to) {
    float elapsed = 0.0f;
    const auto place = [this](float x) {
        if (auto* rt = widget<engine::RectTransform>("MascotAnim")) rt->setAnchoredPosition({x, rt->anchoredPosition().y});
    };
    while (elapsed < kMascotMoveSeconds) {
        // The elastic curve passes 1 on its way, but the clamp cuts that part off, so the mascot
        // never goes beyond its goal. It can still fall back a little before it settles.
        place(from + (to - from) * std::clamp(ElasticOut(elapsed / kMascotMoveSeconds), 0.0f, 1.0f));
        co_await engine::NextFrame{};
        // Unscaled time keeps the slide at the same length whatever the game speed, and lets it
        // finish while play is paused.
        elapsed += engine::Time::unscaledDeltaTime();
    }
    place(to);
}

// The banner is stopped and hidden in either case, so a repeated call starts it from the
// beginning; needStop true leaves it at that.
void UIGameMainPanel::DoGameSpeedAutoUp(bool needStop) {
    crtGameSpeedAutoUp_.stop();
    setActive("BallSpeedUpAnim", false);
    if (!needStop) crtGameSpeedAutoUp_ = startRoutine(etorGameSpeedAutoUp());
}

engine::Routine UIGameMainPanel::etorGameSpeedAutoUp() {
    engine::GameObject* banner = field("BallSpeedUpAnim");
    if (!banner) co_return;
    banner->setActive(true);
    if (auto* a = banner->getComponent<engine::Animator>()) a->setTrigger("Open");
    co_await engine::NextFrame{};
    while (InState(anim("BallSpeedUpAnim"), "Base Layer.play_speedup")) co_await engine::NextFrame{};
    setActive("BallSpeedUpAnim", false);
}

void UIGameMainPanel::UpdateCharSkel() {
    auto* skel = widget<engine::SkeletonAnimation>("TheSkel");
    if (!skel) return;
    GameManager* gm = manager();
    const std::string skin = gm ? gm->SelectedBallData().SpineSkin.value_or("") : std::string();
    // Without a play controller, or for a ball that names no skin, the character wears skin "001".
    skel->setSkin(skin.empty() ? "001" : skin);
    skel->setAttachment("Head", "");
    skel->setAnimation(0, kIdleAnimation, true);
}

void UIGameMainPanel::PlayMascot(std::string_view animation, bool loop) {
    if (auto* skel = widget<engine::SkeletonAnimation>("TheSkel")) skel->setAnimation(0, animation, loop);
}

void UIGameMainPanel::onClickGatherBtn() {
    PlayMascot(kIdleAnimation, true);
    if (GameManager* gm = manager()) gm->TheWorld().GatherBalls();
    // One press is enough for a volley. OnShootingBall() frees the button again for the next one.
    SetGatherInteractable(false);
}

void UIGameMainPanel::OverayGoldBtn(bool isOverlay, bool needButton) {
    if (auto* canvas = widget<engine::Canvas>("GoldBtnCanvas")) {
        canvas->setSortingLayer(isOverlay ? "UI_Over" : "UI");
        canvas->setSortingOrder(1);
    }
    setActive("GoldBtn", needButton);
}

void UIGameMainPanel::OnClickPauseBtn() {
    if (ports_->Popups) ports_->Popups->OpenPause();
}

// Decides whether going to the background should open the pause pop-up. Each test is a veto: an
// advert, another pop-up, a result screen, the gift-box chance, an input block or a tutorial
// already holds the screen.
bool UIGameMainPanel::ShouldPauseOnAppPause() const {
    if (!gameObject().activeInHierarchy()) return false;
    if (ports_->IsAdShowing && ports_->IsAdShowing()) return false;
    IPlayPopups* popups = ports_->Popups.get();
    if (popups && (popups->IsRescueListShown() || popups->IsShopShown() || popups->IsLastChanceShown() ||
                   popups->IsPauseShown()))
        return false;
    if (ports_->Field)
        for (const char* result : {"TheUIGameResultSuccessPanel", "TheUIGameResultFailurePanel",
                                   "TheUIGameInfinityResultPanel", "TheUIGameRescueResultSuccessPanel",
                                   "TheUIGameRescueResultFailurePanel"})
            if (engine::GameObject* go = ports_->Field(result); go && go->activeInHierarchy()) return false;
    // Play is stopped under the gift-box chance already; a pause over it would keep its 0 time scale.
    if (ports_->Field)
        if (engine::GameObject* gift = ports_->Field("TheUIWarningChancePopupPanel"); gift && gift->activeInHierarchy())
            return false;
    // Covers the moments when the panel itself blocks input, such as an item in flight or an undo
    // that is still playing.
    if (ports_->PreventEmptyCount && ports_->PreventEmptyCount() > 0) return false;
    // Tutorial pop-ups are recognised by "tuto" in the object's name, in any letter case, so
    // renaming such an object changes the outcome here.
    for (UIPopup* popup : UIPopup::LastPopupStack.TopToBottom())
        if (popup && Lower(popup->gameObject().name()).find("tuto") != std::string::npos) return false;
    return true;
}

void UIGameMainPanel::OnHudAppPause(bool paused) {
    if (!paused) return;
    const bool pause = ShouldPauseOnAppPause();
    engine::Log::info(std::string("UIGameMainPanel: the heads-up panel's pause check: ") +
                      (pause ? "pausing" : "something else holds the screen"));
    if (pause) OnClickPauseBtn();
}

void UIGameMainPanel::closeHeldPopups() {
    // A held pop-up left on the stack would be what the back key "closes" next, unseen.
    for (const char* name : kHeldPopups) {
        engine::GameObject* go = heldPopup(name);
        if (!go) continue;
        auto* popup = go->getComponent<UIPopup>();
        if (popup && UIPopup::LastPopupStack.Contains(popup)) popup->CloseImmediately();
    }
}

bool UIGameMainPanel::Close() {
    // Deactivating the object at the end of this method leads to onDisable(), which calls Close()
    // when the flag is not set. The flag breaks that circle, and onDisable() clears it again.
    if (closing_) return true;
    closing_ = true;
    const bool accepted = UIPanel::Close();
    // Runs while the panel is still active, and closes just those held pop-ups that are on the
    // stack. An intro pop-up that is still visible afterwards is switched off directly below.
    closeHeldPopups();
    if (engine::GameObject* intro = heldPopup("TheUIGameIntroHelpPanel"); intro && intro->activeInHierarchy())
        intro->setActive(false);
    UIGameIntroHelpPanel::SetHelpLineShown(false);
    ResetShowWarningGiftBox();
    crtItemActionDirector_.stop();
    // The undo routine clears this flag when it ends, but it is about to be stopped, so it is
    // cleared here. It is left alone when no undo was running.
    if (crtItemUndoTurn_.isRunning())
        if (GameManager* gm = manager()) gm->SetIsUndoProcessing(false);
    crtItemUndoTurn_.stop();
    crtFirstChance_.stop();
    setActive("UndoTurnItemAnim", false);
    setActive("ItemActionIconImg", false);
    // Has to follow the stops above: a routine cut short never reaches its own release, and one
    // still running could take its block again.
    releaseInputBlocks();
    if (ports_->Field)
        if (engine::GameObject* help = ports_->Field("Stage1HelpTextAnim"); help && help->activeSelf())
            help->setActive(false);
    gameObject().setActive(false);
    return accepted;
}

void UIGameMainPanel::onDisable() {
    // Hidden from outside (entering the main menu): the panel closes itself.
    if (!closing_) Close();
    closing_ = false;
}

// --- Held pop-ups ---------------------------------------------------------------------------

engine::GameObject* UIGameMainPanel::heldPopup(std::string_view name) const {
    if (engine::GameObject* go = field(name)) return go;
    // The pop-ups sit with the others over the dimmed backdrop; the scene registry names them.
    return ports_->Field ? ports_->Field(name) : nullptr;
}

template <class T>
T* UIGameMainPanel::openHeldPopup(std::string_view name) {
    engine::GameObject* go = heldPopup(name);
    T* popup = go ? go->getComponent<T>() : nullptr;
    if (!popup) {
        engine::Log::error("UIGameMainPanel: no " + std::string(name) + " in this scene");
        return nullptr;
    }
    go->setActive(true);
    popup->Open();
    return popup;
}

void UIGameMainPanel::OpenIntroHelp() { openHeldPopup<UIGameIntroHelpPanel>("TheUIGameIntroHelpPanel"); }
void UIGameMainPanel::OpenItemHelp() { openHeldPopup<UIGameItemHelpPanel>("TheUIGameItemHelpPanel"); }
void UIGameMainPanel::OpenItemPurchase() { openHeldPopup<UIGameItemPurchasePanel>("TheUIGameItemPurchasePanel"); }

void UIGameMainPanel::wireOffers() {
    const auto wire = ScreenFields::OnClick;
    wire(field("ToggleShootingScrollbarBtn"), [this] { OnClickToggleShootingScrollbarBtn(); });
    wire(field("WarningGiftBoxBtn"), [this] { OnClickWarningGiftBoxBtn(); });
    wire(field("FirstChanceBtn"), [this] { OnClickFirstChanceBtn(); });
    for (int i = 0; i < ItemSlots::kCount; ++i) {
        // The slot number is captured by value, as the handler outlives the loop.
        wire(slotField(i, "UseBtn"), [this, i] { OnClickItemUseBtn(i); });
        if (auto* icon = slotField(i, "IconImage"))
            if (auto* image = icon->getComponent<engine::Image>())
                image->setStyleId(ItemSlots::kIconStyles[static_cast<std::size_t>(i)]);
    }
    if (auto* slider = widget<engine::Slider>("BallControllerScrollbar")) {
        slider->onValueChanged().removeAllListeners();
        slider->onValueChanged().addListener([this](float ratio) { OnValueChangedBallController(ratio); });
    }
    if (UIBallControllerPanel* catcher = BallControllerPanel()) {
        // A press on the aim slider counts as having understood the intro. An open intro pop-up is
        // closed through its own Close(); when none is open, just the guide line is switched off.
        catcher->OnPressDuringIntroHelp = [this] {
            engine::GameObject* go = heldPopup("TheUIGameIntroHelpPanel");
            auto* intro = go ? go->getComponent<UIGameIntroHelpPanel>() : nullptr;
            if (intro && go->activeInHierarchy()) intro->Close();
            else UIGameIntroHelpPanel::SetHelpLineShown(false);
        };
    }
}

// --- Item slots ------------------------------------------------------------------------------

engine::GameObject* UIGameMainPanel::slotField(int index, std::string_view name) const {
    // The child is searched for inside its slot, since every slot uses the same child names and a
    // search from the panel could not tell them apart.
    engine::GameObject* slot = field(ScreenFields::Indexed(kSlotField, index));
    return slot ? ScreenFields::Find(*slot, name) : nullptr;
}

void UIGameMainPanel::setSlotsShown(bool shown) const {
    for (int i = 0; i < ItemSlots::kCount; ++i)
        if (engine::GameObject* button = slotField(i, "UseBtn")) button->setActive(shown);
}

void UIGameMainPanel::setSlotInteractable(int index, bool on) const {
    engine::GameObject* go = slotField(index, "UseBtn");
    if (auto* button = go ? go->getComponent<engine::Button>() : nullptr) button->setInteractable(on);
}

// Also false without a play controller, which leaves the items that need a brick with hit points
// locked.
bool UIGameMainPanel::boardHasCountableBrick() const {
    GameManager* gm = manager();
    return gm && !gm->TheWorld().IsAllZeroHighestBrickVertHP();
}

void UIGameMainPanel::refreshSlotsAtTurnStart() const {
    const bool countable = boardHasCountableBrick();
    setSlotInteractable(ItemSlots::RandomLaser, countable);
    // The iron wall is spent for one volley only; each turn offers it again.
    setSlotInteractable(ItemSlots::IronBlock, true);
    // A thunderbolt needs a column with hit points to strike, as the board's own one does.
    setSlotInteractable(ItemSlots::ThunderBolt, countable);
    setSlotInteractable(ItemSlots::HalveHP, countable);
}

void UIGameMainPanel::refreshSlotsAfterUse() const {
    // The item just used may have taken the last hit points off the board, so these two are tested
    // again. IronBlock is left out on purpose: onItemEffect() locks it for the rest of the turn,
    // and a refresh here must not free it.
    const bool countable = boardHasCountableBrick();
    setSlotInteractable(ItemSlots::ThunderBolt, countable);
    setSlotInteractable(ItemSlots::HalveHP, countable);
}

bool UIGameMainPanel::rewardedReady() const { return ports_->IsRewardedShowable && ports_->IsRewardedShowable(); }

// On turn 0 the first-chance button stands in for the slots when a rewarded advert is ready. If it
// is still showing on a later turn, the offer has passed and the slots take its place. Rescue does
// not get its slots shown by these branches.
void UIGameMainPanel::updateSlotVisibility(std::int32_t turnCount) {
    GameManager* gm = manager();
    if (!gm) return;
    const GameModeType mode = gm->TheWorld().LastGameModeType();
    const bool rescue = mode == GameModeType::Rescue;
    engine::GameObject* firstChance = field("FirstChanceBtn");
    if (turnCount == 0) {
        if (!rewardedReady()) {
            setActive("FirstChanceBtn", false);
            if (!rescue) setSlotsShown(true);
        } else if (!rescue) {
            setActive("FirstChanceBtn", true);
            setSlotsShown(false);
        }
    } else if (firstChance && firstChance->activeSelf()) {
        firstChance->setActive(false);
        if (!rescue) setSlotsShown(true);
    }
    // Comes last so that it overrides the choice above: the stage that teaches the items always
    // shows the slots and offers no first chance.
    if (mode == GameModeType::Normal && gm->TheWorld().TheStageData().DataIndex == kItemHelpStage) {
        setSlotsShown(true);
        setActive("FirstChanceBtn", false);
    }
}

void UIGameMainPanel::UpdateGameItemInfo(int index) {
    if (!ItemSlots::IsSlot(index)) return;
    engine::GameObject* label = slotField(index, "QuantityText");
    if (auto* text = label ? label->getComponent<engine::Text>() : nullptr)
        text->setText(std::to_string(ItemSlots::Quantity(index)));
}

void UIGameMainPanel::OnClickItemUseBtn(int index) {
    if (!ItemSlots::IsSlot(index) || !UserData::HasInstance()) return;
    auto item = ItemSlots::PlayerItem(index);
    // An item the player has never owned is treated like one that has run out: both lead to the
    // purchase pop-up and nothing is used.
    if (!item || item->Quantity <= 0) {
        OpenItemPurchase();
        return;
    }
    // The item is taken off the record before the icon flies. The board effect and the count on
    // the slot follow later, in onItemEffect().
    item->Quantity -= 1;
    UserData::Instance().PropertyChanged();
    engine::Log::info("UIGameMainPanel: item " + std::string(ItemSlots::IdOf(index)) + " used, " +
                      std::to_string(item->Quantity) + " left");
    engine::Vector2 from{};
    if (engine::GameObject* icon = slotField(index, "IconImage"))
        if (auto* rt = icon->getComponent<engine::RectTransform>()) from = rt->referenceRect().center();
    crtItemActionDirector_.stop();
    crtItemActionDirector_ = startRoutine(
        etorItemActionDirector(ItemSlots::kIconStyles[static_cast<std::size_t>(index)], from, kItemFlightStartScale, index));
}

// Runs in the middle of the icon's fade, or at once when the icon cannot be shown. The board
// changes first, because the slot refresh after it asks the board what is left.
void UIGameMainPanel::onItemEffect(int index) {
    GameManager* gm = manager();
    if (gm) gm->TheWorld().ExecuteGameItem(index);
    refreshSlotsAfterUse();
    UserData::PlayRecordInfo* record = UserData::HasInstance() ? &UserData::Instance().LastPlayRecordInfo() : nullptr;
    const auto count = [](std::int32_t& counter) { counter = SaturatingAdd(counter, 1); };
    // The record's counters do not follow the order of these cases: RandomLaser counts in
    // Item2UseCount and HalveHP in Item1UseCount. A new item needs its own pairing here. The
    // counters stop at their limit rather than wrap.
    switch (index) {
        case ItemSlots::RandomLaser:
            if (record) count(record->Item2UseCount);
            break;
        case ItemSlots::IronBlock:
            if (record) count(record->Item3UseCount);
            setSlotInteractable(ItemSlots::IronBlock, false);
            break;
        case ItemSlots::ThunderBolt:
            if (record) count(record->Item4UseCount);
            break;
        case ItemSlots::HalveHP:
            if (Net::Orvane::Halcyx::SoundManager::HasInstance())
                Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(kHalveItemSound, 1.0f);
            if (record) count(record->Item1UseCount);
            break;
        default: break;
    }
    UpdateGameItemInfo(index);
}

void UIGameMainPanel::preventInput(bool block, bool& holder) const {
    // Each holder flag stands for at most one block. Blocking twice or releasing twice through the
    // same flag does nothing, so one sequence cannot hand back a block that belongs to another.
    if (holder == block) return;
    holder = block;
    if (ports_->SetPreventEmpty) ports_->SetPreventEmpty(block);
}

// Each sequence has its own flag, so a new blocking sequence needs both a flag and a line here;
// otherwise Close() would leave its block in place.
void UIGameMainPanel::releaseInputBlocks() {
    preventInput(false, itemActionBlocking_);
    preventInput(false, undoBlocking_);
    preventInput(false, firstChanceBlocking_);
}

namespace {

float EaseInOutSine(float t) { return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f; }
// Defined for t from 0 to 2 only, as the root turns negative outside that range; the caller caps t
// at 1. It rises fast and then slows: t = 0.5 already gives about 0.87.
float EaseOutCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }

}  // namespace

// Flies the item's icon from its slot to the action point, holds it there, then lets it grow and
// fade while the effect fires. Input is blocked from the start until the effect, not until the end
// of the fade.
engine::Routine UIGameMainPanel::etorItemActionDirector(std::string icon, engine::Vector2 from, float fromScale, int index) {
    preventInput(true, itemActionBlocking_);
    engine::GameObject* go = field("ItemActionIconImg");
    auto* image = go ? go->getComponent<engine::Image>() : nullptr;
    auto* rt = go ? go->getComponent<engine::RectTransform>() : nullptr;
    engine::GameObject* origin = field("ItemActionOrigin");
    auto* originRt = origin ? origin->getComponent<engine::RectTransform>() : nullptr;
    if (!image || !rt || !originRt || !rt->parentRect()) {
        // Without the flying icon the item still takes effect.
        onItemEffect(index);
        preventInput(false, itemActionBlocking_);
        co_return;
    }
    const engine::Rect parent = rt->parentRect()->referenceRect();
    // Positions are in reference pixels over the whole screen, while the anchored position counts
    // from the parent's corner. A target of (500, 300) in a parent at (100, 50) becomes (400,
    // 250).
    const auto place = [&](engine::Vector2 referencePx, float scale) {
        rt->setAnchoredPosition({referencePx.x - parent.x, referencePx.y - parent.y});
        go->transform().setLocalScale({scale, scale, 1.0f});
    };
    const engine::Vector2 to = originRt->referenceRect().center();
    const float toScale = origin->transform().localScale().x;
    image->setStyleId(icon);
    engine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    // The last flight ended with alpha 0 and the image disabled, so both must be put back before
    // the icon can be seen again.
    image->setColor(colour);
    go->setActive(true);
    image->setEnabled(true);

    float elapsed = 0.0f;
    while (elapsed < kItemFlightSeconds) {
        const float b = std::clamp(EaseInOutSine(elapsed / kItemFlightSeconds), 0.0f, 1.0f);
        place(from + (to - from) * b, fromScale + (toScale - fromScale) * b);
        co_await engine::NextFrame{};
        elapsed += engine::Engine::get().clock().smoothDeltaTime;
    }
    // The loop stops at the first frame past the flight time without drawing it, so the exact end
    // point is set here.
    place(to, toScale);
    co_await engine::WaitSeconds{kItemHoldSeconds};

    bool effectDone = false;
    elapsed = 0.0f;
    while (true) {
        const float u = elapsed / kItemFadeSeconds;
        const float c = std::clamp(EaseOutCirc(std::min(u, 1.0f)), 0.0f, 1.0f);
        // This test stands before the exit test below, so a long frame that skips over the rest of
        // the fade still applies the effect, as long as kItemEffectAt is at most 1. The flag keeps
        // it to a single time.
        if (!effectDone && u >= kItemEffectAt) {
            effectDone = true;
            onItemEffect(index);
            preventInput(false, itemActionBlocking_);
        }
        if (u >= 1.0f) break;
        // Halfway through the fade c is about 0.87, so the icon has about 0.13 of its alpha left
        // and 1.87 times its landing scale.
        image->setColor({colour.r, colour.g, colour.b, colour.a * (1.0f - c)});
        place(to, toScale + toScale * c);
        co_await engine::NextFrame{};
        elapsed += engine::Engine::get().clock().smoothDeltaTime;
    }
    image->setColor({colour.r, colour.g, colour.b, 0.0f});
    place(to, toScale * 2.0f);
    image->setEnabled(false);
}

// --- Undo ------------------------------------------------------------------------------------

void UIGameMainPanel::UpdateUndoTurnBtnState() {
    // Without player data the gold counts as 0. The result sets both the button and the colour of
    // its price, white or grey, so the two always agree.
    const std::int64_t gold =
        UserData::HasInstance() ? UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold) : 0;
    const bool affordable = gold >= kUndoPrice;
    if (auto* b = widget<engine::Button>("UndoTurnBtn")) b->setInteractable(affordable);
    if (auto* t = widget<engine::Text>("UndoTurnBtnPriceText"))
        t->setColor(affordable ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
}

void UIGameMainPanel::OnClickUndoTurnBtn() {
    if (!UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    auto gold = user.GetCurrency(UnifiedInventoryCurrencyType::Gold);
    // The button's state dates from the last refresh, so the gold is checked again at the moment
    // of payment.
    if (!gold || gold->Quantity < kUndoPrice) return;
    // One paid undo marks the play; it is a flag, not a count.
    user.LastPlayRecordInfo().Item5UseCount = 1;
    gold->Quantity -= kUndoPrice;
    if (ports_->LogEventGoldSpend) ports_->LogEventGoldSpend(kUndoItemID);
    user.PropertyChanged();
    engine::Log::info("UIGameMainPanel: undo bought for " + std::to_string(kUndoPrice) + " gold");
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance())
        menu->OnForceCurrencyGold();
    else
        setText("GoldText", std::to_string(gold->Quantity));
    // The undo starts once the payment has been recorded. DoItemUndoTurn() takes no gold itself.
    DoItemUndoTurn(false);
}

void UIGameMainPanel::DoItemUndoTurn(bool needStop) {
    // A routine that is stopped cannot clean up after itself, so its processing flag, input block
    // and animation are all put back here before a new run. With needStop true this clean-up is
    // all that happens.
    if (crtItemUndoTurn_.isRunning())
        if (GameManager* gm = manager()) gm->SetIsUndoProcessing(false);
    crtItemUndoTurn_.stop();
    preventInput(false, undoBlocking_);
    setActive("UndoTurnItemAnim", false);
    if (!needStop) crtItemUndoTurn_ = startRoutine(etorItemUndoTurn());
}

engine::Routine UIGameMainPanel::etorItemUndoTurn() {
    GameManager* gm = manager();
    if (!gm) co_return;
    gm->SetIsUndoProcessing(true);
    preventInput(true, undoBlocking_);
    // UndoTurn() is called twice: with true while the animation starts, and with false after it
    // has ended and the processing flag is down. Keep both calls and their order when changing the
    // waits between them.
    gm->UndoTurn(true);
    if (Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(kUndoSound, 1.0f);
    setActive("UndoTurnItemAnim", true);
    trigger("UndoTurnItemAnim", "Open");
    co_await engine::NextFrame{};
    while (InState(anim("UndoTurnItemAnim"), "Base Layer.Play_Undo")) co_await engine::NextFrame{};
    // Fetched again, because the play controller may have gone while the animation ran. The
    // panel's own clean-up below happens either way.
    if ((gm = manager())) {
        gm->SetIsUndoProcessing(false);
        gm->UndoTurn(false);
    }
    setActive("UndoTurnItemAnim", false);
    preventInput(false, undoBlocking_);
    SetGatherInteractable(false);
    // The closing sound comes from a timed call and not from a wait in this routine, so the
    // routine counts as finished before the sound plays.
    engine::Engine::get().delayCall(kUndoEndSoundDelay, [] {
        if (Net::Orvane::Halcyx::SoundManager::HasInstance())
            Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(kUndoEndSound, 1.0f);
    }, life());
}

// --- First chance ----------------------------------------------------------------------------

void UIGameMainPanel::OnClickFirstChanceBtn() {
    // The offer can be used once per play record; the flag is set when the advert succeeds, not on
    // the press.
    if (!UserData::HasInstance() || UserData::Instance().LastPlayRecordInfo().UseFirstChance) return;
    if (!ports_->ShowRewarded || !rewardedReady()) return;
    // The advert may end after the panel is gone, so its callbacks hold the panel weakly and test
    // it before use.
    engine::WeakRef<UIGameMainPanel> self(this);
    auto click = [self] {
        if (UIGameMainPanel* p = self.get()) p->setActive("FirstChanceBtn", false);
    };
    auto success = [self, ports = ports_] {
        if (ports->LogServiceEtc) ports->LogServiceEtc("first_chance");
        // The panel's changes are passed to a zero-delay engine call instead of being made inside
        // the advert's callback. The panel is resolved again there, as it may have gone in
        // between.
        engine::Engine::get().delayCall(0.0f, [self] {
            UIGameMainPanel* p = self.get();
            if (!p) return;
            p->afterFirstChanceAd();
            if (UserData::HasInstance()) UserData::Instance().LastPlayRecordInfo().UseFirstChance = true;
            p->crtFirstChance_.stop();
            p->crtFirstChance_ = p->startRoutine(p->etorFirstChance());
        });
    };
    // A failed advert also removes the offer and brings the slots back, but gives no balls and
    // leaves UseFirstChance unset.
    auto fail = [self] {
        engine::Engine::get().delayCall(0.0f, [self] {
            if (UIGameMainPanel* p = self.get()) p->afterFirstChanceAd();
        });
    };
    ports_->ShowRewarded(std::move(click), std::move(success), std::move(fail));
}

void UIGameMainPanel::afterFirstChanceAd() {
    setActive("FirstChanceBtn", false);
    GameManager* gm = manager();
    if (gm && gm->TheWorld().LastGameModeType() != GameModeType::Rescue) setSlotsShown(true);
}

engine::Routine UIGameMainPanel::etorFirstChance() {
    preventInput(true, firstChanceBlocking_);
    co_await engine::WaitSeconds{kFirstChanceEffectDelay};
    engine::GameObject* effect = field("FirstChanceEffectAnim");
    if (effect) {
        effect->setActive(true);
        trigger("FirstChanceEffectAnim", "Open");
        co_await engine::NextFrame{};
        while (InState(anim("FirstChanceEffectAnim"), "Base Layer.Play")) co_await engine::NextFrame{};
        effect->setActive(false);
    }
    // Released before the test for the play controller, so the early return below cannot keep the
    // input blocked.
    preventInput(false, firstChanceBlocking_);
    GameManager* gm = manager();
    if (!gm) co_return;
    // Both calls must come before BallCount() is read, so that the log and the label show the
    // number they leave behind.
    gm->AddSingleTurnBall(kFirstChanceBalls);
    gm->AbsorbSingleTurnBallCount();
    engine::Log::info("UIGameMainPanel: first chance: " + std::to_string(gm->BallCount()) + " balls this turn");
    if (IGameHud* hud = gm->Context().Play.Hud) {
        hud->SetBallCountText("x" + std::to_string(gm->BallCount()));
        hud->PopBallCountLabel();
    }
}

// --- Gift box --------------------------------------------------------------------------------

void UIGameMainPanel::placeGiftBox(engine::Vector2 referencePx, float scale) const {
    engine::GameObject* box = field("WarningGiftBoxBtn");
    auto* rt = box ? box->getComponent<engine::RectTransform>() : nullptr;
    if (!rt || !rt->parentRect()) return;
    // The same shift from screen to parent coordinates as for the flying item icon.
    const engine::Rect parent = rt->parentRect()->referenceRect();
    rt->setAnchoredPosition({referencePx.x - parent.x, referencePx.y - parent.y});
    box->transform().setLocalScale({scale, scale, 1.0f});
}

void UIGameMainPanel::ShowWarningGiftBox() {
    engine::GameObject* box = field("WarningGiftBoxBtn");
    if (!box) return;
    box->setActive(true);
    // A box that is already drifting starts again from the beginning instead of getting a second
    // routine that would fight over its position.
    crtShowWarningGiftBox_.stop();
    crtShowWarningGiftBox_ = startRoutine(etorWarningGiftBox());
}

engine::Routine UIGameMainPanel::etorWarningGiftBox() {
    engine::Camera* camera = engine::Camera::main(engine::Engine::get());
    const float halfHeight = camera ? camera->orthographicSize() : 6.4f;
    // Half the visible width in world units follows from the half height and the screen's shape:
    // 6.4 on a 720 by 1280 reference gives 3.6. The drift uses it to know how wide the view is.
    const float halfWidth = halfHeight * engine::Screen::kReferenceWidth / engine::Screen::kReferenceHeight;
    GiftBoxDrift drift(halfWidth, ports_->CommonCurve);
    float t = 0.0f;
    while (true) {
        // The drift itself says when it is over; the box is hidden after that. Scaled frame time
        // is used, so the box stands still while play is paused.
        if (!drift.Step(t, engine::Time::deltaTime())) break;
        const engine::Vector3 world{drift.X(), drift.Y(t), 0.0f};
        const engine::Vector2 reference = camera ? camera->worldToReference(world) : engine::Vector2{};
        placeGiftBox(reference, drift.Scale());
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    setActive("WarningGiftBoxBtn", false);
}

void UIGameMainPanel::ResetShowWarningGiftBox() {
    if (engine::GameObject* box = field("WarningGiftBoxBtn")) {
        box->setActive(false);
        // The drift changes the scale along the way, so a box cut short is put back to its rest
        // size before its next showing.
        box->transform().setLocalScale({GiftBoxDrift::kRestScale, GiftBoxDrift::kRestScale, 1.0f});
    }
    crtShowWarningGiftBox_.stop();
    crtShowWarningGiftBox_.reset();
}

void UIGameMainPanel::OnClickWarningGiftBoxBtn() {
    if (!ports_->ShowRewarded || !rewardedReady()) return;
    engine::WeakRef<UIGameMainPanel> self(this);
    // Only the success callback is given, so an advert that fails leaves the box drifting. The
    // ports are captured as well, so the event is logged even when the panel is gone.
    ports_->ShowRewarded({}, [self, ports = ports_] {
        if (ports->LogServiceEtc) ports->LogServiceEtc("game_giftchance");
        if (UIGameMainPanel* panel = self.get())
            panel->openHeldPopup<UIWarningChancePopupPanel>("TheUIWarningChancePopupPanel");
    }, {});
}

// --- Aim slider ------------------------------------------------------------------------------

UIBallControllerPanel* UIGameMainPanel::BallControllerPanel() const {
    return widget<UIBallControllerPanel>("UIBallControllerPanel");
}

// Only stores the angle; steerFromSlider() reads it on each frame while the slider is held.
void UIGameMainPanel::OnValueChangedBallController(float ratio) { lerpValue_ = AimSlider::AngleOf(ratio); }

// Undoes the lock that steerFromSlider() puts on the catcher after a shot; until this is called
// the slider cannot aim again.
void UIGameMainPanel::EnableBallController() {
    if (auto* slider = widget<engine::Slider>("BallControllerScrollbar")) slider->setEnabled(true);
    if (UIBallControllerPanel* catcher = BallControllerPanel()) catcher->setEnabled(true);
}

void UIGameMainPanel::swapAimingRows(const char* hideAnim, const char* showAnim) {
    // Its own routine: a turn-start swap still running must not be cut short by the toggle.
    crtToggleRows_.stop();
    GameManager* gm = manager();
    const int mode = gm ? static_cast<int>(gm->TheWorld().LastGameModeType()) : 0;
    // The title is left out of this swap (false), because the toggle handler shows or hides it
    // itself.
    crtToggleRows_ = startRoutine(etorShowHideLowerUI(hideAnim, showAnim, false, mode));
}

void UIGameMainPanel::OnClickToggleShootingScrollbarBtn() {
    auto* shootingIcon = widget<engine::Image>("ToggleShootingShootingIcon");
    auto* itemIcon = widget<engine::Image>("ToggleShootingItemIcon");
    if (isShootingScrollBar_) {
        swapAimingRows("UIShootingItemGroupAnim", "UIShootingScrollBarGroupAnim");
        if (shootingIcon) shootingIcon->setEnabled(true);
        if (itemIcon) itemIcon->setEnabled(false);
        engine::Engine::get().delayCall(0.1f, [this] {
            if (engine::Animator* a = stageTextAnim()) a->setTrigger("Show");
        }, life());
    } else {
        swapAimingRows("UIShootingScrollBarGroupAnim", "UIShootingItemGroupAnim");
        if (shootingIcon) shootingIcon->setEnabled(false);
        if (itemIcon) itemIcon->setEnabled(true);
        if (engine::Animator* a = stageTextAnim()) a->setTrigger("Hide");
    }
    // Flipped last, since both the branch above and the swap it starts go by the row that was
    // showing before the press.
    isShootingScrollBar_ = !isShootingScrollBar_;
}

void UIGameMainPanel::update() {
    UIBallControllerPanel* catcher = BallControllerPanel();
    // Aiming is repeated on every frame of a press, so the guide follows the slider even when no
    // new slider event arrives.
    if (catcher && catcher->IsPointerDown) steerFromSlider(*catcher);
}

void UIGameMainPanel::steerFromSlider(UIBallControllerPanel& catcher) {
    const engine::PointerState& touch = engine::Engine::get().input().pointer();
    GameManager* gm = manager();
    BallDragController* drag = gm ? gm->Context().Scene.TheBallDragController.get() : nullptr;
    const engine::Vector3 d = AimSlider::DirectionOf(lerpValue_);
    if (drag) {
        engine::GameObject* marker = drag->FirstBallIndicTrans.get();
        const engine::Vector3 origin = marker ? marker->transform().position() : engine::Vector3{};
        // The indicator takes a point to aim at, not a direction, so the direction is added to the
        // launcher's position: a launcher at (1, 0) with direction (0, 1) gives the point (1, 1).
        drag->UpdateIndicator(origin + d);
    }
    // A press whose release never came (the finger is gone) ends like a release.
    const bool released =
        touch.phase == engine::PointerState::Phase::Ended || touch.upThisFrame || touch.touchCount() == 0;
    if (!released) return;
    const bool allowed = drag && drag->IsReadyPressTouch();
    // The shot uses the controller's own direction, which the UpdateIndicator() call above has
    // refreshed this frame, so the balls leave along the guide the player last saw.
    if (allowed && drag->OnFireAction) drag->OnFireAction({drag->Direction().x, drag->Direction().y});
    // The guide is hidden and the catcher reset on every release, before the early return, so a
    // refused shot does not leave the aim on screen.
    if (drag) drag->EnableDotLine(false);
    catcher.Reset();
    if (!allowed) {
        engine::Log::info("UIGameMainPanel: a slider release while aiming is not allowed fires nothing");
        return;
    }
    SetGatherInteractable(true);
    // Locks the slider once a shot has been let go, so it cannot aim while the balls are flying.
    catcher.setEnabled(false);
}

}  // namespace Trelix6
