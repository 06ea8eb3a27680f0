#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/base/Rect.h"
#include "engine/physics/PhysicsScene2D.h"

namespace engine {

class Collider2DComponent;
class Engine;

// The physics scene of one engine, kept on a hidden object of the persistent scene so it
// lives and dies with its engine. Colliders register here; once a frame, at the start of the
// input phase, every registered collider's placement is synced (transforms are not followed
// between syncs).
class PhysicsWorld2D : public Component {
public:
    static constexpr const char* kObjectName = "PhysicsWorld2D";

    // The world of `engine`, created on first use. Inline: every query asks it.
    static PhysicsWorld2D& of(Engine& engine) {
        if (PhysicsWorld2D* w = engine.physicsWorld()) return *w;
        return create(engine);
    }

    PhysicsScene2D& scene() { return *scene_; }
    // Rebuilds the scene with a broadphase grid over `area`; colliders are re-added.
    void useGrid(const Rect& area, float cellSize);

    void syncAll();
    int registeredCount() const;

    void onCreate() override;
    void onDestroy() override;

private:
    friend class Collider2DComponent;
    static PhysicsWorld2D& create(Engine& engine);
    void add(Collider2DComponent& collider);
    void drop(Collider2DComponent& collider);
    void rebuild();

    std::unique_ptr<PhysicsScene2D> scene_ = std::make_unique<PhysicsScene2D>();
    std::vector<WeakRef<Collider2DComponent>> colliders_;
    int hookId_ = 0;
    Engine* engine_ = nullptr;
    // Whether a whole pass ran, and Transform::watchedChanges() as it was then.
    bool allSynced_ = false;
    std::uint64_t syncedChanges_ = 0;
};

}  // namespace engine
