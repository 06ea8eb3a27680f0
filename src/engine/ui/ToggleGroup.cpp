/*
 * Keeps weak references to its toggles and switches the others off when one turns on, writing on_
 * directly so that Toggle::set() and its keep-one-on rule do not run again.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::add(Toggle& t) {
    // setGroup() and onEnable() can both add the same toggle, so a second add is ignored.
    for (auto& r : toggles_)
        if (r.get() == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::remove(Toggle& t) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [&](const WeakRef<Toggle>& r) { return !r.get() || r.get() == &t; });
}

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::toggleTurnedOn(Toggle& on, bool notify) {
    // Listeners may make toggles join or leave, so the ones to turn off are collected before any
    // listener is called.
    std::vector<Toggle*> others;
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t != &on && t->isOn()) others.push_back(t);
    for (Toggle* t : others) {
        t->on_ = false;
        t->showGraphic();
        if (notify) t->changed_.invoke(false);
    }
}

// Applies even when allowSwitchOff() is false, as that flag is not consulted here.
void ToggleGroup::setAllTogglesOff(bool notify) {
    for (auto& r : toggles_) {
        Toggle* t = r.get();
        if (!t || !t->isOn()) continue;
        t->on_ = false;
        t->showGraphic();
        if (notify) t->changed_.invoke(false);
    }
}

}  // namespace engine
