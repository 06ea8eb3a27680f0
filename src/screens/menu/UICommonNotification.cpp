/*
 * Shows a toast, moves it with its neighbours and takes it away again. Open pushes the toasts
 * already on screen up, joins the shared list and starts a timing routine; lateUpdate glides each
 * toast to its target; the routine waits out the animations and the period, then calls Close. The
 * shared list gives the slots their order, and a generation number tells a routine whether its
 * showing is still the current one.
 */
#include "screens/menu/UICommonNotification.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Trelix6 {

namespace {

constexpr const char* kOpenState = "OpenPopup";
constexpr const char* kCloseState = "CloseNotify";

// True once the named state has run through once. Without an animator it is true at once, so the
// waits in etorTiming cannot hang on a toast that has none.
bool Played(const engine::Animator* animator, const char* state) {
    if (!animator) return true;
    const auto info = animator->currentStateInfo(0);
    return info.isName(state) && info.normalizedTime >= 1.0f;
}

}  // namespace

// The references are weak and may have died, so callers purge the list before they dereference its
// entries.
std::deque<engine::WeakRef<UICommonNotification>>& UICommonNotification::AllNotify() {
    static std::deque<engine::WeakRef<UICommonNotification>> all;
    return all;
}

void UICommonNotification::OnCreate() {
    RTTrans = &engine::RectTransform::of(gameObject());
    if (engine::GameObject* region = gameObject().find("Region")) RegionTrans = region->getComponent<engine::RectTransform>();
    if (engine::GameObject* image = gameObject().find("Region/Image")) Image = image->getComponent<engine::Image>();
    if (engine::GameObject* text = gameObject().find("Region/Text")) Text = text->getComponent<engine::Text>();
    UIPanel::OnCreate();
}

float UICommonNotification::SlotHeight() const {
    const engine::RectTransform* region = RegionTrans.get();
    return region ? region->size().y : 0.0f;
}

void UICommonNotification::Open(const std::string& locKey, engine::Color contentsColor, float showPeriod,
                                NotificationType pType, float scale, float holdOffsetY) {
    auto& all = AllNotify();
    // The loop below uses each entry without a null check, so dead ones must go first.
    std::erase_if(all, [](const auto& ref) { return !ref.get(); });
    const float h = SlotHeight();
    const std::size_t n = all.size();
    // With three toasts up and a slot of 80, the oldest gets 240, the next 160 and the newest 80,
    // which leaves 0 for this one.
    for (std::size_t i = 0; i < n; ++i) all[i].get()->targetOffsetY_ = static_cast<float>(n - i) * h;

    targetHoldOffsetY_ = holdOffsetY;
    targetOffsetY_ = 0.0f;
    // Placed straight at its own target, so only the older toasts are seen to glide.
    if (engine::RectTransform* rt = RTTrans.get()) rt->setAnchoredPosition({0.0f, holdOffsetY});
    transform().setLocalScale({scale, scale, 1.0f});
    currentType_ = pType;
    engine::Image* image = Image.get();
    engine::Text* text = Text.get();
    if (image) image->setColor(contentsColor);
    if (text) text->setColor(contentsColor);
    const bool showText = pType != NotificationType::LOCIMAGE;
    if (image) image->gameObject().setActive(!showText);
    if (text) {
        text->gameObject().setActive(showText);
        if (showText) text->setText(locKey);
    }
    closed_ = false;
    // Raised before the new routine starts, so one left from an earlier showing of this pooled
    // object finds a different number and ends.
    ++generation_;
    UIPanel::Open();
    startRoutine(etorTiming(showPeriod, generation_));
    // Added only now, since the loop above must not count this toast among the older ones.
    all.emplace_back(this);
}

void UICommonNotification::lateUpdate() {
    engine::RectTransform* rt = RTTrans.get();
    if (!rt || closed_) return;
    const float dt = engine::Time::deltaTime();
    // Each frame covers a share of the remaining way: about 3% at 60 frames a second. The clamp
    // makes a very long frame land on the target instead of passing it.
    const float f = std::clamp(dt * kGlideRate, 0.0f, 1.0f);
    engine::Vector2 p = rt->anchoredPosition();
    p.y += (targetOffsetY_ + targetHoldOffsetY_ - p.y) * f;
    rt->setAnchoredPosition(p);
}

engine::Routine UICommonNotification::etorTiming(float showPeriod, int generation) {
    // A toast closed early (and maybe shown again) leaves this run behind.
    const auto stale = [this, generation] { return closed_ || generation != generation_; };
    while (!Played(RootAnimator.get(), kOpenState)) {
        co_await engine::NextFrame{};
        if (stale()) co_return;
    }
    co_await engine::WaitRealSeconds{showPeriod};
    if (stale()) co_return;
    if (engine::Animator* a = RootAnimator.get()) a->setTrigger(kCloseState);
    co_await engine::NextFrame{};
    while (!stale() && !Played(RootAnimator.get(), kCloseState)) co_await engine::NextFrame{};
    if (!stale()) Close();
}

bool UICommonNotification::Close() {
    if (closed_) return true;
    // Set before the object is given back, so a second call returns early and a waiting etorTiming
    // stops.
    closed_ = true;
    auto& all = AllNotify();
    // Toasts close in their opening order, so the head is this one; a stray one is taken
    // out wherever it is.
    auto it = std::find_if(all.begin(), all.end(), [this](const auto& ref) { return ref.get() == this; });
    if (it != all.end()) all.erase(it);
    if (engine::ObjectPool* pool = pool_.get(); pool && pool->isSpawned(gameObject()))
        pool->despawn(gameObject());
    else
        gameObject().setActive(false);
    return true;
}

void UICommonNotification::onDestroy() {
    auto& all = AllNotify();
    // Only the head is removed here; a toast destroyed further back leaves a dead reference for
    // the next purge.
    if (!all.empty() && all.front().get() == this) all.pop_front();
}

}  // namespace Trelix6
