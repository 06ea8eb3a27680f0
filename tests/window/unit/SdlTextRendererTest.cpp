/*
 * Exercises text rendering on a surface in memory: caching of rendered blocks, wrapping, the
 * search for a fitting size and the choice of a face for other scripts. The fixture owns the
 * surface and the renderer, and skips its tests where the fonts are missing. A separate test
 * without the fixture covers a library that finds no fonts, so it runs on any machine.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <SDL.h>

#include "engine/backend/sdl/SdlTextRenderer.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

// Text drawn onto an offscreen surface: no window needed.
class SdlTextRendererTest : public ::testing::Test {
protected:
    // Both pointers are owned by the fixture and start null, because SetUp can leave before it
    // creates them.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    FontLibrary fonts;

    void SetUp() override {
        // Skipping returns from SetUp, yet GoogleTest still calls TearDown, which is why the
        // pointers are checked there.
        if (fonts.chain("").empty()) GTEST_SKIP() << "Noto fonts are not installed";
        surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer goes first because it draws into the surface.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    static TextRequest request(std::string text, int px, int wrap = 0) {
        TextRequest r;
        r.text = std::move(text);
        r.fontId = "Fonts & Materials/NotoSans-Medium";
        r.pixelSize = px;
        r.wrapWidth = wrap;
        return r;
    }
};

TEST_F(SdlTextRendererTest, RendersOnceAndReusesTheBlock) {
    SdlTextRenderer text(renderer, fonts);
    const TextImage* a = text.image(request("Stage 12", 32));
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->width, 60);
    EXPECT_GE(a->height, 32);
    EXPECT_EQ(a->outline, nullptr);
    // The same address shows that the second request was answered from the cache. An equal block
    // rendered again would also raise the count below.
    EXPECT_EQ(text.image(request("Stage 12", 32)), a);
    EXPECT_EQ(text.cachedImages(), 1u);
    EXPECT_EQ(text.image(request("", 32)), nullptr);

    TextRequest outlined = request("Stage 12", 32);
    outlined.outline = 3;
    const TextImage* o = text.image(outlined);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->outline, nullptr);
    // An outline of 3 adds 3 pixels on the left and 3 on the right, so the block is 6 wider than
    // the plain one, which must still be valid here.
    EXPECT_EQ(o->width, a->width + 6);  // the outline pads every side
}

TEST_F(SdlTextRendererTest, UnusedBlocksAreDroppedAfterAWhile) {
    SdlTextRenderer text(renderer, fonts);
    text.image(request("Gone", 20));
    // One block is asked for in each frame and the other never again. The 61 frames past the limit
    // leave room for the unused one to be dropped a little late.
    for (int i = 0; i < SdlTextRenderer::kUnusedFrames + 61; ++i) {
        text.image(request("Kept", 20));
        text.endFrame();
    }
    EXPECT_EQ(text.cachedImages(), 1u);
}

TEST_F(SdlTextRendererTest, WrapsToTheBoxAndAutoSizesToFit) {
    SdlTextRenderer text(renderer, fonts);
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    ASSERT_TRUE(text.measure(request("not enough gold to buy this", 24), w1, h1));
    ASSERT_TRUE(text.measure(request("not enough gold to buy this", 24, 120), w2, h2));
    EXPECT_LE(w2, 120);
    // At 120 pixels the sentence must break into enough lines to be at least three times as high
    // as the unwrapped one.
    EXPECT_GE(h2, 3 * h1);

    TextRequest r = request("Last chance", 10);
    // Searches sizes 10 to 200 for a box 150 wide and 60 high. The result is then measured with
    // the same wrap width, as wrapping decides how high the text gets.
    int fit = text.fitSize(r, 10, 200, 150, 60);
    int w = 0, h = 0;
    r.pixelSize = fit;
    r.wrapWidth = 150;
    ASSERT_TRUE(text.measure(r, w, h));
    EXPECT_LE(w, 150);
    EXPECT_LE(h, 60);
    // One size up must break a limit; without this check a result that is merely small enough
    // would pass too.
    r.pixelSize = fit + 1;
    ASSERT_TRUE(text.measure(r, w, h));
    EXPECT_TRUE(w > 150 || h > 60) << "the largest size that fits";
    EXPECT_EQ(text.fitSize(request("Last chance", 10), 10, 200, 5, 5), 10) << "nothing fits: the minimum";
    std::size_t fontsOpen = text.openFonts();
    text.fitSize(request("Another label", 10), 10, 200, 300, 90);
    EXPECT_LE(text.openFonts(), fontsOpen + 1) << "sizes are searched on one resized font";
}

TEST_F(SdlTextRendererTest, OtherScriptsOnALatinFontStillShow) {
    if (fonts.chain("").size() < 3) GTEST_SKIP() << "script fallback fonts are not installed";
    SdlTextRenderer text(renderer, fonts);
    struct Case {
        const char* text;
        const char* face;
    };
    // Each text is paired with a piece of the file name of the face that must be chosen. The Latin
    // font is requested each time, so the last three rows need a fallback face.
    const Case cases[] = {
        {"Stage 5", "NotoSans-"},
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 5", "Arabic"},
        {"\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87", "Devanagari"},
        {"\xEB\xA0\x88\xEB\xB2\xA8 5", "CJK"},
    };
    for (const Case& c : cases) {
        const char* s = c.text;
        SCOPED_TRACE(s);
        const FontFace* face = text.faceFor("Fonts & Materials/NotoSans-Medium", s);
        ASSERT_NE(face, nullptr);
        EXPECT_NE(face->file.filename().string().find(c.face), std::string::npos) << face->file;
        const TextImage* img = text.image(request(s, 32));
        ASSERT_NE(img, nullptr);
        // Clearing to black removes the previous case's text, which would otherwise be counted as
        // lit.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect dst{0, 0, img->width, img->height};
        SDL_RenderCopy(renderer, img->fill, nullptr, &dst);
        SDL_LockSurface(surface);
        int lit = 0;
        // The image may be larger than the 256 x 256 surface, so the loops stop at its edge to
        // stay inside the pixel memory.
        for (int y = 0; y < std::min(img->height, 256); ++y)
            for (int x = 0; x < std::min(img->width, 256); ++x) {
                // The pitch is in bytes and may include padding, so the row is found on a byte
                // pointer before it is read as 32-bit pixels.
                auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
                // The low byte of an ARGB8888 pixel is blue; on the black background a value above
                // 128 means that text was drawn there.
                lit += (row[x] & 0xFF) > 128;
            }
        SDL_UnlockSurface(surface);
        EXPECT_GT(lit, 60);
    }
}

TEST(SdlTextRendererNoFontsTest, WithoutFontsNothingIsDrawnAndOneWarningSaysWhy) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    // The one folder given does not exist, so the library has no face to offer.
    FontLibrary none(std::vector<std::filesystem::path>{"/nonexistent-fonts"});
    LogCapture log;
    {
        SdlTextRenderer text(renderer, none);
        TextRequest r;
        r.text = "Play";
        EXPECT_EQ(text.image(r), nullptr);
        // A different text makes this a new request, which must fail as well without a second
        // warning.
        r.text = "Shop";
        EXPECT_EQ(text.image(r), nullptr);
        // With no font to measure, the search falls back to its minimum of 8.
        EXPECT_EQ(text.fitSize(r, 8, 40, 100, 100), 8);
    }
    int warnings = 0;
    for (auto& e : log.entries()) warnings += e.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
