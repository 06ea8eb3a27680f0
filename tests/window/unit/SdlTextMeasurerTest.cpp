/*
 * Compares text sizes measured with real fonts through SDL against the headless estimate, so that
 * a layout worked out without a window also holds in one. It is skipped where the fonts are not
 * installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <SDL.h>

#include "engine/backend/sdl/SdlTextMeasurer.h"
#include "engine/backend/sdl/SdlTextRenderer.h"
#include "engine/ui/EstimatedTextMeasurer.h"

using namespace engine;

namespace {

// The window's measure and the headless estimate agree for the game's Latin labels.
TEST(SdlTextMeasurerTest, AgreesWithTheHeadlessEstimate) {
    FontLibrary fonts;
    if (fonts.chain("").empty()) GTEST_SKIP() << "Noto fonts are not installed";
    // A software renderer draws into this memory surface, so no display is needed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The inner block destroys the text renderer before the SDL renderer it works with is
        // destroyed below.
        SdlTextRenderer text(renderer, fonts);
        SdlTextMeasurer window(text);
        EstimatedTextMeasurer headless;
        struct Case {
            const char* text;
            const char* font;
            float size;
            float wrap;
        };
        // The last case has a wrap width; the others pass 0.
        const Case cases[] = {
            {"Hello World 1,500", "Fonts & Materials/NotoSans-Medium", 36, 0},
            {"+1,500", "Fonts & Materials/Titillium-Bold", 48, 0},
            {"00:00:30", "Fonts & Materials/NotoSans-Medium", 28, 0},
            {"STAGE 12", "Fonts & Materials/Titillium-Bold", 64, 0},
            {"Do you want to quit the game?", "Fonts & Materials/NotoSans-Medium", 32, 300},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const TextSize w = window.measure(c.text, c.font, c.size, c.wrap);
            const TextSize h = headless.measure(c.text, c.font, c.size, c.wrap);
            EXPECT_GT(w.width, 0.0f);
            // The width may differ by 3 percent but by at least 4: a width of 100 allows 4, a
            // width of 300 allows 9.
            EXPECT_NEAR(w.width, h.width, std::max(4.0f, w.width * 0.03f));
            EXPECT_NEAR(w.height, h.height, 2.0f);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
