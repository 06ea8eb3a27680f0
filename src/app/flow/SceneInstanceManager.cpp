/*
 * Resolves field names to scene objects on demand and applies the main scene's layout. Lookups go
 * through Get, which caches hits as weak references, and the show, open and canvas helpers build
 * on it. On creation the instance registers itself, sizes the camera and turns three canvases off;
 * OnReadyMainScene turns the same three on again. RefreshUIScreen derives the board's points from
 * two markers, then places the bounds from those points.
 */
#include "app/flow/SceneInstanceManager.h"

#include "app/flow/ApplicationManager.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/colliders/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/halcyx/UIWindow.h"
#include "play/core/Constant.h"
#include "engine/ProcessSingleton.h"

namespace Trelix6 {

namespace {

engine::SceneSingleton<SceneInstanceManager>& Registered() {
    static engine::SceneSingleton<SceneInstanceManager> instance;
    return instance;
}

}  // namespace

SceneInstanceManager* SceneInstanceManager::Instance() { return Registered().get(); }

void SceneInstanceManager::ResetForTests() { Registered().reset(); }

// The cached object and the missing-field mark go first, so the next Get searches the new path and
// a failure is logged again. The erases must precede the move, which takes the text out of field.
void SceneInstanceManager::SetFieldPath(std::string field, std::string path) {
    resolved_.erase(field);
    reported_.erase(field);
    paths_[std::move(field)] = std::move(path);
}

// The paths are gathered in a local map and handed over at the end, so a malformed entry throws
// before the registry changes. Props without "fields" leave the registry with no paths.
void SceneInstanceManager::FromJson(SceneInstanceManager& registry, const nlohmann::json& props) {
    std::map<std::string, std::string, std::less<>> paths;
    if (auto it = props.find("fields"); it != props.end()) {
        if (!it->is_object()) throw std::runtime_error("\"fields\" must be an object of paths");
        for (const auto& [name, path] : it->items()) {
            if (!path.is_string()) throw std::runtime_error("field \"" + name + "\" must be a path");
            paths[name] = path.get<std::string>();
        }
    }
    registry.SetFieldPaths(std::move(paths));
}

// A cached object that has been destroyed reads as null and falls through to a fresh search.
// Failed searches are not cached, so an object created later under the same path is still found.
engine::GameObject* SceneInstanceManager::Get(std::string_view field) const {
    if (auto it = resolved_.find(field); it != resolved_.end())
        if (engine::GameObject* go = it->second.get()) return go;
    auto path = paths_.find(field);
    if (path == paths_.end()) return nullptr;
    engine::GameObject* go = engine::Engine::get().find(path->second);
    if (!go) return nullptr;
    resolved_[std::string(field)] = go;
    return go;
}

Net::Orvane::Halcyx::UIWindow* SceneInstanceManager::Window(std::string_view field) const {
    engine::GameObject* go = Get(field);
    if (!go) return nullptr;
    for (const auto& c : go->components())
        if (auto* w = dynamic_cast<Net::Orvane::Halcyx::UIWindow*>(c.get())) return w;
    return nullptr;
}

bool SceneInstanceManager::SetActive(std::string_view field, bool on) const {
    engine::GameObject* go = Get(field);
    if (!go) {
        ReportMissing(field);
        return false;
    }
    go->setActive(on);
    return true;
}

// A false result does not mean nothing happened: an object without a panel has already been made
// active by then.
bool SceneInstanceManager::ActivateAndOpen(std::string_view field) const {
    if (!SetActive(field, true)) return false;
    if (auto* w = Window(field)) {
        w->Open();
        return true;
    }
    engine::Log::info("SceneInstanceManager: " + std::string(field) + " has no panel to open");
    return false;
}

void SceneInstanceManager::ReportMissing(std::string_view field) const {
    if (reported_.insert(std::string(field)).second)
        engine::Log::info("SceneInstanceManager: no " + std::string(field) + " in this scene yet; skipped");
}

// Unlike SetActive, a missing canvas passes without a log line.
void SceneInstanceManager::SetCanvasEnabled(std::string_view field, bool on) const {
    if (auto* canvas = Component<engine::Canvas>(field)) canvas->setEnabled(on);
}

void SceneInstanceManager::OnReadyMainScene() {
    SetCanvasEnabled("MainCanvas", true);
    SetCanvasEnabled("StageSelectCanvas", true);
    SetCanvasEnabled("MyGoldCanvas", true);
}

void SceneInstanceManager::onCreate() {
    // The first instance keeps the registration; a second one alive at the same time does not
    // replace it.
    if (!Registered().has()) Registered().set(*this);
    if (auto* camera = Component<engine::Camera>("TheCamera")) {
        const float scale = ApplicationManager::HasInstance() ? ApplicationManager::Instance().PreferWidthScale : 1.0f;
        // The divisor widens the view as the scale shrinks: scale 1 gives a half-height of 6.4
        // units, scale 0.8 gives 8. Without an application object the scale counts as 1, so that
        // object has to be set up earlier for its value to matter.
        camera->setOrthographicSize(6.4f / scale);
    }
    SetCanvasEnabled("MainCanvas", false);
    SetCanvasEnabled("StageSelectCanvas", false);
    SetCanvasEnabled("MyGoldCanvas", false);
    // The lambda holds a bare this, so the call is tied to this object's life().
    engine::Engine::get().delayCall(0.0f, [this] { PlaceShowcaseRoot(); }, life());
}

// The showcase sits just below the preview's upper bound.
void SceneInstanceManager::PlaceShowcaseRoot() {
    engine::GameObject* root = Get("BallSkinRootTrans");
    engine::GameObject* anchor = Get("MainPreviewAnchor");
    engine::GameObject* upper = Get("PreviewBoundUpper");
    if (!root || !anchor || !upper) return;
    engine::Vector3 p = root->transform().position();
    const auto* box = upper->getComponent<engine::BoxCollider2D>();
    const float halfHeight = (box ? box->size().y : 0.0f) * upper->transform().localScale().y * 0.5f;
    // The bound's lower edge is its centre less half its scaled height. With the anchor at 0, the
    // bound at 3 and a scaled height of 1, the root lands at 0 - (3 - 0.5) = -2.5. A bound without
    // a box counts as having no height.
    p.y = anchor->transform().position().y - (upper->transform().position().y - halfHeight);
    root->transform().setPosition(p);
}

void SceneInstanceManager::RefreshUIScreen(float remainder) {
    // The marker is moved under GameCanvas before it is read, so the anchored position is relative
    // to that canvas. The factor 0.01 turns canvas units into world units: 640 becomes 6.4. If the
    // marker or canvas is missing, out keeps its earlier value.
    const auto markerPoint = [this](std::string_view field, engine::Vector2& out) {
        engine::GameObject* marker = Get(field);
        engine::GameObject* canvas = Get("GameCanvas");
        if (!marker || !canvas) return;
        marker->setParent(canvas);
        if (auto* rt = marker->getComponent<engine::RectTransform>()) out = rt->anchoredPosition() * 0.01f;
    };
    markerPoint("HudUpperLineMarker", LineUpperPoint);
    markerPoint("HudLowerLineMarker", BallStartPoint);
    // Depends on BallStartPoint being refreshed just above: a ball line at y = -4 puts the bricks'
    // start at -3.66.
    BricksStartPoint = {-3.2f, BallStartPoint.y + 0.23f + 0.11f};
    if (engine::GameObject* warning = Get("WarningRootTrans")) {
        engine::Vector3 p = warning->transform().position();
        warning->transform().setPosition({p.x, BricksStartPoint.y, 0.0f});
    }
    // The bounds lie 5 units outside the two lines, so an upper line at 4 gives 9 and a lower line
    // at -4 gives -9, before the factor used for a negative remainder.
    engine::Vector2 upper = LineUpperPoint + engine::Vector2{0.0f, 5.0f};
    engine::Vector2 lower = BallStartPoint - engine::Vector2{0.0f, 5.0f};
    if (remainder < 0.0f) {
        upper = upper * Constant::ScreenYScaleFactor;
        lower = lower * Constant::ScreenYScaleFactor;
    }
    if (engine::GameObject* up = Get("GameBoundUpper")) up->transform().setPosition({upper.x, upper.y, 0.0f});
    if (engine::GameObject* down = Get("GameBoundLower")) down->transform().setPosition({lower.x, lower.y, 0.0f});
}

void SceneInstanceManager::onDestroy() {
    // The check keeps a departing instance from clearing the registration of another one.
    if (Registered().get() == this) Registered().reset();
}

// Covers an instance that is destroyed while still registered, so Instance() does not return a
// dangling pointer.
SceneInstanceManager::~SceneInstanceManager() {
    if (Registered().get() == this) Registered().reset();
}

}  // namespace Trelix6
