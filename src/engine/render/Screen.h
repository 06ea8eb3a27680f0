#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"

namespace engine {

// The window (or phone screen) and how the 720 x 1280 reference layout sits in it: scaled
// to fit and centred, with bars on the two sides that are too long (letterboxing). Pixel
// coordinates have their origin at the lower left, like the safe area; window backends
// flip their top-left y before handing positions over.
class Screen {
public:
    static constexpr float kReferenceWidth = 720.0f;
    static constexpr float kReferenceHeight = 1280.0f;

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    // Resizing resets the safe area to the whole screen.
    void setSize(int width, int height);
    void setDpi(float dpi) { dpi_ = dpi; }

    // The part of the screen not covered by notches and rounded corners, in pixels.
    Rect safeArea() const { return safeArea_; }
    void setSafeArea(Rect area) { safeArea_ = area; }
    // The safe area in reference pixels, clipped to the reference layout.
    Rect safeAreaInReference() const;

    static Vector2 referenceSize() { return {kReferenceWidth, kReferenceHeight}; }
    // Screen pixels per reference pixel.
    float scale() const;
    // Where the reference layout is drawn, in screen pixels.
    Rect viewport() const;
    Vector2 screenToReference(Vector2 screenPx) const;
    Vector2 referenceToScreen(Vector2 referencePx) const;

private:
    int width_ = 720;
    int height_ = 1280;
    float dpi_ = 320.0f;
    Rect safeArea_{0.0f, 0.0f, 720.0f, 1280.0f};
};

}  // namespace engine
