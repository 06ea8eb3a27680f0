#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/base/Vector3.h"

namespace engine {

// Reusable copies of one template. The pool sits on a game object that holds its hidden
// copies; spawn() shows one at a position and rotation under a parent (the pool's object
// when none is given), making a new copy only when none is idle; despawn() hides it and
// moves it back under the pool. Copies destroyed by others simply drop out of the counts.
class ObjectPool : public Component {
public:
    // Makes one new copy as a child of `holder`; null on failure.
    using Factory = std::function<GameObject*(GameObject& holder)>;

    void setFactory(Factory factory) { factory_ = std::move(factory); }
    // Shown in logs, e.g. the template's name.
    void setTemplateName(std::string name) { templateName_ = std::move(name); }
    const std::string& templateName() const { return templateName_; }
    // Copies made when the pool's object is first shown.
    void setPreloadCount(int count) { preloadCount_ = count; }
    void preload(int count);

    GameObject* spawn(Vector3 position = {}, float rotation = 0.0f, GameObject* parent = nullptr);
    template <class T>
    T* spawn(Vector3 position = {}, float rotation = 0.0f, GameObject* parent = nullptr) {
        GameObject* go = spawn(position, rotation, parent);
        return go ? go->getComponent<T>() : nullptr;
    }
    // False (and a warning) for an object this pool did not hand out or already took back.
    bool despawn(GameObject& obj);
    void despawnAll();

    bool isSpawned(const GameObject& obj) const;
    int spawnedCount() const;
    int despawnedCount() const;
    // Every live copy the pool made, spawned or not.
    int totalCount() const { return spawnedCount() + despawnedCount(); }
    // Spawned copies in the order they were handed out.
    std::vector<GameObject*> spawnedObjects() const;

    void onCreate() override;

private:
    GameObject* makeCopy();
    std::string label() const;
    static void prune(std::vector<WeakRef<GameObject>>& list);
    void reserveFor(std::size_t copies);

    Factory factory_;
    std::string templateName_;
    int preloadCount_ = 0;
    std::vector<WeakRef<GameObject>> spawned_;
    std::vector<WeakRef<GameObject>> idle_;
    std::size_t copiesMade_ = 0;
    std::size_t reserved_ = 0;
};

}  // namespace engine
