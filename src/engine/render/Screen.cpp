/*
 * Fits the reference layout into the window and converts points both ways. Scale and viewport are
 * worked out from the current size on each call, so a resize takes effect at once.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

void Screen::setSize(int width, int height) {
    // At least one pixel each way keeps scale() above zero, as screenToReference() divides by it.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    safeArea_ = {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
}

float Screen::scale() const {
    // A 1080 x 2400 screen gives min(1.5, 1.875) = 1.5: a 1080 x 1920 viewport with bars 240 high.
    return std::min(static_cast<float>(width_) / kReferenceWidth,
                    static_cast<float>(height_) / kReferenceHeight);
}

Rect Screen::viewport() const {
    float s = scale();
    float w = kReferenceWidth * s;
    float h = kReferenceHeight * s;
    return {(static_cast<float>(width_) - w) * 0.5f, (static_cast<float>(height_) - h) * 0.5f, w, h};
}

Vector2 Screen::screenToReference(Vector2 p) const {
    Rect v = viewport();
    float s = scale();
    return {(p.x - v.x) / s, (p.y - v.y) / s};
}

Vector2 Screen::referenceToScreen(Vector2 p) const {
    Rect v = viewport();
    float s = scale();
    return {v.x + p.x * s, v.y + p.y * s};
}

Rect Screen::safeAreaInReference() const {
    Vector2 lo = screenToReference(safeArea_.min());
    Vector2 hi = screenToReference(safeArea_.max());
    // On that screen a safe area starting at y = 100 maps to -93.3 and becomes 0.
    lo.x = std::clamp(lo.x, 0.0f, kReferenceWidth);
    lo.y = std::clamp(lo.y, 0.0f, kReferenceHeight);
    hi.x = std::clamp(hi.x, 0.0f, kReferenceWidth);
    hi.y = std::clamp(hi.y, 0.0f, kReferenceHeight);
    return {lo.x, lo.y, std::max(hi.x - lo.x, 0.0f), std::max(hi.y - lo.y, 0.0f)};
}

}  // namespace engine
