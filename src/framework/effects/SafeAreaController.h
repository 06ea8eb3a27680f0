#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"

namespace engine {
class RectTransform;
}

// Fits the screen panels into the screen's safe area once, at creation: their anchors
// become the safe area's share of the screen.
class SafeAreaController : public engine::Behaviour {
public:
    std::vector<engine::WeakRef<engine::RectTransform>> PanelRoots;
    engine::Rect LastSafeArea{};
    engine::Vector2 LastAnchorMin{};
    engine::Vector2 LastAnchorMax{};

    void onCreate() override;
    // The fit itself; skipped (with a warning) for a screen without width or height.
    void ApplySafeArea(engine::Rect safeArea, int screenWidth, int screenHeight);
};
