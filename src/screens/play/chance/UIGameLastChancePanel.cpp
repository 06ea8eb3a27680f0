/*
 * Runs one last-chance offer from opening to a single yes or no. Open restarts the countdown
 * animation and its routine, and showOffer picks one button from the saved price tier and writes
 * the new tier back. An ad reward or a gold payment ends in grant, while the close button and the
 * end of the countdown go straight to Close, which declines unless a grant came first. The
 * animator is the clock: label, ring and skipping all read or move its position in the count
 * state. The answered flag and the opening number keep late or repeated events from answering
 * again.
 */
#include "screens/play/chance/UIGameLastChancePanel.h"

#include <cmath>

#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/sound/SoundManager.h"
#include "play/controller/GameManager.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/play/IPlayPopups.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/hud/UIGameMainPanel.h"

namespace Trelix6 {

// Hashed on the first call and kept, since the count state is compared in every frame of the
// countdown.
int UIGameLastChancePanel::kHashCount() {
    static const int hash = engine::Animator::StringToHash(kCountState);
    return hash;
}

engine::GameObject* UIGameLastChancePanel::field(std::string_view name) const {
    return ScreenFields::Find(gameObject(), name);
}

// Earlier listeners are dropped first, so wiring the same button again replaces its action instead
// of running both. A missing object or button leaves that action unwired.
void UIGameLastChancePanel::wire(std::string_view name, std::function<void()> action) {
    engine::GameObject* go = ScreenFields::Require(gameObject(), name);
    auto* button = go ? go->getComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->onClick().removeAllListeners();
    button->onClick().addListener(std::move(action));
}

void UIGameLastChancePanel::setShown(std::string_view name, bool on) const {
    if (engine::GameObject* go = field(name)) go->setActive(on);
}

engine::Animator* UIGameLastChancePanel::countAnim() const {
    engine::GameObject* go = field("CountAnim");
    return go ? go->getComponent<engine::Animator>() : nullptr;
}

// Without a game manager the mode counts as Normal, which also decides whose daily ad flag is read
// and set.
GameModeType UIGameLastChancePanel::mode() const {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->TheWorld().LastGameModeType() : GameModeType::Normal;
}

void UIGameLastChancePanel::OnCreate() {
    UIPopupPanel::OnCreate();
    wire("CloseBtn", [this] { OnClickCloseBtn(); });
    wire("AdLastChanceBtn", [this] { OnClickAdLastChanceBtn(); });
    // Both gold buttons share one handler; the price comes from the stored tier, not from the
    // button pressed.
    wire("GoldDiscountLastChanceBtn", [this] { OnClickGoldLastChanceBtn(); });
    wire("GoldLastChanceBtn", [this] { OnClickGoldLastChanceBtn(); });
    wire("AnyTouchBtn", [this] { TestAnyTouch = true; });
    if (auto* t = ScreenFields::Component<engine::Text>(gameObject(), "GoldDiscountPriceText"))
        t->setText(std::to_string(LastChanceOffer::kDiscountPrice));
    if (auto* t = ScreenFields::Component<engine::Text>(gameObject(), "GoldPriceText"))
        t->setText(std::to_string(LastChanceOffer::kFullPrice));
}

void UIGameLastChancePanel::Open() {
    UIPopupPanel::Open();
    // Gives this opening its own number, so a reward callback from an earlier one can be told
    // apart.
    ++opening_;
    answered_ = false;
    if (Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(kOpenSound, 1.0f);
    // A touch left over from the previous opening would otherwise skip a second at once.
    TestAnyTouch = false;
    // Restarts the state from its beginning, before the label and the routine read the time left
    // from it.
    if (engine::Animator* a = countAnim()) a->play(kHashCount(), 0, 0.0f);
    updateCountLabel();
    // Stops a routine still running from an earlier opening, so two countdowns never work on the
    // same animator.
    crtCount_.stop();
    crtCount_ = startRoutine(etorCount());
    if (ports_->Field)
        if (engine::GameObject* currency = ports_->Field("CurrencyBtnCanvas")) currency->setActive(true);
    showOffer();
    // A grant in an earlier opening leaves this true, and Close would then skip the decline for
    // this one.
    _adSuccessHandled = false;
}

// Hides all three buttons before choosing, so a reopened pop-up cannot show two offers. Without
// user data it stops there and no button is shown.
void UIGameLastChancePanel::showOffer() {
    setShown("GoldDiscountLastChanceBtn", false);
    setShown("GoldLastChanceBtn", false);
    setShown("AdLastChanceBtn", false);
    if (!UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    UserData::PlayRecordInfo& record = user.LastPlayRecordInfo();
    const bool infinity = mode() == GameModeType::Infinity;
    const bool adUsed = infinity ? user.DidInfinityLastChanceAdsToday() : user.DidNormalLastChanceAdsToday();
    const bool adReady = ports_->IsRewardedShowable && ports_->IsRewardedShowable();
    const LastChanceOffer::Decision decision = LastChanceOffer::Decide(record.LastChanceCount, adUsed, adReady);
    // The tier must be stored before a gold button is pressed, because the price is read back from
    // it. With tier 0 and no ad ready, Decide returns the discount and tier 1, so PriceOf gives
    // the discount price; left at 0 it would give the full price. While the ad is offered the tier
    // stays 0.
    record.LastChanceCount = decision.LastChanceCount;
    offer_ = decision.TheOffer;
    if (auto* b = ScreenFields::Component<engine::Button>(gameObject(), "AdLastChanceBtn"))
        b->setInteractable(offer_ == LastChanceOffer::Offer::Ad);
    switch (offer_) {
        case LastChanceOffer::Offer::Ad:
            setShown("AdLastChanceBtn", true);
            break;
        case LastChanceOffer::Offer::Discount:
            setShown("GoldDiscountLastChanceBtn", true);
            break;
        case LastChanceOffer::Offer::Full:
            setShown("GoldLastChanceBtn", true);
            break;
    }
    engine::Log::info(std::string("UIGameLastChancePanel: offering ") + (offer_ == LastChanceOffer::Offer::Ad ? "the ad"
                                                                         : offer_ == LastChanceOffer::Offer::Discount
                                                                             ? "600 gold"
                                                                             : "900 gold"));
}

// Derives the seconds from the animation, rounding up. For a state 10 seconds long at normalized
// time 0.75, 2.5 seconds remain and 3 is returned. Without an animator, or once another state
// plays, the result is 0.
int UIGameLastChancePanel::CountSecondsLeft() const {
    engine::Animator* a = countAnim();
    if (!a) return 0;
    const engine::AnimatorStateInfo info = a->currentStateInfo(0);
    if (info.shortNameHash != kHashCount()) return 0;
    const float left = info.length * (1.0f - info.normalizedTime);
    // The small offset absorbs float error: 3.00001 seconds left gives 3, not 4.
    return left <= 0.0f ? 0 : static_cast<int>(std::ceil(left - 1e-4f));
}

// The ring drains with the same animation: a normalized time of 0.25 leaves it three quarters
// full. Outside the count state it is empty.
void UIGameLastChancePanel::updateCountLabel() const {
    if (auto* t = ScreenFields::Component<engine::Text>(gameObject(), "CountText"))
        t->setText(std::to_string(CountSecondsLeft()));
    engine::Animator* a = countAnim();
    if (!a) return;
    const engine::AnimatorStateInfo info = a->currentStateInfo(0);
    if (engine::GameObject* ring = field("CountRing"))
        if (auto* image = ring->getComponent<engine::Image>())
            image->setFillAmount(info.shortNameHash == kHashCount() ? 1.0f - info.normalizedTime : 0.0f);
}

engine::Routine UIGameLastChancePanel::etorCount() {
    // On real time, from the next frame: the pause of play does not stop the count.
    co_await engine::NextFrame{};
    while (true) {
        engine::Animator* a = countAnim();
        if (!a) {
            engine::Log::error("UIGameLastChancePanel: no CountAnim; the offer is declined");
            break;
        }
        // Taken once per frame, so several touches between two frames skip a single second.
        if (TestAnyTouch) {
            TestAnyTouch = false;
            const engine::AnimatorStateInfo info = a->currentStateInfo(0);
            // One second as a share of the whole count: 0.1 for a length of 10. At 0.95 the sum
            // passes 1 and the count ends; a zero length gives 1 and ends it too.
            const float skip = info.length > 0.0f ? 1.0f / info.length : 1.0f;
            if (info.normalizedTime + skip >= 1.0f) break;
            a->play(kHashCount(), 0, info.normalizedTime + skip);
        }
        updateCountLabel();
        // Without a skip, the end is recognised by the animator leaving the count state, not by
        // its normalized time.
        if (a->currentStateInfo(0).shortNameHash != kHashCount()) break;
        co_await engine::NextFrame{};
    }
    engine::Log::info("UIGameLastChancePanel: the countdown ended");
    // Kept as the last step, because Close stops this very routine.
    Close();
}

void UIGameLastChancePanel::answer(bool use) {
    if (answered_) return;
    // Set before the callback runs, so a Close triggered from inside it cannot send a second
    // answer.
    answered_ = true;
    engine::Log::info(std::string("UIGameLastChancePanel: ") + (use ? "continue granted" : "declined"));
    if (answer_) answer_(use);
}

void UIGameLastChancePanel::grant() {
    // The answer goes first: the log count is read after the controller has reacted, and the Close
    // below finds the opening already answered.
    answer(true);
    if (UserData::HasInstance() && ports_->LogEventService)
        ports_->LogEventService("LastChance",
                                std::to_string(UserData::Instance().LastPlayRecordInfo().LastChanceRealLogCount));
    _adSuccessHandled = true;
    Close();
}

void UIGameLastChancePanel::OnClickAdLastChanceBtn() {
    // No ad to show: the offer is declined.
    if (!ports_->ShowRewarded || !ports_->IsRewardedShowable || !ports_->IsRewardedShowable()) {
        Close();
        return;
    }
    // The ad can outlast the pop-up, so the callback holds a weak reference and the opening number
    // by value. If the ad began in opening 3 and the pop-up is now in opening 4, the reward is
    // dropped.
    engine::WeakRef<UIGameLastChancePanel> self(this);
    const std::uint32_t opening = opening_;
    ports_->ShowRewarded({},
                         [self, opening] {
                             UIGameLastChancePanel* p = self.get();
                             // The countdown may have closed the pop-up while the ad was up: that answer stands.
                             if (!p || p->opening_ != opening || p->answered_) {
                                 engine::Log::info("UIGameLastChancePanel: a late ad reward is ignored");
                                 return;
                             }
                             const bool infinity = p->mode() == GameModeType::Infinity;
                             if (p->ports_->LogServiceEtc)
                                 p->ports_->LogServiceEtc(infinity ? "last_chance_infinity" : "last_chance_normal");
                             // Marks the ad of this mode as used, so a later offer at tier 0 falls
                             // to the discount for the rest of the day.
                             if (UserData::HasInstance()) {
                                 if (infinity)
                                     UserData::Instance().SetDidInfinityLastChanceAdsToday(true);
                                 else
                                     UserData::Instance().SetDidNormalLastChanceAdsToday(true);
                             }
                             p->grant();
                         },
                         {});
}

void UIGameLastChancePanel::OnClickGoldLastChanceBtn() {
    // The answered check keeps a second press from paying again after the continue was granted.
    if (answered_ || !UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    const std::int32_t price = LastChanceOffer::PriceOf(user.LastPlayRecordInfo().LastChanceCount);
    auto gold = user.GetCurrency(UnifiedInventoryCurrencyType::Gold);
    if (!gold || gold->Quantity < price) {
        // The shop on its Gold tab; the offer and its countdown stay.
        engine::Log::info("UIGameLastChancePanel: not enough gold; the shop opens");
        if (ports_->Popups) ports_->Popups->OpenShop(IPlayPopups::ShopTab::Gold);
        return;
    }
    // Payment comes before the grant, and the change notice follows the new quantity so that
    // listeners see the reduced amount.
    gold->Quantity -= price;
    if (ports_->LogEventGoldSpend) ports_->LogEventGoldSpend(kGoldSpendID);
    user.PropertyChanged();
    // The menu refreshes the gold display when it exists; otherwise the label of the play HUD is
    // set directly.
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) {
        menu->OnForceCurrencyGold();
    } else if (ports_->Field) {
        if (engine::GameObject* hud = ports_->Field("TheUIGameMainPanel"))
            if (auto* panel = hud->getComponent<UIGameMainPanel>()) panel->SetGoldText(std::to_string(gold->Quantity));
    }
    grant();
}

// Stops the countdown, then declines unless a grant already set its flag. The decline is sent
// while the pop-up is still active; before the first Open the answered flag is true, so nothing is
// sent.
bool UIGameLastChancePanel::Close() {
    crtCount_.stop();
    if (!_adSuccessHandled) answer(false);
    // Already answered and hidden: a second close (the countdown's end) changes nothing.
    if (!gameObject().activeSelf()) return true;
    return UIPopupPanel::Close();
}

}  // namespace Trelix6
