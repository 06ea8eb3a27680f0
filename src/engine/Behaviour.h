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

    // Starts a routine owned by this behaviour; its first step runs at once.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;
    bool enabled_ = true;
    bool registered_ = false;
    bool plainHookRan_ = false;  // set by the hooks above, so the engine learns which are not overridden
    Engine* engine_ = nullptr;   // the engine whose update passes list this behaviour
    std::size_t updateSlot_ = 0;  // its place in that list
};

}  // namespace engine
