/*
 * Connects scene-file component names to factories that attach the prototype behaviours to a game
 * object. Each factory checks the JSON keys first, then adds the component and, where it has
 * settings, reads them over the member defaults. The two templates cover the shared shapes, and
 * BallMoveTest has its own factory for its extra radius.
 */
#include "devtools/prototypes/PrototypeComponents.h"

#include <algorithm>

#include "devtools/prototypes/BallMoveTest.h"
#include "devtools/prototypes/FirstPlaySceneCircle.h"
#include "devtools/prototypes/FirstPlaySceneNewBall.h"
#include "devtools/prototypes/FirstPlaySceneStarter.h"
#include "devtools/prototypes/TestCompression.h"
#include "engine/GameObject.h"
#include "engine/colliders/ColliderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"

namespace Trelix6 {

namespace {

using engine::JsonFields;
using nlohmann::json;

// For components without settings: the key list is empty.
template <class T>
void addPlain(engine::ComponentRegistry& registry) {
    registry.add(T::kTypeName, [](engine::GameObject& go, const json& p) -> engine::Component& {
        JsonFields::checkKeys(p, {});
        return go.addComponent<T>();
    });
}

// T needs a public Speed member; its initial value is passed as the fallback when reading "speed".
template <class T>
void addMover(engine::ComponentRegistry& registry) {
    registry.add(T::kTypeName, [](engine::GameObject& go, const json& p) -> engine::Component& {
        JsonFields::checkKeys(p, {"speed"});
        T& mover = go.addComponent<T>();
        mover.Speed = JsonFields::number(p, "speed", mover.Speed);
        return mover;
    });
}

}  // namespace

void PrototypeComponents::Register(engine::ComponentRegistry& registry) {
    // One collider name stands for the whole set, so a registry that already has it is not given
    // the colliders a second time.
    if (!registry.has("BoxCollider2D")) engine::registerColliderComponents(registry);
    registry.add(BallMoveTest::kTypeName, [](engine::GameObject& go, const json& p) -> engine::Component& {
        JsonFields::checkKeys(p, {"speed", "radius"});
        auto& mover = go.addComponent<BallMoveTest>();
        mover.speed = JsonFields::number(p, "speed", mover.speed);
        mover.radius = JsonFields::number(p, "radius", mover.radius);
        return mover;
    });
    addMover<FirstPlaySceneCircle>(registry);
    addMover<FirstPlaySceneNewBall>(registry);
    addPlain<FirstPlaySceneStarter>(registry);
    addPlain<TestCompression>(registry);
}

// Matches the whole name, case included; TestCompression is a component here but not a scene.
bool PrototypeComponents::IsPrototypeScene(std::string_view name) {
    return std::find(kSceneNames.begin(), kSceneNames.end(), name) != kSceneNames.end();
}

}  // namespace Trelix6
