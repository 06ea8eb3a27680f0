#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

namespace engine {


// An on/off switch. Listeners hear every change of the state (never a set to the same
// state); a click flips it. In a group only one toggle is on; a group that does not allow
// switching off keeps its last toggle on. The optional graphic (a check mark) is shown
// exactly while the toggle is on.
class Toggle : public Selectable {
public:
    bool isOn() const { return on_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    UiEvent<bool>& onValueChanged() { return changed_; }

    ToggleGroup* group() const { return group_.get(gameObject()); }
    void setGroup(ToggleGroup* g);
    void setGroupPath(std::string path) { group_.setPath(std::move(path)); }
    Graphic* graphic() const { return graphic_.get(gameObject()); }
    void setGraphic(Graphic* g);
    void setGraphicPath(std::string path) { graphic_.setPath(std::move(path)); }

    unsigned pointerEvents() const override { return Down | Up | Click; }
    void onClick(const PointerEventData& e) override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showGraphic();

    bool on_ = false;
    UiEvent<bool> changed_;
    ObjectRef<ToggleGroup> group_;
    ObjectRef<Graphic> graphic_;
};

}  // namespace engine
