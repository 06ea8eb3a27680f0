#pragma once

#include "engine/Behaviour.h"
#include "engine/base/Vector2.h"

namespace engine {

class GameObject;

// What a child tells the layout group above it: skip me, or my preferred size (a value
// below 0 means none given: a label then offers its text's size, anything else its own).
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout() const { return ignore_; }
    void setIgnoreLayout(bool on) { ignore_ = on; }
    float preferredWidth() const { return width_; }
    void setPreferredWidth(float w) { width_ = w; }
    float preferredHeight() const { return height_; }
    void setPreferredHeight(float h) { height_ = h; }

    // The size a layout that sizes its children gives `go`: the element's preferred size
    // where given, else the size of its label's text (plus nothing), else its current size.
    static Vector2 preferredSizeOf(const GameObject& go);
    static bool ignores(const GameObject& go);

private:
    bool ignore_ = false;
    float width_ = -1.0f;
    float height_ = -1.0f;
};

}  // namespace engine
