#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label on a canvas. The font and its material are ids the renderer looks up
// (per-language fonts switch them); with auto-size the renderer shrinks the text to fit
// between the minimum and maximum font size.
class Text : public Graphic {
public:
    enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    const std::string& fontId() const { return font_; }
    void setFontId(std::string id) { font_ = std::move(id); }
    const std::string& materialId() const { return material_; }
    void setMaterialId(std::string id) { material_ = std::move(id); }
    float fontSize() const { return size_; }
    void setFontSize(float s) { size_ = s; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    float minFontSize() const { return minSize_; }
    void setMinFontSize(float s) { minSize_ = s; }
    float maxFontSize() const { return maxSize_; }
    void setMaxFontSize(float s) { maxSize_ = s; }
    Align alignment() const { return align_; }
    void setAlignment(Align a) { align_ = a; }
    bool rightToLeft() const { return rtl_; }
    void setRightToLeft(bool on) { rtl_ = on; }

private:
    std::string text_;
    std::string font_;
    std::string material_;
    float size_ = 36.0f;
    bool autoSize_ = false;
    float minSize_ = 18.0f;
    float maxSize_ = 72.0f;
    Align align_ = Align::Center;
    bool rtl_ = false;
};

}  // namespace engine
