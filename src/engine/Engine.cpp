#include "engine/Engine.h"

#include <algorithm>

#include "engine/Backend.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/colliders/PhysicsWorld2D.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

namespace engine {

Engine::Engine()
    : screen_(std::make_unique<Screen>()),
      input_(std::make_unique<Input>(*screen_)),
      eventSystem_(std::make_unique<EventSystem>(*this)),
      scheduler_(clock_),
      delayed_(clock_) {
    addHook(Phase::Input, [this] { eventSystem_->process(); });
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    persistent_ = scenes_.back().get();
    if (!s_current) s_current = this;
}

Engine::~Engine() {
    scheduler_.clear();
    delayed_.clear();
    mainThread_.clear();
    for (auto& s : scenes_)
        for (auto& r : s->roots_) r->destroyTree();
    scenes_.clear();
    eventSystem_.reset();
    // Behaviours living on outside the scenes no longer have this engine to leave.
    for (Behaviour* b : registry_)
        if (b) b->engine_ = nullptr;
    if (s_current == this) s_current = nullptr;
}

void Engine::step(float unscaledDt) {
    if (suspended_) return stepSuspended(unscaledDt);
    if (suspendedTime_ > 0.0f) {
        unscaledDt += suspendedTime_;
        suspendedTime_ = 0.0f;
    }
    clock_.advance(unscaledDt);
    if (backend_) backend_->pollInput(*this);
    input_->beginFrame(*this);
    runHooks(Phase::Input);
    mainThread_.drain();
    runUpdates<false>();
    runHooks(Phase::Update);
    runHooks(Phase::Routines);
    delayed_.tick();
    scheduler_.tick();
    runUpdates<true>();
    runHooks(Phase::LateUpdate);
    flushDestroyed();
    runHooks(Phase::Destroy);
    if (backend_) backend_->render(*this);
    runHooks(Phase::Render);
    if (backend_ && backend_->quitRequested()) quit_ = true;
}

void Engine::stepSuspended(float unscaledDt) {
    suspendedTime_ += unscaledDt;
    if (backend_) backend_->pollInput(*this);
    input_->beginFrame(*this);
    eventSystem_->process();
    if (backend_) backend_->render(*this);
    if (backend_ && backend_->quitRequested()) quit_ = true;
}

void Engine::runHooks(Phase phase) {
    // The hooks of the phase as they stand now: one removed meanwhile still runs, one added
    // waits for the next frame. The lists are kept per nesting depth and reused.
    const std::vector<std::unique_ptr<Hook>>& hooks = hooks_[static_cast<std::size_t>(phase)];
    if (hooks.empty()) return;
    if (hooks.size() == 1) {
        // A phase's only hook is called without taking a list: nothing runs between reading
        // it and calling it, and one it removes (itself too) is retired until the run ends.
        Hook* only = hooks.front().get();
        ++hookRunDepth_;
        only->fn();
        if (--hookRunDepth_ == 0 && !retiredHooks_.empty()) retiredHooks_.clear();
        return;
    }
    if (hookRunDepth_ >= hookRuns_.size()) hookRuns_.resize(hookRunDepth_ + 1);
    std::vector<Hook*>& run = hookRuns_[hookRunDepth_++];
    for (const auto& h : hooks) run.push_back(h.get());
    for (std::size_t i = 0; i < run.size(); ++i) run[i]->fn();
    run.clear();
    if (--hookRunDepth_ == 0 && !retiredHooks_.empty()) retiredHooks_.clear();
}

template <bool Late>
void Engine::runUpdates() {
    // Behaviours registered during the pass wait for the next one. Entries are read by index
    // (the list may grow meanwhile). A behaviour that is gone, paused or idle has marked its
    // entry, so the pass reads only the list and the behaviours it runs.
    PassList& list = Late ? lateUpdates_ : updates_;
    ++updatePassDepth_;
    const std::size_t n = list.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Registered r = list.entries[i];
        Behaviour* b = r.behaviour;
        if (r.bits == kProbed) [[likely]] {
            if constexpr (Late)
                b->lateUpdate();
            else
                b->update();
            continue;
        }
        if (r.bits & kSkipped) {
            // Paused and idle entries come in runs (bricks at rest, hidden screens): step over
            // the run reading only the bits, as nothing runs meanwhile to change the list.
            const Registered* entries = list.entries.data();
            while (i + 1 < n && (entries[i + 1].bits & kSkipped)) ++i;
            continue;
        }
        b->plainHookRan_ = false;
        if constexpr (Late)
            b->lateUpdate();
        else
            b->update();
        // The hook may have ended its behaviour (a scene unloaded) and grown the list.
        Registered& after = list.entries[i];
        if (after.behaviour != b) continue;
        if (b->plainHookRan_)
            leavePass(list, Late ? b->lateSlot_ : b->updateSlot_);
        else
            after.bits |= kProbed;
    }
    --updatePassDepth_;
    if (updatePassDepth_ == 0) dropGoneBehaviours();
}

void Engine::leavePass(PassList& list, std::size_t& slot) {
    if (slot == Behaviour::kNoSlot) return;
    list.entries[slot] = {nullptr, kGone};
    ++list.gone;
    slot = Behaviour::kNoSlot;
}

void Engine::compactPass(PassList& list, std::size_t Behaviour::*slot) {
    if (list.gone == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const Registered r = list.entries[i];
        if (!r.behaviour) continue;
        list.entries[kept] = r;
        r.behaviour->*slot = kept;
        ++kept;
    }
    list.entries.resize(kept);
    list.gone = 0;
}

void Engine::dropGoneBehaviours() {
    compactPass(updates_, &Behaviour::updateSlot_);
    compactPass(lateUpdates_, &Behaviour::lateSlot_);
    // The full list is read only at the engine's end: it is tidied once half of it is gone.
    if (goneRegistered_ == 0 || goneRegistered_ * 2 < registry_.size()) return;
    std::size_t kept = 0;
    for (Behaviour* b : registry_) {
        if (!b) continue;
        registry_[kept] = b;
        b->registrySlot_ = kept;
        ++kept;
    }
    registry_.resize(kept);
    goneRegistered_ = 0;
}

int Engine::addHook(Phase phase, std::function<void()> fn) {
    int id = nextHookId_++;
    hooks_[static_cast<std::size_t>(phase)].push_back(std::make_unique<Hook>(Hook{id, std::move(fn)}));
    return id;
}

void Engine::removeHook(int id) {
    for (auto& hooks : hooks_) {
        auto it = std::find_if(hooks.begin(), hooks.end(), [id](const std::unique_ptr<Hook>& h) { return h->id == id; });
        if (it == hooks.end()) continue;
        if (hookRunDepth_ > 0) retiredHooks_.push_back(std::move(*it));
        hooks.erase(it);
        return;
    }
}

void Engine::registerBehaviour(Behaviour& b) {
    b.engine_ = this;
    b.registrySlot_ = registry_.size();
    registry_.push_back(&b);
    const std::uint8_t idle = runs(b) ? 0 : kIdle;
    b.updateSlot_ = updates_.entries.size();
    updates_.entries.push_back({&b, static_cast<std::uint8_t>(idle | (b.updatePaused_ ? kPaused : 0))});
    b.lateSlot_ = lateUpdates_.entries.size();
    lateUpdates_.entries.push_back({&b, idle});
}

void Engine::unregisterBehaviour(Behaviour& b) {
    registry_[b.registrySlot_] = nullptr;
    ++goneRegistered_;
    b.registrySlot_ = Behaviour::kNoSlot;
    leavePass(updates_, b.updateSlot_);
    leavePass(lateUpdates_, b.lateSlot_);
    b.engine_ = nullptr;
}

void Engine::setBit(PassList& list, std::size_t slot, std::uint8_t bit, bool on) {
    if (slot == Behaviour::kNoSlot) return;
    std::uint8_t& bits = list.entries[slot].bits;
    bits = on ? (bits | bit) : (bits & ~bit);
}

void Engine::noteUpdatePaused(Behaviour& b) { setBit(updates_, b.updateSlot_, kPaused, b.updatePaused_); }

bool Engine::runs(const Behaviour& b) { return !b.isDestroying() && b.enableNotified_ && b.enabled_; }

void Engine::noteRunState(Behaviour& b) {
    // As isActiveAndEnabled(): onEnable was sent and not yet matched by onDisable exactly
    // while the object is active in the hierarchy and the behaviour created and enabled, and
    // the destroy mark is set before either changes. Kept so, the passes read their list alone.
    const bool idle = !runs(b);
    setBit(updates_, b.updateSlot_, kIdle, idle);
    setBit(lateUpdates_, b.lateSlot_, kIdle, idle);
}

Scene& Engine::createScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene& s = *scenes_.back();
    if (!active_) active_ = &s;
    return s;
}

void Engine::unloadScene(Scene& scene) {
    if (&scene == persistent_) return;
    scene.loaded_ = false;
    for (auto& r : scene.roots_) r->refreshActive(false);
    for (auto& r : scene.roots_) r->destroyTree();
    scene.roots_.clear();
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    if (!active_)
        for (auto& s : scenes_)
            if (s.get() != persistent_) {
                active_ = s.get();
                break;
            }
}

Scene* Engine::findScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    if (parent) return parent->createChild(std::move(name));
    Scene* s = active_ ? active_ : &createScene("Untitled", 0);
    return s->createRoot(std::move(name));
}

GameObject* Engine::find(std::string_view path) const {
    for (auto& s : scenes_)
        if (GameObject* g = s->find(path)) return g;
    return nullptr;
}

void Engine::destroy(GameObject& obj) {
    if (obj.isDestroying()) return;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->markDestroying();
        g->transform().noteChange();
        for (auto& c : g->components_) c->markComponentDestroying();
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    destroyObjects_.emplace_back(&obj);
}

void Engine::destroy(Component& comp) {
    if (comp.isDestroying()) return;
    comp.markComponentDestroying();
    comp.gameObject().transform().noteChange();
    destroyComponents_.emplace_back(&comp);
}

void Engine::flushDestroyed() {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& c : comps)
        if (Component* p = c.get()) p->gameObject().destroyComponentNow(*p);
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& o : objs) {
        GameObject* g = o.get();
        if (!g) continue;
        g->destroyTree();
        if (GameObject* p = g->parent()) {
            p->detach(*g);  // frees it
        } else if (Scene* s = g->scene()) {
            std::erase_if(s->roots_, [g](const std::unique_ptr<GameObject>& r) { return r.get() == g; });
        }
    }
}

void Engine::setPhysicsWorld(PhysicsWorld2D* world) { physicsWorld_ = WeakRef<PhysicsWorld2D>(world); }

void Engine::setAppPaused(bool paused) {
    appPaused_ = paused;
    std::vector<GameObject*> roots;
    for (auto& s : scenes_)
        for (auto& r : s->roots_) roots.push_back(r.get());
    for (GameObject* r : roots) r->sendAppPause(paused);
}

}  // namespace engine
