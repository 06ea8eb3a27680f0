/*
 * Shows an ad over a plain bright picture and compares colours from before and after, using the
 * window fixture's screenshots. The test ticks the overlay by hand, then steps a frame so that the
 * second picture includes it.
 */
#include "WindowScene.h"

#include "engine/ui/Button.h"
#include "services/desktop/DesktopAdSdk.h"

namespace trelix::window_test {
namespace {

using Net::Orvane::Service::DesktopAdSdk;

class AdOverlayWindowTest : public WindowScene {};

TEST_F(AdOverlayWindowTest, TheAdIsAModalPanelOverADimmedGame) {
    // A bright game behind the ad.
    image("Game", "rect", 0, 0, 720, 1280, {0.9f, 0.3f, 0.2f, 1.0f});
    frame();
    screenshot();
    const Rgb game = at({60, 60});

    DesktopAdSdk sdk(DesktopAdSdk::Mode::Manual, engine);
    sdk.Overlay().Open("Rewarded ad", DesktopAdSdk::kShowSeconds);
    sdk.Overlay().Tick(0.5f);
    frame();
    screenshot();
    const Rgb dimmed = at({60, 60});
    // Red set at 0.9 is about 230, so the dimmed pixel must be below 76. The point is near the
    // corner, clear of the panel.
    EXPECT_LT(dimmed.r, game.r / 3) << "the game is dimmed: " << dimmed;
    const Rgb panel = at({360, 640 - 250});
    EXPECT_TRUE(panel.b > panel.r + 20 && panel.b > dimmed.b + 30) << "the blue panel: " << panel;
    // Close waits for the countdown; Skip is there from the start.
    EXPECT_FALSE(sdk.Overlay().CloseButton()->interactable());
    EXPECT_TRUE(sdk.Overlay().SkipButton()->interactable());
    sdk.Overlay().Close();
}

}  // namespace
}  // namespace trelix::window_test
