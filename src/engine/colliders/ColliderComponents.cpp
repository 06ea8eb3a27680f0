/*
 * Builds collider components from the JSON properties of scene files. Each registered function
 * checks the keys, reads the shape, adds the component and passes it to finish for the shared
 * properties. For example, size [2, 1] with enabled false gives a 2 by 1 box at offset (0, 0),
 * switched off.
 */
#include "engine/colliders/ColliderComponents.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/colliders/BoxCollider2D.h"
#include "engine/colliders/EdgeCollider2D.h"
#include "engine/colliders/PolygonCollider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads through the three-component reader and drops z.
Vector2 vec2(const json& p, const char* key, Vector2 fallback) {
    Vector3 v = JsonFields::vector3(p, key, Vector3(fallback));
    return v.xy();
}

std::vector<Vector2> points(const json& p) {
    std::vector<Vector2> out;
    // Both checks must come before the list is used: operator[] on a const json object is
    // undefined for a missing key. An empty array passes and gives an empty list.
    if (!p.contains("points")) JsonFields::fail("\"points\"", "is required");
    const json& list = p["points"];
    if (!list.is_array()) JsonFields::fail("\"points\"", "must be an array of [x, y]");
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(JsonFields::toVector3(list[i], "\"points[" + std::to_string(i) + "]\"", {}).xy());
    return out;
}

// Setting these after the component is added works whether or not it is registered yet, since the
// setters store the value and push it only if a scene holds the shape.
template <class T>
Component& finish(T& c, const json& p) {
    c.setOffset(vec2(p, "offset", {}));
    c.setEnabled(JsonFields::boolean(p, "enabled", true));
    return c;
}

}  // namespace

void registerColliderComponents(ComponentRegistry& registry) {
    registry.add("BoxCollider2D", [](GameObject& go, const json& p) -> Component& {
        JsonFields::checkKeys(p, {"size", "offset", "enabled"});
        return finish(go.addComponent<BoxCollider2D>(vec2(p, "size", {1.0f, 1.0f})), p);
    });
    registry.add("PolygonCollider2D", [](GameObject& go, const json& p) -> Component& {
        JsonFields::checkKeys(p, {"points", "offset", "enabled"});
        return finish(go.addComponent<PolygonCollider2D>(points(p)), p);
    });
    registry.add("EdgeCollider2D", [](GameObject& go, const json& p) -> Component& {
        JsonFields::checkKeys(p, {"points", "offset", "enabled"});
        return finish(go.addComponent<EdgeCollider2D>(points(p)), p);
    });
}

}  // namespace engine
