#pragma once

#include <array>
#include <string>

#include "engine/Behaviour.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

// A picture in the world (bricks, balls, the launcher): a sprite style drawn centred on the
// object, `size` world units large before the object's scale, tinted by `color`.
class SpriteRenderer : public Behaviour {
public:
    const std::string& styleId() const { return style_; }
    void setStyleId(std::string id) { style_ = std::move(id); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    Vector2 size() const { return size_; }
    void setSize(Vector2 s) { size_ = s; }
    const std::string& sortingLayer() const { return layer_; }
    void setSortingLayer(std::string name);
    int sortingOrder() const { return order_; }
    void setSortingOrder(int o) { order_ = o; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool on) { flipY_ = on; }
    const std::string& materialId() const { return material_; }
    void setMaterialId(std::string id) { material_ = std::move(id); }

    // Drawn at all: active, enabled and not fully transparent.
    bool isVisible() const { return isActiveAndEnabled() && color_.a > 0.0f; }
    // Corners lower-left, upper-left, upper-right, lower-right in world space (flips swap
    // the picture, not the corners).
    std::array<Vector3, 4> worldCorners() const;

private:
    std::string style_;
    Color color_ = Color::white();
    Vector2 size_{1.0f, 1.0f};
    std::string layer_ = "Default";
    int order_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
    std::string material_;
};

}  // namespace engine
