/*
 * Keeps a pool's copies in two lists of weak references, idle_ for hidden ones and spawned_ for
 * those handed out. makeCopy builds a hidden copy under the pool's object; preload files it in
 * idle_, while spawn takes an idle copy first and makes one only when none is left. despawn moves
 * a copy back to idle_. The lists don't own the objects, so entries can die in place: they are
 * pruned before idle_ is drawn from and skipped when counting.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/pool/Poolable.h"

namespace engine {

void ObjectPool::onCreate() {
    if (preloadCount_ > 0) preload(preloadCount_);
}

std::string ObjectPool::label() const {
    return "ObjectPool \"" + gameObject().path() + "\"" + (templateName_.empty() ? "" : " of \"" + templateName_ + "\"");
}

void ObjectPool::prune(std::vector<WeakRef<GameObject>>& list) {
    std::erase_if(list, [](const WeakRef<GameObject>& r) { return r.live() == nullptr; });
}

GameObject* ObjectPool::makeCopy() {
    if (!factory_) {
        Log::error(label() + ": no template to make copies from");
        return nullptr;
    }
    GameObject* go = factory_(gameObject());
    if (!go) {
        Log::error(label() + ": could not make a copy");
        return nullptr;
    }
    go->setActive(false);
    if (go->parent() != &gameObject()) go->setParent(&gameObject());
    reserveFor(++copiesMade_);
    return go;
}

// Handing out and taking back never allocate: the lists and the pool's object keep room for
// every copy made (grown by doubling, as copies are made).
void ObjectPool::reserveFor(std::size_t copies) {
    if (copies <= reserved_) return;
    // Starting from 0, copies 1, 2, 3 and 5 raise the room to 1, 2, 4 and 8; the fourth copy
    // returns early above.
    reserved_ = std::max(copies, 2 * reserved_);
    spawned_.reserve(reserved_);
    idle_.reserve(reserved_);
    // Adds the present child count, since the pool's object may have children that are not copies.
    gameObject().reserveChildren(reserved_ + static_cast<std::size_t>(gameObject().childCount()));
}

void ObjectPool::preload(int count) {
    prune(idle_);
    for (int i = 0; i < count; ++i) {
        GameObject* go = makeCopy();
        if (!go) return;
        idle_.emplace_back(go);
    }
}

GameObject* ObjectPool::spawn(Vector3 position, float rotation, GameObject* parent) {
    prune(idle_);
    GameObject* go = nullptr;
    if (!idle_.empty()) {
        // The prune above leaves only live entries, and the most recently returned copy goes out
        // first.
        go = idle_.back().live();
        idle_.pop_back();
    } else {
        go = makeCopy();
    }
    if (!go) return nullptr;
    GameObject* target = parent ? parent : &gameObject();
    if (go->parent() != target) go->setParent(target);
    go->transform().setPosition(position);
    go->transform().setRotation(rotation);
    // Listed before it is shown, so isSpawned already answers true to code that activation runs.
    spawned_.emplace_back(go);
    go->setActive(true);
    std::vector<Poolable*> hooks;
    go->getComponentsInChildren<Poolable>(hooks);
    for (Poolable* h : hooks) h->onSpawned(*this);
    return go;
}

bool ObjectPool::despawn(GameObject& obj) {
    auto it = std::find_if(spawned_.begin(), spawned_.end(),
                           [&](const WeakRef<GameObject>& r) { return r.get() == &obj; });
    if (it == spawned_.end()) {
        Log::warning(label() + ": cannot take back \"" + obj.path() + "\", it was not handed out by this pool");
        return false;
    }
    // The entry goes before the hooks run, so a hook that despawns the same object again gets the
    // warning and false instead of recursing. Erasing in place keeps the hand-out order of the
    // rest.
    spawned_.erase(it);
    if (obj.isDestroying()) return true;  // leaves with its destroyer
    std::vector<Poolable*> hooks;
    obj.getComponentsInChildren<Poolable>(hooks);
    for (Poolable* h : hooks) h->onDespawned(*this);
    obj.setActive(false);
    if (obj.parent() != &gameObject()) obj.setParent(&gameObject());
    idle_.emplace_back(&obj);
    return true;
}

void ObjectPool::despawnAll() {
    prune(spawned_);
    // Works from a separate list because each despawn erases from spawned_, which would invalidate
    // a loop over it.
    std::vector<GameObject*> out = spawnedObjects();
    for (GameObject* go : out) despawn(*go);
}

bool ObjectPool::isSpawned(const GameObject& obj) const {
    return std::any_of(spawned_.begin(), spawned_.end(),
                       [&](const WeakRef<GameObject>& r) { return r.live() == &obj; });
}

int ObjectPool::spawnedCount() const {
    return static_cast<int>(std::count_if(spawned_.begin(), spawned_.end(),
                                          [](const WeakRef<GameObject>& r) { return r.live() != nullptr; }));
}

int ObjectPool::despawnedCount() const {
    return static_cast<int>(std::count_if(idle_.begin(), idle_.end(),
                                          [](const WeakRef<GameObject>& r) { return r.live() != nullptr; }));
}

std::vector<GameObject*> ObjectPool::spawnedObjects() const {
    std::vector<GameObject*> out;
    for (const auto& r : spawned_)
        if (GameObject* g = r.live()) out.push_back(g);
    return out;
}

}  // namespace engine
