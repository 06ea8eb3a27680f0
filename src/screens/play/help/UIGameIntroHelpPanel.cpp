/*
 * Teaches aiming by swinging a pointer and a line at the launcher, then hands over to the real
 * drag controller. Moving on from the first page sends that controller a pointer press, and
 * lifting the finger sends the matching release and closes the panel. The line is created on first
 * use and stored in the drag controller, so later openings reuse it.
 */
#include "screens/play/help/UIGameIntroHelpPanel.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/LineRenderer.h"
#include "play/aim/BallDragController.h"
#include "play/controller/GameManager.h"
#include "framework/helpers/ScreenFields.h"

namespace Trelix6 {

namespace {

// Drawn with the aim guide, a little brighter, so the tutorial reads as "aim like this".
constexpr int kHelpLineSorting = 4;
constexpr engine::Color kHelpLineColour{1.0f, 0.85f, 0.3f, 0.9f};

}  // namespace

BallDragController* UIGameIntroHelpPanel::dragController() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Context().Scene.TheBallDragController.get() : nullptr;
}

// Returns null while the launcher reference is empty; nothing is stored then, so a later call
// tries again.
engine::LineRenderer* UIGameIntroHelpPanel::HelpLine(BallDragController& drag) {
    if (engine::LineRenderer* line = drag.IntroHelpLineRenderer.get()) return line;
    engine::GameObject* launcher = drag.FirstBallIndicTrans.get();
    if (!launcher) return nullptr;
    engine::GameObject& go = launcher->createChild("IntroHelpLine");
    auto& line = go.addComponent<engine::LineRenderer>();
    // Points are relative to the launcher, so turning the line's object swings the whole line
    // about its start.
    line.setUseWorldSpace(false);
    line.setWidth(0.08f, 0.02f);
    // Same colour at both ends, but the far end has alpha 0, so the line fades out.
    line.setColor(kHelpLineColour, engine::Color{kHelpLineColour.r, kHelpLineColour.g, kHelpLineColour.b, 0.0f});
    line.setSortingOrder(kHelpLineSorting);
    const std::array<engine::Vector3, 2> points{engine::Vector3{0.0f, 0.0f, 0.0f}, engine::Vector3{0.0f, kHelpLineLength, 0.0f}};
    line.setPositions(points);
    go.setActive(false);
    drag.IntroHelpLineRenderer = &line;
    return &line;
}

void UIGameIntroHelpPanel::SetHelpLineShown(bool shown) {
    BallDragController* drag = dragController();
    if (!drag) return;
    // Hiding uses the stored line and never creates one just to switch it off.
    engine::LineRenderer* line = shown ? HelpLine(*drag) : drag->IntroHelpLineRenderer.get();
    if (line) line->gameObject().setActive(shown);
}

void UIGameIntroHelpPanel::Open() {
    UIPopupPanel::Open();
    index_ = 0;
    released_ = false;
    updatePages();
}

void UIGameIntroHelpPanel::updatePages() {
    for (int i = 0; i < kPageCount; ++i)
        if (engine::GameObject* page = ScreenFields::Find(gameObject(), ScreenFields::Indexed("ContentRoots", i)))
            page->setActive(false);
    // The first page is the one with content to show; any later index leaves every page hidden.
    if (index_ != 0) return;
    SetHelpLineShown(true);
    if (engine::GameObject* page = ScreenFields::Find(gameObject(), ScreenFields::Indexed("ContentRoots", 0)))
        page->setActive(true);
}

void UIGameIntroHelpPanel::OnClickNextBtn() {
    ++index_;
    if (index_ > 0) {
        // The empty event starts an aim without a real press on the board; OnEventPointerUp ends
        // it.
        if (BallDragController* drag = dragController()) drag->OnPointerDown(engine::PointerEventData{});
        SetHelpLineShown(false);
    }
    updatePages();
}

void UIGameIntroHelpPanel::OnEventPointerUp() {
    // One release per opening: a second pointer-up would otherwise reach the drag controller
    // again.
    if (released_) return;
    released_ = true;
    if (BallDragController* drag = dragController()) drag->OnPointerUp(engine::PointerEventData{});
    Close();
}

bool UIGameIntroHelpPanel::Close() {
    SetHelpLineShown(false);
    UIPopupPanel::Close();
    return true;
}

void UIGameIntroHelpPanel::lateUpdate() {
    engine::GameObject* indic = ScreenFields::Find(gameObject(), "IndicAnimTrans");
    if (!indic) return;
    // The pointer swings to and fro; the guide line from the launcher follows it.
    const float phase = engine::Time::unscaledTime() * 2.0f * std::numbers::pi_v<float> / kSwingPeriod;
    // A sine of unscaled time, so it swings even when play is paused. A quarter of the period
    // gives the full angle, half gives 0 and three quarters the full angle to the other side.
    indic->transform().setLocalRotation(kSwingDegrees * std::sin(phase));
    BallDragController* drag = dragController();
    engine::LineRenderer* line = drag ? drag->IntroHelpLineRenderer.get() : nullptr;
    if (line && line->gameObject().activeSelf()) line->gameObject().transform().setLocalRotation(indic->transform().rotation());
}

}  // namespace Trelix6
