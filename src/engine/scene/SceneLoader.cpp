/*
 * Turns JSON scene and template files into game objects, recursing from each top node through its
 * children. A node that names a template is replaced by the template's own root node, with the
 * naming node kept as an overlay; once a plain node is reached, one object is built from it and
 * its overlays together. Public calls enter through buildScene or buildTop, which keep the top
 * objects hidden until their trees are complete. Inner steps report failure by throwing, and those
 * two functions catch it, remove what was built and return null. Parsed templates are cached by
 * name and shared by later loads.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/base/Log.h"
#include "engine/base/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"

namespace engine {
namespace {

using nlohmann::json;

// Bounds the recursion of buildNode along one chain of templates; the cycle check catches repeated
// names, this catches long chains of different ones.
constexpr std::size_t kMaxTemplateDepth = 16;

// A load failure whose message already names the file and the object.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Keys starting with an underscore are notes for people and are skipped by the scene and node key
// checks.
bool isCommentKey(const std::string& key) { return !key.empty() && key[0] == '_'; }

void checkNodeKeys(const json& node, const std::string& file, const std::string& where) {
    static const char* const kKeys[] = {"name", "active", "tag", "layer", "transform",
                                        "rect", "components", "children", "template"};
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (isCommentKey(it.key())) continue;
        if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
            throw LoadError(file + ": object \"" + where + "\": unknown key \"" + it.key() + "\"");
    }
}

// Sets only the fields that are present, so an instance changes just what it names. The current
// position is the fallback: over a template position of [1, 2, 5], an instance's [3, 4] gives (3,
// 4, 5).
void applyTransform(GameObject& go, const json& t) {
    JsonFields::checkKeys(t, {"position", "rotation", "scale"});
    Transform& tr = go.transform();
    if (t.contains("position")) tr.setLocalPosition(JsonFields::vector3(t, "position", tr.localPosition()));
    if (t.contains("rotation")) tr.setLocalRotation(JsonFields::number(t, "rotation", 0.0f));
    if (t.contains("scale")) tr.setLocalScale(JsonFields::scale(t, "scale", tr.localScale()));
}

}  // namespace

// What a node needs to know about the file it came from. Contexts made for nested templates copy
// the chain but share the `top` slot, so one pointer serves the whole load of a top node.
struct SceneLoader::Context {
    std::string file;
    std::vector<std::string> templates;  // the chain of templates being expanded
    GameObject** top;                    // first object of the load, removed on failure
};

// An instance node's own fields, laid over the template it names.
struct SceneLoader::Overlay {
    const json* node;
    Context* ctx;
    // The next instance outwards, set when a template's root node itself names a template; null at
    // the outermost.
    const Overlay* outer;
};

// The engine and the registry are held by reference and must outlive the loader.
SceneLoader::SceneLoader(Engine& engine, const ComponentRegistry& registry, TextResolver resolver)
    : engine_(engine), registry_(registry), resolver_(std::move(resolver)) {}

// The delayed call of loadSceneAdditiveAsync captures `this` and is registered with life_, so the
// flag tells whoever holds it that the loader is gone.
SceneLoader::~SceneLoader() { life_->alive = false; }

SceneLoader::TextResolver SceneLoader::resolverFor(const ResourceStore& store) {
    return [&store](const std::string& path) { return store.loadText(path); };
}

std::string SceneLoader::scenePath(std::string_view sceneName) {
    return "Scenes/" + std::string(sceneName) + ".json";
}

std::string SceneLoader::templatePath(std::string_view templateName) {
    return "Templates/" + std::string(templateName) + ".json";
}

// A later success does not clear lastError_, so it describes a call only when that call has
// failed.
void SceneLoader::fail(std::string error) {
    Log::error(error);
    lastError_ = std::move(error);
}

// An empty resolver counts as a file that is not found. `referrer` is the file that named this one
// and only adds to the message; it may be empty.
json SceneLoader::readJson(const std::string& path, const std::string& referrer) {
    std::optional<std::string> text = resolver_ ? resolver_(path) : std::nullopt;
    if (!text) throw LoadError(path + ": not found" + (referrer.empty() ? "" : " (named in " + referrer + ")"));
    try {
        return json::parse(*text);
    } catch (const json::parse_error& e) {
        throw LoadError(path + ": malformed JSON: " + e.what());
    }
}

// A file that can't be read or is not an object throws before the emplace, so failures are not
// cached and the next call reads the file again. The reference is good only while the cache entry,
// or another owner of the document, lives.
const json& SceneLoader::templateJson(const std::string& name, const Context& referrer) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return *it->second;
    std::string path = templatePath(name);
    auto doc = std::make_shared<const json>(readJson(path, referrer.file));
    if (!doc->is_object()) throw LoadError(path + ": a template must be one object node");
    return *templates_.emplace(name, std::move(doc)).first->second;
}

// Follows "template" references until a node without one is reached, then hands over to
// buildPlain. For a node {"template": "Ball", "name": "B1"} it loads Ball and calls itself on
// Ball's root with the node as overlay, so the object gets Ball's contents and the name B1.
GameObject& SceneLoader::buildNode(const json& node, GameObject* parent, Scene* scene, Context& ctx,
                                   const Overlay* overlay, bool* deferActive) {
    // The name is not known before the templates are resolved, so errors up to then show "?" below
    // the parent's path.
    std::string where = (parent ? parent->path() + "/" : std::string()) + "?";
    if (!node.is_object()) throw LoadError(ctx.file + ": object \"" + where + "\": must be a JSON object");
    if (!node.contains("template")) return buildPlain(node, parent, scene, ctx, overlay, deferActive);

    const json& ref = node["template"];
    if (!ref.is_string() || ref.get<std::string>().empty())
        throw LoadError(ctx.file + ": object \"" + where + "\": \"template\" must be a template name");
    std::string name = ref.get<std::string>();
    // Children of a template's node are built with the template's context, so a template that
    // holds itself further down is caught here too. With A and B open, naming A again reports "A
    // -> B -> A".
    if (std::find(ctx.templates.begin(), ctx.templates.end(), name) != ctx.templates.end()) {
        std::string chain;
        for (const auto& t : ctx.templates) chain += t + " -> ";
        throw LoadError(ctx.file + ": object \"" + where + "\": template cycle " + chain + name);
    }
    if (ctx.templates.size() >= kMaxTemplateDepth)
        throw LoadError(ctx.file + ": object \"" + where + "\": templates nested too deep");
    // Keeps the parsed template alive even if the cache is cleared during the build.
    const json& base = templateJson(name, ctx);
    std::shared_ptr<const json> hold = templates_.find(name)->second;
    // The chain is copied, not shared, so a sibling may use the same template again without
    // looking like a cycle.
    Context sub{templatePath(name), ctx.templates, ctx.top};
    sub.templates.push_back(name);
    // Lives on this stack frame, which is enough because the whole subtree is built before the
    // call returns.
    Overlay mine{&node, &ctx, overlay};
    return buildNode(base, parent, scene, sub, &mine, deferActive);
}

// Builds one object from a node and its overlays. Single values such as the name, tag and layer
// are taken from the outermost layer that has them, while components and children of all layers
// add up. Each layer keeps its own context, so an error names the file the bad data came from.
GameObject& SceneLoader::buildPlain(const json& node, GameObject* parent, Scene* scene, Context& ctx,
                                    const Overlay* overlay, bool* deferActive) {
    // The template's own node first, then each instance laid over it, innermost first.
    std::vector<std::pair<const json*, Context*>> layers{{&node, &ctx}};
    for (const Overlay* o = overlay; o; o = o->outer) layers.emplace_back(o->node, o->ctx);

    std::string name = "GameObject";
    std::string parentPath = parent ? parent->path() + "/" : std::string();
    // No break here: later layers overwrite earlier ones, so the instance's name wins over the
    // template's.
    for (auto& [n, c] : layers) {
        if (!n->contains("name")) continue;
        if (!(*n)["name"].is_string() || (*n)["name"].get<std::string>().empty())
            throw LoadError(c->file + ": object \"" + parentPath + "?\": \"name\" must be a non-empty string");
        name = (*n)["name"].get<std::string>();
    }
    // Runs before the object is created, so a misspelt key fails without leaving an object for
    // this node.
    for (auto& [n, c] : layers) checkNodeKeys(*n, c->file, parentPath + name);

    // A parent decides the place on its own; `scene` matters only for root nodes, and with neither
    // the engine chooses.
    GameObject& go = parent ? parent->createChild(name) : scene ? scene->createRoot(name) : engine_.createObject(name);
    // Hidden before anything is attached, so that components do not start on a half-built object.
    go.setActive(false);
    // Only the first object of the load finds the slot empty. The later ones lie below it, so
    // removing this one on failure is enough.
    if (!*ctx.top) *ctx.top = &go;

    bool active = true;
    json rect;
    Context* rectCtx = nullptr;
    for (auto& [n, c] : layers) {
        try {
            // The value so far is the fallback, so a layer without the key keeps what the inner
            // layers set; the tag and layer work the same way.
            active = JsonFields::boolean(*n, "active", active);
            go.setTag(JsonFields::string(*n, "tag", go.tag()));
            go.setLayer(JsonFields::integer(*n, "layer", go.layer()));
            if (n->contains("transform")) applyTransform(go, (*n)["transform"]);
            if (n->contains("rect")) {
                const json& r = (*n)["rect"];
                if (!r.is_object()) JsonFields::fail("\"rect\"", "must be an object");
                // Rects are merged key by key instead of replaced: {"a": 1, "b": 2} patched with
                // {"b": 3} gives {"a": 1, "b": 3}. By the rules of a JSON merge patch, a null
                // removes the key and an array is replaced whole.
                if (rect.is_null()) rect = r;
                else rect.merge_patch(r);
                rectCtx = c;
            }
        } catch (const LoadError&) {
            throw;
        } catch (const std::exception& e) {
            throw LoadError(c->file + ": object \"" + go.path() + "\": " + e.what());
        }
    }
    // The merged rect becomes a single RectTransform component, made through the registry like the
    // others. It comes before the listed components so that they can find it on the object. Errors
    // in it name the outermost file that gave a rect.
    if (rectCtx) {
        rect["type"] = "RectTransform";
        json list = json::array({rect});
        addComponents(go, json{{"components", list}}, *rectCtx);
    }
    // All components of the object, the template's first, exist before any child is built. An
    // instance listing a type its template also has asks for another component; it does not edit
    // the template's.
    for (auto& [n, c] : layers) addComponents(go, *n, *c);
    for (auto& [n, c] : layers) addChildren(go, *n, *c);
    // The top node's flag goes back to the caller, which shows the tree when it is finished. A
    // child sets its own flag at once but stays hidden below its inactive top object.
    if (deferActive) *deferActive = active;
    else if (active) go.setActive(true);
    return go;
}

// Creates the components in list order, so a factory can rely on those listed earlier on the same
// object. The whole entry, "type" included, is passed as the properties.
void SceneLoader::addComponents(GameObject& go, const json& node, Context& ctx) {
    if (!node.contains("components")) return;
    auto error = [&](const std::string& what) {
        return LoadError(ctx.file + ": object \"" + go.path() + "\": " + what);
    };
    const json& list = node["components"];
    if (!list.is_array()) throw error("\"components\" must be an array");
    for (const json& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            throw error("every component needs a \"type\" name");
        std::string type = c["type"].get<std::string>();
        if (!registry_.has(type)) throw error("unknown component type \"" + type + "\"");
        try {
            // Reached with null when the type is registered with an empty factory, which has()
            // does not notice.
            if (!registry_.create(type, go, c)) throw std::runtime_error("no factory");
        } catch (const LoadError&) {
            throw;
        } catch (const std::exception& e) {
            throw error("component \"" + type + "\": " + e.what());
        }
    }
}

void SceneLoader::addChildren(GameObject& go, const json& node, Context& ctx) {
    if (!node.contains("children")) return;
    const json& list = node["children"];
    if (!list.is_array())
        throw LoadError(ctx.file + ": object \"" + go.path() + "\": \"children\" must be an array");
    // Children start without an overlay, since an instance's fields apply only to the template's
    // root node. Passing `ctx` on keeps the file name and the template chain for the cycle check.
    for (const json& child : list) buildNode(child, &go, nullptr, ctx, nullptr);
}

// Returns null and fills `error` on failure, leaving the logging to the callers. The top-level
// shape is checked before the scene is created, so a bad file does not touch the engine.
Scene* SceneLoader::buildScene(const std::string& sceneName, std::string& error) {
    std::string path = scenePath(sceneName);
    Scene* scene = nullptr;
    try {
        json doc = readJson(path, "");
        if (!doc.is_object()) throw LoadError(path + ": a scene file must be a JSON object");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (!isCommentKey(it.key()) && it.key() != "buildIndex" && it.key() != "roots")
                throw LoadError(path + ": unknown key \"" + it.key() + "\"");
        if (doc.contains("roots") && !doc["roots"].is_array()) throw LoadError(path + ": \"roots\" must be an array");
        int buildIndex = 0;
        try {
            buildIndex = JsonFields::integer(doc, "buildIndex", 0);
        } catch (const std::exception& e) {
            throw LoadError(path + ": " + e.what());
        }
        scene = &engine_.createScene(sceneName, buildIndex);
        // Roots are built hidden and shown together once the whole scene exists.
        std::vector<std::pair<GameObject*, bool>> roots;
        for (const json& r : doc.value("roots", json::array())) {
            GameObject* top = nullptr;
            // Each root starts with an empty template chain. Its `top` is not used for cleanup
            // here, because unloading the scene covers all roots.
            Context ctx{path, {}, &top};
            bool active = true;
            GameObject& g = buildNode(r, nullptr, scene, ctx, nullptr, &active);
            roots.emplace_back(&g, active);
        }
        // Applied in file order after the last root is built, so components that start here can
        // already find objects under the other roots.
        for (auto& [g, on] : roots) g->setActive(on);
        return scene;
    } catch (const std::exception& e) {
        // A LoadError already names its file, which may be a template; other exceptions get the
        // scene's path in front.
        error = dynamic_cast<const LoadError*>(&e) ? std::string(e.what()) : path + ": " + e.what();
        if (scene) engine_.unloadScene(*scene);
        return nullptr;
    }
}

Scene* SceneLoader::loadSceneAdditive(const std::string& sceneName) {
    std::string error;
    Scene* scene = buildScene(sceneName, error);
    if (!scene) fail(error);
    return scene;
}

// The operation is shared by the caller and the delayed call, so it stays valid if the caller
// drops it. It is finished on failure as well, with a null scene and the error text, so polling
// isDone() does not hang on a bad file.
std::shared_ptr<SceneLoadOperation> SceneLoader::loadSceneAdditiveAsync(const std::string& sceneName) {
    auto op = std::make_shared<SceneLoadOperation>(sceneName);
    engine_.delayRealtimeCall(0.0f, [this, op] {
        std::string error;
        Scene* scene = buildScene(op->sceneName(), error);
        // Passes a copy, so `error` still holds the text for the operation below.
        if (!scene) fail(error);
        op->finish(scene, error);
    }, life_);
    return op;
}

// The common path for building a single tree outside a scene load. `place` may be empty; it runs
// while the object is still hidden, so components first become active with the object already in
// its final position.
GameObject* SceneLoader::buildTop(const json& node, GameObject* parent, Context& ctx,
                                  const std::function<void(GameObject&)>& place) {
    try {
        bool active = true;
        GameObject& go = buildNode(node, parent, nullptr, ctx, nullptr, &active);
        if (place) place(go);
        go.setActive(active);
        return &go;
    } catch (const std::exception& e) {
        // Still null when the load failed before its first object, for example because the
        // template was not found.
        if (*ctx.top) {
            (*ctx.top)->setActive(false);
            engine_.destroy(**ctx.top);
        }
        fail(dynamic_cast<const LoadError*>(&e) ? std::string(e.what()) : ctx.file + ": " + e.what());
        return nullptr;
    }
}

GameObject* SceneLoader::instantiate(const std::string& templateName, GameObject* parent) {
    GameObject* top = nullptr;
    Context ctx{"", {}, &top};
    // Wraps the name in a one-key node, so a template made from code takes the same path as one
    // named in a scene file. The context has no file name, so a missing template is reported
    // without a "named in" part.
    return buildTop(json{{"template", templateName}}, parent, ctx, {});
}

GameObject* SceneLoader::instantiate(const std::string& templateName, GameObject* parent, Vector3 position,
                                     float rotation) {
    GameObject* top = nullptr;
    Context ctx{"", {}, &top};
    // Runs after the template's own transform has been applied and the object is under its parent,
    // so the given world values replace the template's. Capturing by reference is fine because
    // buildTop calls it before returning.
    return buildTop(json{{"template", templateName}}, parent, ctx, [&](GameObject& go) {
        go.transform().setPosition(position);
        go.transform().setRotation(rotation);
    });
}

// The node may itself name a template; errors inside that template then carry the template's path
// instead of `sourceName`.
GameObject* SceneLoader::instantiateNode(const json& node, GameObject* parent, const std::string& sourceName) {
    GameObject* top = nullptr;
    Context ctx{sourceName, {}, &top};
    return buildTop(node, parent, ctx, {});
}

}  // namespace engine
