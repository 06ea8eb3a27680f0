#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on (tab bars).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff() const { return allowOff_; }
    void setAllowSwitchOff(bool on) { allowOff_ = on; }

    bool anyTogglesOn() const;
    // The toggles of the group that are on.
    std::vector<Toggle*> activeToggles() const;
    void setAllTogglesOff(bool notify = true);

    // Called by toggles.
    void add(Toggle& t);
    void remove(Toggle& t);
    void toggleTurnedOn(Toggle& t, bool notify);

private:
    std::vector<WeakRef<Toggle>> toggles_;
    bool allowOff_ = false;
};

}  // namespace engine
