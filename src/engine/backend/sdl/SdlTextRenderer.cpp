/*
 * Turns text requests into cached textures in one chain: a face is chosen by glyph coverage, a
 * font is opened for it, the text is wrapped with that font's metrics, and the lines are merged
 * into one block and uploaded. Measuring runs the same chain without the upload, and the size
 * search reuses only its wrapping step. The caches share a frame counter that endFrame advances,
 * so it has to be called once per frame for unused textures to be released.
 */
#include "engine/backend/sdl/SdlTextRenderer.h"

#include <algorithm>

#include "engine/ui/TextLayout.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The face choices and fitted sizes are emptied whole once they pass this count, which costs only
// recomputation.
constexpr std::size_t kMaxRemembered = 8192;
// Whether a face has a glyph does not depend on its size, so one small font per face answers for
// all sizes.
constexpr int kCoverageSize = 16;

bool isArabic(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

// Folds one line's glyph coverage into the block (the glyphs are white; only alpha counts).
void mergeAlpha(SDL_Surface* line, SDL_Surface* block, int x, int y) {
    // A fixed ARGB layout puts alpha in the top byte, which the shifts below rely on.
    SDL_Surface* src = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return;
    SDL_LockSurface(src);
    SDL_LockSurface(block);
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= block->h) continue;
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(block->pixels) + dy * block->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= block->w) continue;
            Uint32 a = s[sx] >> 24;
            // Keeping the larger alpha lets neighbouring lines overlap without erasing each other:
            // 0x40 over 0x80 leaves 0x80.
            if (a > (d[dx] >> 24)) d[dx] = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(block);
    SDL_UnlockSurface(src);
    SDL_FreeSurface(src);
}

}  // namespace

SdlTextRenderer::SdlTextRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_lib_(fonts) {
    // Only the instance that started SDL_ttf shuts it down, so a library already running elsewhere
    // stays up.
    if (!TTF_WasInit()) {
        if (TTF_Init() == 0)
            ttfStarted_ = true;
        else
            Log::error(std::string("text: the font engine did not start: ") + TTF_GetError());
    }
}

// Textures belong to the SDL renderer, so this must run while that renderer still exists. Fonts
// are closed before TTF_Quit, which would leave their handles unusable.
SdlTextRenderer::~SdlTextRenderer() {
    for (auto& [k, img] : images_) {
        if (img.fill) SDL_DestroyTexture(img.fill);
        if (img.outline) SDL_DestroyTexture(img.outline);
    }
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* SdlTextRenderer::font(const FontFace& face, int px, int outline, const std::string& script) {
    FontKey key{face, px, outline, script};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // The measuring key is -1, which is no real size, so that font opens at 16 and is resized
    // later.
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), px > 0 ? px : 16, face.index);
    if (!f) {
        Log::error("text: cannot open font " + face.file.string() + ": " + TTF_GetError());
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
        if (!script.empty()) {
            TTF_SetFontScriptName(f, script.c_str());
            TTF_SetFontDirection(f, script == "Arab" ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        }
    }
    // A failed open is stored as null too, so the error is logged once per key and the file is not
    // tried again.
    fonts_.emplace(key, f);
    return f;
}

const FontFace* SdlTextRenderer::faceFor(std::string_view fontId, std::string_view text) {
    const auto& chain = fonts_lib_.chain(fontId);
    if (chain.empty()) {
        if (!warnedNoFont_) Log::warning("text: no Noto font is installed; labels are not drawn");
        warnedNoFont_ = true;
        return nullptr;
    }
    if (chain.size() == 1) return &chain[0];
    std::string key = std::string(fontId) + '\x1f' + std::string(text);
    if (auto it = faceChoice_.find(key); it != faceChoice_.end()) return &chain[it->second];

    std::u32string cps = TextLayout::decode(text);
    std::size_t best = 0;
    int bestCount = -1;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        TTF_Font* f = font(chain[i], kCoverageSize, 0, {});
        if (!f) continue;
        int count = 0, wanted = 0;
        for (char32_t c : cps) {
            // Spaces and control characters count neither for nor against a face.
            if (c <= 0x20) continue;
            ++wanted;
            if (TTF_GlyphIsProvided32(f, c)) ++count;
        }
        // The strict comparison lets the earlier face of the chain win ties. With five characters
        // wanted, a first face having three loses to a second having five, and the search stops
        // there.
        if (count > bestCount) {
            best = i;
            bestCount = count;
        }
        if (count == wanted) break;
    }
    if (faceChoice_.size() > kMaxRemembered) faceChoice_.clear();
    faceChoice_.emplace(std::move(key), best);
    return &chain[best];
}

// The first Arabic, Devanagari or Thai character decides for the whole text, even after Latin
// letters. An empty result leaves the font's script and direction unset.
std::string SdlTextRenderer::scriptOf(std::string_view text) {
    for (char32_t c : TextLayout::decode(text)) {
        if (isArabic(c)) return "Arab";
        if (c >= 0x0900 && c <= 0x097F) return "Deva";
        if (c >= 0x0E00 && c <= 0x0E7F) return "Thai";
    }
    return {};
}

bool SdlTextRenderer::layout(const TextRequest& r, Lines& out) {
    if (r.text.empty() || r.pixelSize <= 0) return false;
    const FontFace* face = faceFor(r.fontId, r.text);
    if (!face) return false;
    std::string script = scriptOf(r.text);
    // Wrapping uses the font without outline, so fill and outline break at the same places. If the
    // outline font fails to open, the text still draws without one.
    out.font = font(*face, r.pixelSize, 0, script);
    if (!out.font || !wrapWith(out.font, r, out)) return false;
    if (r.outline > 0) out.outlineFont = font(*face, r.pixelSize, r.outline, script);
    return true;
}

bool SdlTextRenderer::wrapWith(TTF_Font* f, const TextRequest& r, Lines& out) {
    auto measure = [f](std::string_view s) {
        int w = 0, h = 0;
        if (s.empty()) return 0;
        TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h);
        return w;
    };
    out.lines = TextLayout::wrap(r.text, r.wrapWidth, measure);
    out.widths.clear();
    for (auto& l : out.lines) out.widths.push_back(measure(l));
    out.lineSkip = TTF_FontLineSkip(f);
    out.width = out.widths.empty() ? 0 : *std::max_element(out.widths.begin(), out.widths.end());
    // The last line takes the full font height instead of a skip: three lines with skip 20 and
    // height 24 give 2 * 20 + 24 = 64.
    out.height = out.lineSkip * static_cast<int>(out.lines.size() - 1) + TTF_FontHeight(f);
    return out.width > 0;
}

SDL_Texture* SdlTextRenderer::renderBlock(const Lines& l, TTF_Font* f, int pad, int linePad,
                                          TextRequest::Align align) {
    if (!f) return nullptr;
    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, l.width + 2 * pad, l.height + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    // Transparent white rather than black keeps glyph edges from darkening when the texture is
    // filtered.
    SDL_FillRect(block, nullptr, 0x00FFFFFFu);
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        // An empty line draws nothing but keeps its row, since the offset comes from the index.
        if (l.lines[i].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, l.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // In a block 100 wide, a line of 60 leaves 40: it starts at 0, 20 or 40 for left, centre
        // or right.
        int slack = l.width - l.widths[i];
        int x = align == TextRequest::Align::Left ? 0 : align == TextRequest::Align::Right ? slack : slack / 2;
        // A font with an outline renders its surface larger by that outline on each side. With pad
        // 2, fill lines start at 2 and outline lines at 2 - 2 = 0, so the glyphs coincide.
        mergeAlpha(s, block, pad - linePad + x, pad - linePad + static_cast<int>(i) * l.lineSkip);
        SDL_FreeSurface(s);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Covers every field of the request, since each one can change the rendered block.
std::string SdlTextRenderer::keyOf(const TextRequest& r) {
    return r.fontId + '\x1f' + std::to_string(r.pixelSize) + '\x1f' + std::to_string(r.wrapWidth) + '\x1f' +
           std::to_string(static_cast<int>(r.align)) + '\x1f' + std::to_string(r.outline) + '\x1f' + r.text;
}

const TextImage* SdlTextRenderer::image(const TextRequest& r) {
    std::string key = keyOf(r);
    auto it = images_.find(key);
    if (it == images_.end()) {
        TextImage img;
        Lines l;
        if (layout(r, l)) {
            img.pad = std::max(r.outline, 0);
            img.fill = renderBlock(l, l.font, img.pad, 0, r.align);
            if (r.outline > 0) img.outline = renderBlock(l, l.outlineFont, img.pad, r.outline, r.align);
            img.width = l.width + 2 * img.pad;
            img.height = l.height + 2 * img.pad;
            img.lines = static_cast<int>(l.lines.size());
        }
        // A failed layout is kept as an entry without textures, so it is not retried each frame.
        // Map elements do not move on rehash, so the returned pointer holds until endFrame drops
        // the entry.
        it = images_.emplace(std::move(key), img).first;
    }
    it->second.lastUsed = frame_;
    return it->second.fill ? &it->second : nullptr;
}

bool SdlTextRenderer::measure(const TextRequest& r, int& width, int& height) {
    Lines l;
    if (!layout(r, l)) return false;
    width = l.width + 2 * std::max(r.outline, 0);
    height = l.height + 2 * std::max(r.outline, 0);
    return true;
}

int SdlTextRenderer::fitSize(const TextRequest& r, int minPx, int maxPx, int boxW, int boxH) {
    minPx = std::max(minPx, 1);
    maxPx = std::max(maxPx, minPx);
    std::string key = keyOf(r) + '\x1f' + std::to_string(minPx) + ',' + std::to_string(maxPx) + ',' +
                      std::to_string(boxW) + ',' + std::to_string(boxH);
    if (auto it = fits_.find(key); it != fits_.end()) return it->second;
    int lo = minPx, hi = maxPx, best = minPx;
    const FontFace* face = r.text.empty() ? nullptr : faceFor(r.fontId, r.text);
    // One font per face is resized for the search rather than one opened per size tried.
    TTF_Font* f = face ? font(*face, kMeasuringSize, 0, scriptOf(r.text)) : nullptr;
    // Binary search, assuming that a size that does not fit rules out all larger ones. For 10 to
    // 20 with 13 the largest fit, it tries 15, 12, 13 and 14 and returns 13. The shared font keeps
    // the last size tried, so each step sets its own before wrapping.
    while (f && lo <= hi) {
        int mid = (lo + hi) / 2;
        TextRequest t = r;
        t.wrapWidth = boxW;
        Lines l;
        bool ok = TTF_SetFontSize(f, mid) == 0 && wrapWith(f, t, l) && l.width <= boxW && l.height <= boxH;
        if (ok) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (fits_.size() > kMaxRemembered) fits_.clear();
    fits_.emplace(std::move(key), best);
    return best;
}

void SdlTextRenderer::endFrame() {
    ++frame_;
    // Sweeping only every 60th frame means a block goes 121 to 180 frames after its last use.
    // Opened fonts are kept.
    if (frame_ % 60 != 0) return;
    for (auto it = images_.begin(); it != images_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            if (it->second.fill) SDL_DestroyTexture(it->second.fill);
            if (it->second.outline) SDL_DestroyTexture(it->second.outline);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
