/*
 * Resolves a typed query to one scene object. An exact path lookup comes first; failing that, and
 * unless the query began with a slash, the scene trees are walked for objects whose trailing names
 * match. One hit becomes the result, while several are returned as paths for describe() to word.
 */
#include "engine/ObjectLookup.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {
namespace {

std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    // Empty pieces are skipped: "Canvas//Popup/" gives "Canvas" and "Popup". The pieces are views
    // into the caller's text, which must outlive them.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        if (!head.empty()) parts.push_back(head);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return parts;
}

// Whether the names of `go` and its ancestors end with `tail` (last name last).
bool endsWith(const GameObject& go, const std::vector<std::string_view>& tail) {
    const GameObject* cur = &go;
    for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
        // Running out of ancestors before names is a mismatch, so a tail longer than the object's
        // depth does not fit.
        if (!cur || cur->name() != *it) return false;
        cur = cur->parent();
    }
    return true;
}

void collect(GameObject& go, const std::vector<std::string_view>& tail, std::vector<GameObject*>& out) {
    // Returning here hides the whole subtree of an object being destroyed.
    if (go.isDestroying()) return;
    if (go.name() == tail.back() && endsWith(go, tail)) out.push_back(&go);
    for (auto& ch : go.children()) collect(*ch, tail, out);
}

}  // namespace

ObjectLookup::Result ObjectLookup::find(const Engine& engine, std::string_view query) {
    Result r;
    const bool rooted = !query.empty() && query.front() == '/';
    while (!query.empty() && query.front() == '/') query.remove_prefix(1);
    if (query.empty()) return r;
    if (GameObject* exact = engine.find(query); exact && !exact->isDestroying()) {
        r.object = exact;
        return r;
    }
    if (rooted) return r;
    const std::vector<std::string_view> tail = splitPath(query);
    if (tail.empty()) return r;
    std::vector<GameObject*> hits;
    for (auto& scene : engine.scenes())
        for (auto& root : scene->roots()) collect(*root, tail, hits);
    // No hits takes the other branch too and leaves matches empty, which describe() words as "no
    // object".
    if (hits.size() == 1) {
        r.object = hits.front();
    } else {
        for (GameObject* g : hits) r.matches.push_back(g->path());
    }
    return r;
}

std::string ObjectLookup::Result::describe(std::string_view query) const {
    if (!ambiguous()) return object ? object->path() : "no object";
    constexpr std::size_t kListed = 8;
    std::string s = "\"" + std::string(query) + "\" fits " + std::to_string(matches.size()) + " objects: ";
    for (std::size_t i = 0; i < matches.size() && i < kListed; ++i) s += (i ? ", " : "") + matches[i];
    // Ten matches list eight paths and then "and 2 more".
    if (matches.size() > kListed) s += ", and " + std::to_string(matches.size() - kListed) + " more";
    return s;
}

}  // namespace engine
