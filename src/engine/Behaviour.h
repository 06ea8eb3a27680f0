#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

// A component with an enabled switch and per-frame hooks. Its routines stop when the
// behaviour is destroyed or its object leaves the active hierarchy.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const override { return enabled_; }
    void setEnabled(bool on);

    virtual void update() {}
    virtual void lateUpdate() {}

    // Starts a routine owned by this behaviour; its first step runs at once.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;
    bool enabled_ = true;
    bool registered_ = false;
};

}  // namespace engine
