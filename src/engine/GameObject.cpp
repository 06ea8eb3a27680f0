/*
 * Runs the life of an object tree: parents own their children and components, scenes own the
 * roots, and moving an object moves its unique_ptr between those lists. Active state flows down
 * through refreshActive(), which sends the create, enable and disable hooks through
 * activateComponent() and deactivateComponent(). destroyTree() sends the last hooks and marks
 * everything dead but frees nothing; the memory goes when the owning list drops its pointer.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/base/Log.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene)
    : scene_(scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // A root counts as having an active parent while its scene is loaded.
    bool parentActive = parent_ ? parent_->activeInHierarchy() : (scene_ && scene_->isLoaded());
    refreshActive(parentActive);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !isDestroying();
    // The children need no visit either: their state depends on this one, which did not change.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    transform_.noteChange();
    // By index, since a hook may attach a component and make the vector reallocate.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now) {
            activateComponent(c);
        } else {
            deactivateComponent(c);
            if (auto* b = dynamic_cast<Behaviour*>(&c)) b->stopAllRoutines();
        }
        if (activeInHierarchy_ != now) return;  // a hook switched us again; that call finished the job
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

void GameObject::activateComponent(Component& c) {
    if (c.isDestroying()) return;
    if (!c.created_) {
        // Set before the hook, so an activation re-entered from onCreate does not send it twice.
        c.created_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            if (!b->registered_) {
                b->registered_ = true;
                if (Engine* e = Engine::current()) e->registerBehaviour(*b);
            }
        }
        c.onCreate();
        // onCreate may have switched the object off or destroyed the component; onEnable is then
        // not sent.
        if (!activeInHierarchy_ || c.isDestroying()) return;
    }
    if (c.enabled() && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.noteRunStateChanged();
        c.onEnable();
    }
}

void GameObject::deactivateComponent(Component& c) {
    // Only a component that got onEnable gets onDisable, and clearing the flag first keeps a
    // nested call from sending it again.
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.noteRunStateChanged();
        c.onDisable();
    }
}

void GameObject::attach(std::unique_ptr<Component> comp) {
    comp->owner_ = this;
    Component& c = *comp;
    components_.push_back(std::move(comp));
    if (activeInHierarchy_) activateComponent(c);
}

void GameObject::dontDestroyOnLoad() {
    Engine& e = Engine::get();
    Scene& keep = e.persistentScene();
    // Only a root can move: a child belongs to its parent's list.
    if (parent_ || scene_ == &keep) return;
    auto& roots = scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [this](auto& r) { return r.get() == this; });
    if (it == roots.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    roots.erase(it);
    keep.roots_.push_back(std::move(self));
    setSceneRecursive(&keep);
}

bool GameObject::keptAcrossLoads() const {
    Engine* e = Engine::current();
    return e && scene_ == &e->persistentScene();
}

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_) ch->setSceneRecursive(s);
}

void GameObject::setParent(GameObject* newParent) {
    if (newParent == parent_) return;
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) return;  // would make a cycle
    // Owns the object while it is in neither list; it must be stored again below or it would be
    // freed on return.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        self = parent_->detach(*this);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [this](auto& r) { return r.get() == this; });
        if (it != roots.end()) {
            self = std::move(*it);
            roots.erase(it);
        }
    }
    if (!self) return;
    transform().touch();  // the world placement follows the new parent
    if (newParent) {
        parent_ = newParent;
        // The colliders below now follow the new parents too.
        if (transform_.watched()) newParent->transform().watch();
        setSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(self));
        // Hooks go out only if the new place changes the active state; a move between two active
        // parents sends none.
        refreshActive(newParent->activeInHierarchy());
    } else {
        parent_ = nullptr;
        Scene* s = scene_ ? scene_ : Engine::get().activeScene();
        setSceneRecursive(s);
        s->roots_.push_back(std::move(self));
        refreshActive(s->isLoaded());
    }
}

// Hands ownership to the caller, and dropping the result frees the child. The child's scene_ stays
// as it was, which setParent() relies on when the object becomes a root.
std::unique_ptr<GameObject> GameObject::detach(GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int from = siblingIndex();
    if (from < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    std::unique_ptr<GameObject> self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // The index counts places after the removal: in A B C D, moving A to 2 leaves B C D and
    // inserts before D, giving B C A D.
    list.insert(list.begin() + index, std::move(self));
}

// Clamping turns this large index into the last place.
void GameObject::setAsLastSibling() { setSiblingIndex(1 << 30); }

// Goes down one level for each name: for "a/b" head is "a" and path becomes "b". An empty path
// gives this object itself, and among children of the same name the first wins.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        std::size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name() == head) {
                next = ch.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject& GameObject::require(std::string_view path) const {
    GameObject* g = find(path);
    if (!g) {
        std::string msg = "missing object \"" + std::string(path) + "\" under \"" + this->path() + "\"";
        Log::error(msg);
        throw std::runtime_error(msg);
    }
    return *g;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

GameObject& GameObject::createChild(std::string name) {
    children_.push_back(std::make_unique<GameObject>(std::move(name), scene_));
    GameObject& g = *children_.back();
    g.parent_ = this;
    g.refreshActive(activeInHierarchy_);
    return g;
}

void GameObject::destroyComponentNow(Component& c) {
    // The order matters: onDisable comes before onDestroy, and both need the component alive. The
    // erase at the end frees it, so c must not be used after that.
    deactivateComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) b->stopAllRoutines();
    if (c.created_) c.onDestroy();
    c.markDead();
    std::erase_if(components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void GameObject::destroyTree() {
    // Already torn down: the hooks must not go out a second time.
    if (!life()->alive) return;
    markDestroying();
    transform_.noteChange();
    // Children finish first, so an object's onDestroy hooks run after those of the objects below
    // it.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->destroyTree();
    // Two passes, so that the components here have been through onDisable before the first
    // onDestroy runs.
    for (auto& c : components_) {
        c->markComponentDestroying();
        deactivateComponent(*c);
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->stopAllRoutines();
    }
    for (auto& c : components_) {
        if (c->created_) c->onDestroy();
        c->markDead();
    }
    activeInHierarchy_ = false;
    markDead();
}

void GameObject::sendAppPause(bool paused) {
    // Objects below an inactive one are inactive too, so the whole subtree is skipped.
    if (!activeInHierarchy_) return;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->isActiveAndEnabled()) components_[i]->onAppPause(paused);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->sendAppPause(paused);
}

}  // namespace engine
