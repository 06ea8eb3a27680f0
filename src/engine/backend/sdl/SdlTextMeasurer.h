#pragma once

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

private:
    SdlTextRenderer& text_;
    EstimatedTextMeasurer fallback_;
};

}  // namespace engine
