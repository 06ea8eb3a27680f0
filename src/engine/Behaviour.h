#pragma once

#include <cstddef>
#include <functional>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

class Engine;

// A component with an enabled switch and per-frame hooks. Its routines stop when the
// behaviour is destroyed or its object leaves the active hierarchy.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const final { return enabled_; }
    void setEnabled(bool on);

    // Per-frame hooks. A behaviour that keeps one of them as it is here is left out of
    // that pass from its first frame on; an override need not call these.
    virtual void update();
    virtual void lateUpdate();

    // A behaviour whose update has nothing to do for now may leave the update pass: the pass
    // then steps over it without reading it. Resumed, it runs again in its usual place (the
    // creation order), from the next entry of the pass on, even within the pass under way.
    // Late updates are not affected.
    void setUpdatePaused(bool paused) {
        if (updatePaused_ != paused) changeUpdatePaused(paused);
    }
    bool updatePaused() const { return updatePaused_; }

    // Starts a routine owned by this behaviour; its first step runs at once.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

protected:
    void noteRunStateChanged() override;

private:
    friend class GameObject;
    friend class Engine;
    void changeUpdatePaused(bool paused);

    bool enabled_ = true;
    bool updatePaused_ = false;
    bool registered_ = false;
    bool plainHookRan_ = false;  // set by the hooks above, so the engine learns which are not overridden
    Engine* engine_ = nullptr;   // the engine whose update passes list this behaviour
    // Its places in that engine's lists: all behaviours, the update pass, the late pass
    // (kNoSlot once a pass has found its hook to be the plain one here).
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t registrySlot_ = kNoSlot;
    std::size_t updateSlot_ = kNoSlot;
    std::size_t lateSlot_ = kNoSlot;
};

}  // namespace engine
