/*
 * Teaches the component registry to build an ObjectPool from JSON: it reads and checks the fields,
 * adds the component, then gives it a factory that instantiates the named template.
 */
#include "engine/pool/PoolComponents.h"

#include "engine/pool/ObjectPool.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

void registerPoolComponents(ComponentRegistry& registry, SceneLoader& loader) {
    registry.add("ObjectPool", [&loader](GameObject& go, const nlohmann::json& p) -> Component& {
        JsonFields::checkKeys(p, {"template", "preload"});
        std::string name = JsonFields::string(p, "template");
        if (name.empty()) JsonFields::fail("\"template\"", "must name the template to copy");
        int preload = JsonFields::integer(p, "preload", 0);
        if (preload < 0) JsonFields::fail("\"preload\"", "must not be negative");
        ObjectPool& pool = go.addComponent<ObjectPool>();
        pool.setTemplateName(name);
        pool.setPreloadCount(preload);
        // The factory outlives this call, so it holds its own copy of the name but only a
        // reference to the loader. Passing the holder lets each copy be made under the pool's
        // object.
        pool.setFactory([&loader, name](GameObject& holder) { return loader.instantiate(name, &holder); });
        return pool;
    });
}

}  // namespace engine
