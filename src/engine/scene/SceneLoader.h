#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "engine/base/Vector3.h"
#include "engine/scene/SceneLoadOperation.h"

namespace engine {

class ComponentRegistry;
class Engine;
class GameObject;
class ResourceStore;
class Scene;

// Builds scenes and templates from their JSON files (format: src/engine/scene/README.md).
// Scenes live at "Scenes/<name>.json" and templates at "Templates/<name>.json", read
// through a resolver (resource path -> text). Every object of a load is built hidden and
// the whole tree is shown at the end, so components are created once everything exists.
// Malformed data or an unknown component type fails the whole load: an error naming the
// file and the object path is logged, nothing of the load is left behind, and the call
// returns null.
class SceneLoader {
public:
    using TextResolver = std::function<std::optional<std::string>(const std::string& path)>;

    SceneLoader(Engine& engine, const ComponentRegistry& registry, TextResolver resolver);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Reads resource paths from the store (which must outlive the resolver).
    static TextResolver resolverFor(const ResourceStore& store);
    // The loader's own resolver, for other data beside the scenes (animator controllers).
    const TextResolver& resolver() const { return resolver_; }
    static std::string scenePath(std::string_view sceneName);
    static std::string templatePath(std::string_view templateName);

    // Adds the scene to the engine (it does not become the active scene).
    Scene* loadSceneAdditive(const std::string& sceneName);
    // The same, done in the next frame.
    std::shared_ptr<SceneLoadOperation> loadSceneAdditiveAsync(const std::string& sceneName);

    // A new copy of a template under `parent`, or at the root of the active scene.
    GameObject* instantiate(const std::string& templateName, GameObject* parent = nullptr);
    // The same, placed at a world position and rotation.
    GameObject* instantiate(const std::string& templateName, GameObject* parent, Vector3 position,
                            float rotation);
    // A copy of an object node given in code; `sourceName` names it in errors.
    GameObject* instantiateNode(const nlohmann::json& node, GameObject* parent,
                                const std::string& sourceName);

    const std::string& lastError() const { return lastError_; }
    // Forgets parsed templates, so edited files are read again.
    void clearCache() { templates_.clear(); }

private:
    struct Context;
    struct Overlay;

    Scene* buildScene(const std::string& sceneName, std::string& error);
    GameObject* buildTop(const nlohmann::json& node, GameObject* parent, Context& ctx,
                         const std::function<void(GameObject&)>& place);
    // With `deferActive` the object stays hidden and its own active flag is stored there.
    GameObject& buildNode(const nlohmann::json& node, GameObject* parent, Scene* scene, Context& ctx,
                          const Overlay* overlay, bool* deferActive = nullptr);
    GameObject& buildPlain(const nlohmann::json& node, GameObject* parent, Scene* scene, Context& ctx,
                           const Overlay* overlay, bool* deferActive);
    void addComponents(GameObject& go, const nlohmann::json& node, Context& ctx);
    void addChildren(GameObject& go, const nlohmann::json& node, Context& ctx);
    const nlohmann::json& templateJson(const std::string& name, const Context& referrer);
    nlohmann::json readJson(const std::string& path, const std::string& referrer);
    void fail(std::string error);

    Engine& engine_;
    const ComponentRegistry& registry_;
    TextResolver resolver_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> templates_;
    std::string lastError_;
    std::shared_ptr<ObjectLife> life_ = std::make_shared<ObjectLife>();
};

}  // namespace engine
