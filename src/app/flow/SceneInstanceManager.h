#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/base/Vector2.h"

namespace Net::Orvane::Halcyx {
class UIWindow;
}

namespace Trelix6 {

// The main scene's registry: the one object through which code reaches the scene's
// panels, pop-ups, canvases, frames, bound colliders and anchors. The scene file names
// each field's object by path ("fields": {"TheUIExitPanel": "OverlayCanvas/ExitPanel"});
// a field the scene does not name is a part not built yet and reads as null.
class SceneInstanceManager : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "SceneInstanceManager";

    static SceneInstanceManager* Instance();
    static bool IsInstanceValid() { return Instance() != nullptr; }

    // Field name -> object path, as the scene file gives them.
    void SetFieldPaths(std::map<std::string, std::string, std::less<>> paths) { paths_ = std::move(paths); }
    void SetFieldPath(std::string field, std::string path);
    static void FromJson(SceneInstanceManager& registry, const nlohmann::json& props);

    // The object of a field; null when the scene does not name it or it is gone.
    engine::GameObject* Get(std::string_view field) const;
    // The panel contract on a field's object; null when there is none.
    Net::Orvane::Halcyx::UIWindow* Window(std::string_view field) const;
    template <class T>
    T* Component(std::string_view field) const {
        engine::GameObject* go = Get(field);
        return go ? go->getComponent<T>() : nullptr;
    }
    // Shows a field's object; false (and an info line) when the scene has none.
    bool SetActive(std::string_view field, bool on) const;
    // Shows a field's object and opens its panel; false (and an info line) when missing.
    bool ActivateAndOpen(std::string_view field) const;

    // Enables the main canvases, which stay off until start-up is ready.
    void OnReadyMainScene();
    // Recomputes the board's layout points from the heads-up panel's line markers and
    // places the game's upper and lower bound colliders.
    void RefreshUIScreen(float remainder);

    engine::Vector2 LineUpperPoint{};
    engine::Vector2 BallStartPoint{};
    engine::Vector2 BricksStartPoint{};

    void onCreate() override;
    void onDestroy() override;
    ~SceneInstanceManager() override;

    // Tests.
    static void ResetForTests();

private:
    void SetCanvasEnabled(std::string_view field, bool on) const;
    // One info line per missing field.
    void ReportMissing(std::string_view field) const;
    void PlaceShowcaseRoot();

    std::map<std::string, std::string, std::less<>> paths_;
    mutable std::map<std::string, engine::WeakRef<engine::GameObject>, std::less<>> resolved_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace Trelix6
