/*
 * Holds an on/off state and keeps its graphic and group in step with it. Clicks and both setters
 * end in set(), which may overrule a switch-off for the group, then stores the state, has the
 * group turn the others off, updates the graphic and calls listeners. Enabling adds the toggle to
 * its group and disabling removes it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::setIsOn(bool on) { set(on, true); }

void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
    ToggleGroup* g = isCreated() ? group() : nullptr;
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !on && !g->allowSwitchOff()) {
        bool othersOn = false;
        for (Toggle* t : g->activeToggles()) othersOn = othersOn || t != this;
        if (!othersOn) on = true;  // the group's last toggle stays on
    }
    // Tested after the group rule, so a refused switch-off ends here without calling listeners.
    if (on == on_) return;
    // Stored before the group is told, so listeners of the toggles it turns off already see this
    // one on.
    on_ = on;
    if (grouped && on) g->toggleTurnedOn(*this, notify);
    showGraphic();
    if (notify) changed_.invoke(on_);
}

void Toggle::showGraphic() {
    if (!isCreated()) return;
    if (Graphic* gr = graphic()) gr->setEnabled(on_);
}

void Toggle::setGroup(ToggleGroup* g) {
    // The old group is left before group_ changes, since group() would then give the new one.
    if (ToggleGroup* old = isCreated() ? group() : nullptr) old->remove(*this);
    group_.set(g);
    if (g && isActiveAndEnabled()) {
        g->add(*this);
        if (on_) g->toggleTurnedOn(*this, true);
    }
}

void Toggle::setGraphic(Graphic* g) {
    graphic_.set(g);
    showGraphic();
}

void Toggle::onClick(const PointerEventData&) {
    if (isInteractable()) setIsOn(!on_);
}

void Toggle::onEnable() {
    if (ToggleGroup* g = group()) g->add(*this);
    showGraphic();
}

void Toggle::onDisable() {
    Selectable::onDisable();
    if (ToggleGroup* g = group()) g->remove(*this);
}

}  // namespace engine
