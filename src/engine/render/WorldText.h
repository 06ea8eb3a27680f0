#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/base/Color.h"

namespace engine {

// A text drawn in the world (score pop-ups, the ball count under the launcher), centred on
// the object; `fontSize` is the line height in world units before the object's scale.
class WorldText : public Behaviour {
public:
    enum class Align { Left, Center, Right };

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    const std::string& fontId() const { return font_; }
    void setFontId(std::string id) { font_ = std::move(id); }
    const std::string& materialId() const { return material_; }
    void setMaterialId(std::string id) { material_ = std::move(id); }
    float fontSize() const { return size_; }
    void setFontSize(float s) { size_ = s; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    Align alignment() const { return align_; }
    void setAlignment(Align a) { align_ = a; }
    const std::string& sortingLayer() const { return layer_; }
    void setSortingLayer(std::string name);
    int sortingOrder() const { return order_; }
    void setSortingOrder(int o) { order_ = o; }

    bool isVisible() const { return isActiveAndEnabled() && color_.a > 0.0f && !text_.empty(); }

private:
    std::string text_;
    std::string font_;
    std::string material_;
    float size_ = 0.4f;
    Color color_ = Color::white();
    Align align_ = Align::Center;
    std::string layer_ = "Default";
    int order_ = 0;
};

}  // namespace engine
