#pragma once

#include "engine/ui/TextMeasurer.h"

namespace engine {

// Measures without a font renderer, from the advance widths of the game's sans faces
// (regular, and bold for the bold font ids) at whole pixel sizes, so headless runs size
// labels within a few pixels of the window. Characters outside printable ASCII take a
// typical width: one em for CJK and Hangul, a digit's width for the rest.
class EstimatedTextMeasurer : public TextMeasurer {
public:
    TextSize measure(std::string_view text, std::string_view fontId, float fontSize, float wrapWidth) const override;

    // Width of one line at a whole pixel size.
    static int lineWidth(std::string_view line, bool bold, int pixelSize);
    static int lineSkip(int pixelSize);
    static bool isBold(std::string_view fontId);
};

}  // namespace engine
