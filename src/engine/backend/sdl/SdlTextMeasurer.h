#pragma once

#include <string>
#include <unordered_map>

#include "engine/ui/EstimatedTextMeasurer.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

class SdlTextRenderer;

// Measures with the window's fonts at the label's size in reference pixels (not the
// window's scale), so numbers stay those of the 720 x 1280 layout; without a font it
// falls back to the estimate.
class SdlTextMeasurer : public TextMeasurer {
public:
    explicit SdlTextMeasurer(SdlTextRenderer& text) : text_(text) {}
    TextSize measure(std::string_view text, std::string_view fontId, float fontSize, float wrapWidth) const override;

    static constexpr std::size_t kCachedSizes = 512;

private:
    SdlTextRenderer& text_;
    // Layouts measure their labels every frame: sizes are kept per text, font, size and wrap.
    mutable std::unordered_map<std::string, TextSize> sizes_;
    EstimatedTextMeasurer fallback_;
};

}  // namespace engine
