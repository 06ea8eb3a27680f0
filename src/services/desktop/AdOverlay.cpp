/*
 * Shows a modal ad panel whose countdown is driven from outside. Open builds the widgets on first
 * use, resets the countdown and locks Close; the owner then calls Tick with real elapsed time
 * until it returns true, which unlocks Close. The buttons only run the owner's callbacks, so the
 * owner has to call Close() to hide the panel. Widgets are held by weak references because the
 * scene owns them.
 */
#include "services/desktop/AdOverlay.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Net::Orvane::Service {

namespace {

using engine::Vector2;

engine::GameObject& Place(engine::GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size,
                          Vector2 position) {
    engine::GameObject& go = parent.createChild(name);
    engine::RectTransform& rt = engine::RectTransform::of(go);
    // Equal anchors pin the element to one point, so size is its real size and position is the
    // offset of its centre from that point.
    rt.setAnchors(anchor, anchor);
    rt.setPivot({0.5f, 0.5f});
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return go;
}

engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, float size,
                    Vector2 box, Vector2 position) {
    engine::GameObject& go = Place(parent, name, {0.5f, 0.5f}, box, position);
    engine::Text& label = go.addComponent<engine::Text>();
    label.setText(text);
    label.setFontSize(size);
    label.setFontId("Fonts & Materials/Titillium-Bold");
    label.setColor({1.0f, 1.0f, 1.0f, 1.0f});
    // Lets a touch on the caption reach the button beneath it.
    label.setRaycastTarget(false);
    return label;
}

engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                           const char* style, Vector2 position) {
    engine::GameObject& go = Place(parent, name, {0.5f, 0.5f}, {240.0f, 96.0f}, position);
    go.addComponent<engine::Image>().setStyleId(style);
    engine::Button& button = go.addComponent<engine::Button>();
    engine::Text& text = Label(go, "Label", caption, 40.0f, {240.0f, 96.0f}, {0.0f, 0.0f});
    // Replaces Label's white with a dark colour for the button face.
    text.setColor({0.1f, 0.1f, 0.12f, 1.0f});
    return button;
}

}  // namespace

AdOverlay::AdOverlay(engine::Engine& engine, std::function<void()> onClose, std::function<void()> onSkip)
    : engine_(engine), onClose_(std::move(onClose)), onSkip_(std::move(onSkip)) {}

void AdOverlay::Build() {
    // The persistent scene keeps the panel across scene changes, so it can be reused.
    engine::Scene& keep = engine_.persistentScene();
    engine::GameObject& root = keep.createRoot(kObjectName);
    engine::Canvas& canvas = root.addComponent<engine::Canvas>();
    canvas.setSortingOrder(kSortingOrder);
    root.addComponent<engine::GraphicRaycaster>();

    engine::GameObject& dim = root.createChild("Dim");
    engine::RectTransform& dimRect = engine::RectTransform::of(dim);
    // Anchors at opposite corners with a zero size delta stretch the dimmer over the whole canvas.
    dimRect.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    dimRect.setSizeDelta({0.0f, 0.0f});
    engine::Image& dimImage = dim.addComponent<engine::Image>();
    dimImage.setColor({0.0f, 0.0f, 0.0f, 0.85f});
    dimImage.setRaycastTarget(true);  // nothing under the ad takes touches

    engine::GameObject& window = Place(dim, "Window", {0.5f, 0.5f}, {600.0f, 620.0f}, {0.0f, 0.0f});
    engine::Image& panel = window.addComponent<engine::Image>();
    panel.setStyleId("panel");
    panel.setType(engine::Image::Type::Sliced);
    Label(window, "Title", "Ad", 72.0f, {560.0f, 100.0f}, {0.0f, 220.0f});
    kind_ = &Label(window, "Kind", "", 34.0f, {560.0f, 60.0f}, {0.0f, 140.0f});
    countdown_ = &Label(window, "Countdown", "", 110.0f, {300.0f, 150.0f}, {0.0f, 20.0f});
    // Offsets are from the window's centre. At 240 wide, Close spans -260 to -20 and Skip 20 to
    // 260, which leaves a gap of 40 inside the window's half width of 300.
    close_ = &MakeButton(window, "CloseBtn", "Close", "buttonGreen", {-140.0f, -200.0f});
    skip_ = &MakeButton(window, "SkipBtn", "Skip", "button", {140.0f, -200.0f});
    // Both listeners capture this, so the overlay must outlive any click on its buttons.
    close_->onClick().addListener([this] {
        if (onClose_) onClose_();
    });
    skip_->onClick().addListener([this] {
        if (onSkip_) onSkip_();
    });
    root_ = &root;
}

void AdOverlay::Open(const std::string& kindLabel, float seconds) {
    // Also rebuilds the panel if its root object has been destroyed since.
    if (!root_.get()) Build();
    remaining_ = seconds;
    if (engine::Text* k = kind_.get()) k->setText(kindLabel);
    // Locked again on each opening, as the last countdown left it enabled. Skip is not locked and
    // works from the start.
    if (engine::Button* c = close_.get()) c->setInteractable(false);
    ShowRemaining();
    root_->setActive(true);
}

void AdOverlay::Close() {
    if (engine::GameObject* r = root_.get()) r->setActive(false);
}

bool AdOverlay::IsOpen() const {
    engine::GameObject* r = root_.get();
    return r && r->activeSelf();
}

// Does nothing while the panel is hidden, so the countdown stands still. Once at zero it returns
// true on every further call until the panel is closed or reopened.
bool AdOverlay::Tick(float realDt) {
    if (!IsOpen()) return false;
    // Clamped at zero: 0.1 seconds left and a frame of 0.25 give 0, not -0.15.
    remaining_ = std::max(0.0f, remaining_ - realDt);
    ShowRemaining();
    const bool over = remaining_ <= 0.0f;
    if (engine::Button* c = close_.get(); c && over) c->setInteractable(true);
    return over;
}

// Rounds up, so 4.2 seconds show as "5" and 0.01 as "1". "0" therefore appears only when the time
// is really over.
void AdOverlay::ShowRemaining() {
    if (engine::Text* t = countdown_.get())
        t->setText(remaining_ > 0.0f ? std::to_string(static_cast<int>(std::ceil(remaining_))) : "0");
}

// Null before the first Open and after the widget has been destroyed.
engine::Button* AdOverlay::CloseButton() const { return close_.get(); }
engine::Button* AdOverlay::SkipButton() const { return skip_.get(); }

}  // namespace Net::Orvane::Service
