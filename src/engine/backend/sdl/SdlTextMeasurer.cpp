/*
 * Answers each size query by rounding it to whole pixels, having the SDL text renderer wrap and
 * measure the block, and remembering the result under a key built from the rounded values.
 */
#include "engine/backend/sdl/SdlTextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/sdl/SdlTextRenderer.h"

namespace engine {

TextSize SdlTextMeasurer::measure(std::string_view text, std::string_view fontId, float fontSize,
                                  float wrapWidth) const {
    if (text.empty() || fontSize <= 0.0f) return {};
    TextRequest r;
    r.text = std::string(text);
    r.fontId = std::string(fontId);
    // Sizes of 17.6 and 18.2 both become 18 and share one entry; tiny sizes are raised to 1.
    r.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    r.wrapWidth = static_cast<int>(std::floor(wrapWidth));
    std::string key = r.text + '\x1f' + r.fontId + '\x1f' + std::to_string(r.pixelSize) + ',' + std::to_string(r.wrapWidth);
    if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
    int w = 0, h = 0;
    // Estimates are not stored, so the fonts are asked again next time.
    if (!text_.measure(r, w, h)) return fallback_.measure(text, fontId, fontSize, wrapWidth);
    if (sizes_.size() >= kCachedSizes) sizes_.clear();
    const TextSize size{static_cast<float>(w), static_cast<float>(h)};
    sizes_.emplace(std::move(key), size);
    return size;
}

}  // namespace engine
