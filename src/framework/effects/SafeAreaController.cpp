/*
 * Converts the screen's safe area from pixels to fractions of the screen and sets them as anchors
 * on each living panel root. The last area applied is remembered, so a repeated call with it
 * returns early.
 */
#include "framework/effects/SafeAreaController.h"

#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeAreaController::onCreate() {
    const engine::Screen& screen = engine::Engine::get().screen();
    ApplySafeArea(screen.safeArea(), screen.width(), screen.height());
}

void SafeAreaController::ApplySafeArea(engine::Rect safeArea, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        // No screen to share out yet: leave the panels as laid out.
        engine::Log::warning("SafeAreaController: screen size " + std::to_string(screenWidth) + " x " +
                             std::to_string(screenHeight) + ", safe area not applied");
        return;
    }
    if (safeArea == LastSafeArea) return;
    // Recorded after the size check, so a call refused for its size does not count as applied.
    LastSafeArea = safeArea;
    const auto w = static_cast<float>(screenWidth);
    const auto h = static_cast<float>(screenHeight);
    // On a 1000 x 2000 screen, the area (0, 100, 1000, 1800) gives anchors (0, 0.05) and (1,
    // 0.95).
    LastAnchorMin = {safeArea.x / w, safeArea.y / h};
    LastAnchorMax = {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h};
    for (const auto& root : PanelRoots)
        if (engine::RectTransform* r = root.get()) r->setAnchors(LastAnchorMin, LastAnchorMax);
}
