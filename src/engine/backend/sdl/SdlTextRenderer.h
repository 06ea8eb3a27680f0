#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/backend/sdl/FontLibrary.h"

namespace engine {

// What a label asks to have drawn, in window pixels.
struct TextRequest {
    enum class Align { Left, Center, Right };

    std::string text;
    std::string fontId;
    int pixelSize = 16;
    int wrapWidth = 0;   // <= 0: break only at line breaks
    Align align = Align::Center;
    int outline = 0;     // outline thickness in pixels; 0 for none
};

// A rendered block of text: white glyphs (tinted when drawn) and, when asked for, their
// outline, both `width` x `height` with the glyphs `outline` pixels in from the edges.
struct TextImage {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int width = 0;
    int height = 0;
    int pad = 0;
    int lines = 0;
    long long lastUsed = 0;
};

// Text through SDL2_ttf: opened fonts are kept per face, size, outline and script; rendered
// blocks are kept per request and dropped after they have gone unused for a while. Each
// text takes the face of its font's chain that has the most of its characters, so Arabic,
// Hindi or CJK texts on a Latin font still show. Without any installed font nothing is
// drawn and one warning is logged.
class SdlTextRenderer {
public:
    static constexpr long long kUnusedFrames = 120;
    // The size key of the per-face font that auto-sizing resizes while it searches.
    static constexpr int kMeasuringSize = -1;

    SdlTextRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~SdlTextRenderer();
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    // The block for `r`, rendered on first use; null for empty text or no font.
    const TextImage* image(const TextRequest& r);
    // The size of the wrapped block without rendering it.
    bool measure(const TextRequest& r, int& width, int& height);
    // The largest pixel size in [minPx, maxPx] at which the text, wrapped to boxW, fits in
    // boxW x boxH (minPx when none does).
    int fitSize(const TextRequest& r, int minPx, int maxPx, int boxW, int boxH);

    // The face of the font's chain that draws the most of the text's characters; null
    // when no font is installed.
    const FontFace* faceFor(std::string_view fontId, std::string_view text);

    // Frame bookkeeping: drops blocks unused for kUnusedFrames frames.
    void endFrame();
    std::size_t cachedImages() const { return images_.size(); }
    std::size_t openFonts() const { return fonts_.size(); }

private:
    struct FontKey {
        FontFace face;
        int px;
        int outline;
        std::string script;
        auto operator<=>(const FontKey&) const = default;
    };
    struct Lines {
        TTF_Font* font = nullptr;
        TTF_Font* outlineFont = nullptr;
        std::vector<std::string> lines;
        std::vector<int> widths;
        int lineSkip = 0;
        int width = 0;
        int height = 0;
    };

    TTF_Font* font(const FontFace& face, int px, int outline, const std::string& script);
    static std::string scriptOf(std::string_view text);
    bool layout(const TextRequest& r, Lines& out);
    bool wrapWith(TTF_Font* f, const TextRequest& r, Lines& out);
    SDL_Texture* renderBlock(const Lines& l, TTF_Font* f, int pad, int linePad, TextRequest::Align align);
    static std::string keyOf(const TextRequest& r);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_lib_;
    std::map<FontKey, TTF_Font*> fonts_;
    std::unordered_map<std::string, std::size_t> faceChoice_;
    std::unordered_map<std::string, TextImage> images_;
    std::unordered_map<std::string, int> fits_;
    long long frame_ = 0;
    bool warnedNoFont_ = false;
    bool ttfStarted_ = false;
};

}  // namespace engine
