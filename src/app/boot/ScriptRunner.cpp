/*
 * Plays parsed commands against the engine, one after another, and stops at the first that fails.
 * Execute turns a command into input events, a shot, a screenshot or a check, and frames are run
 * through Frames, which calls step_ once for each. The expect commands run no frame, so they see
 * the state the previous command left. A false from Execute means either a recorded failure or a
 * refused step; limitHit_ tells Run which.
 */
#include "app/boot/ScriptRunner.h"

#include <cmath>
#include <cstdio>

#include "app/flow/SceneStateManager.h"
#include "engine/base/Mathf.h"
#include "play/aim/BallDragController.h"
#include "play/controller/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectLookup.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"

namespace Trelix6 {

namespace {

// Scripts give points as a screenshot shows them (origin top-left, y down); the layout's
// reference space has its origin bottom-left.
engine::Vector2 ReferencePoint(const ScriptCommand& c) { return {c.x, engine::Screen::kReferenceHeight - c.y}; }

}  // namespace

ScriptRunner::Outcome ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        engine::Log::info("script line " + std::to_string(c.line) + ": " + c.source);
        bool quit = false;
        if (!Execute(c, quit)) return limitHit_ ? Outcome::FrameLimit : Outcome::Failed;
        if (quit) return Outcome::Quit;
    }
    return Outcome::Finished;
}

bool ScriptRunner::Frames(long long n) {
    // A count of zero runs no step and succeeds. A refused step sets limitHit_ before returning,
    // so that Run reports FrameLimit instead of Failed.
    for (long long i = 0; i < n; ++i)
        if (!step_()) {
            limitHit_ = true;
            return false;
        }
    return true;
}

// The result is always false, so a caller can record the failure and leave in one return
// statement.
bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& found) {
    failure_ = "script line " + std::to_string(c.line) + " failed: " + c.source + "\n  found: " + found;
    std::fprintf(stderr, "%s\n", failure_.c_str());
    engine::Log::error(failure_);
    return false;
}

bool ScriptRunner::Find(const ScriptCommand& c, engine::GameObject*& out) {
    const engine::ObjectLookup::Result r = engine::ObjectLookup::find(engine_, c.path);
    // Ambiguity is a failure of its own, so a path that matches several objects does not silently
    // pick one. The out pointer is written only on success.
    if (r.ambiguous()) return Fail(c, r.describe(c.path));
    if (!r.found()) return Fail(c, "no object at " + c.path);
    out = r.object;
    return true;
}

std::string ScriptRunner::StateName() const {
    if (SceneStateManager::IsInstanceNull()) return "Title";
    return std::string(SceneStateName(SceneStateManager::Instance().TheState));
}

// A volley at an angle from wherever the launcher stands, as the simulator fires its shot
// lists: the guide is pointed and the aiming controller's fire action runs.
bool ScriptRunner::Aim(const ScriptCommand& c) {
    GameManager* gm = GameManager::Instance();
    BallDragController* drag = gm ? gm->Context().Scene.TheBallDragController.get() : nullptr;
    engine::GameObject* launcher = gm ? gm->Context().Play.Scene.FirstBallIndicTrans.get() : nullptr;
    if (!drag || !launcher) return Fail(c, "no board in play");
    if (!drag->IsReadyPressTouch()) return Fail(c, "aiming is not allowed now");
    // Degrees count from straight up, so sine gives x and cosine gives y: 0 aims along (0, 1), 30
    // along about (0.5, 0.87) and -90 along about (-1, 0).
    const float r = static_cast<float>(c.number) * engine::Mathf::Deg2Rad;
    // The guide must be updated first, because the fire action is given the direction read back
    // from the controller.
    drag->UpdateIndicator(launcher->transform().position() + engine::Vector3{std::sin(r), std::cos(r), 0.0f});
    if (drag->OnFireAction) drag->OnFireAction(drag->Direction().xy());
    return Frames(1);
}

bool ScriptRunner::Execute(const ScriptCommand& c, bool& quit) {
    using K = ScriptCommand::Kind;
    engine::Input& input = engine_.input();
    switch (c.kind) {
        // Rounds up to whole frames: with a dt_ of 0.02, a wait of 0.05 seconds is 2.5 steps and
        // becomes 3 frames. Taking off 1e-6 keeps a quotient that rounding error left just above a
        // whole number from costing an extra frame.
        case K::Wait: return Frames(static_cast<long long>(std::ceil(c.number / dt_ - 1e-6)));
        case K::Frames: return Frames(static_cast<long long>(c.number));
        case K::Tap: {
            // The driver runs the press and release frames through our own step.
            engine::UiDriver driver(engine_, dt_);
            // Checked before any input is sent, so a widget that fails leaves no half-made press
            // behind.
            const engine::ClickResult r = driver.check(c.path);
            if (!r.ok()) return Fail(c, std::string(engine::ClickResult::name(r.status)) + " (" + r.detail + ")");
            engine::Vector2 p;
            driver.centreOf(c.path, p);
            input.pointerDown(p, engine::PointerSpace::Reference);
            // A frame runs between press and release, so the engine gets them in separate steps.
            if (!Frames(1)) return false;
            input.pointerUp(p, engine::PointerSpace::Reference);
            return Frames(1);
        }
        case K::Down: input.pointerDown(ReferencePoint(c), engine::PointerSpace::Reference); return Frames(1);
        case K::Move: input.pointerMove(ReferencePoint(c), engine::PointerSpace::Reference); return Frames(1);
        case K::Up: input.pointerUp(ReferencePoint(c), engine::PointerSpace::Reference); return Frames(1);
        case K::Back: input.backKey(); return Frames(1);
        case K::Pause: input.push(engine::InputEvent::of(engine::InputEvent::Kind::AppPause)); return Frames(1);
        case K::Resume: input.push(engine::InputEvent::of(engine::InputEvent::Kind::AppResume)); return Frames(1);
        case K::Screenshot:
            // Without a screenshot function the command counts as passed, so the same script can
            // run with or without a window.
            if (!screenshot_) {
                engine::Log::info("screenshot " + c.path + " skipped: no window");
                return true;
            }
            if (!screenshot_(c.path)) return Fail(c, "the screenshot " + c.path + " could not be written");
            return true;
        case K::Quit: quit = true; return true;
        case K::Aim: return Aim(c);
        case K::ExpectState: {
            const std::string state = StateName();
            return state == c.text ? true : Fail(c, "state " + state);
        }
        case K::ExpectActive:
        case K::ExpectInactive: {
            engine::GameObject* go = nullptr;
            // The object has to exist even for "inactive"; a path that finds nothing fails here.
            if (!Find(c, go)) return false;
            const bool want = c.kind == K::ExpectActive;
            if (go->activeInHierarchy() == want) return true;
            return Fail(c, go->activeInHierarchy() ? "active" : "inactive");
        }
        case K::ExpectText: {
            engine::GameObject* go = nullptr;
            if (!Find(c, go)) return false;
            std::string text;
            if (auto* t = go->getComponent<engine::Text>())
                text = t->text();
            else if (auto* w = go->getComponent<engine::WorldText>())
                text = w->text();
            else
                return Fail(c, "no text on " + c.path);
            return text == c.text ? true : Fail(c, "text \"" + text + "\"");
        }
    }
    // Each kind returns from its own case, so only a value outside the enum gets here.
    return true;
}

}  // namespace Trelix6
