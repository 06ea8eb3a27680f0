#pragma once

#include "engine/ui/DragValueBar.h"

namespace engine {


// A handle of `size` (fraction of the track) whose position is the value 0..1. Dragging
// the handle keeps the grip; pressing the track beside it puts the handle's centre under
// the finger at once. With `numberOfSteps` > 1 the value snaps to that many steps.
class Scrollbar : public DragValueBar {
public:
    float size() const { return size_; }
    void setSize(float s);
    int numberOfSteps() const { return steps_; }
    void setNumberOfSteps(int n);

private:
    float bounded(float v) const override;
    void updateVisuals() override;
    void dragTo(Vector2 referencePx) override;

    float size_ = 0.2f;
    int steps_ = 0;
};

}  // namespace engine
