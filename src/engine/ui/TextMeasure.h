#pragma once

#include <string_view>

#include "engine/ui/TextMeasurer.h"

namespace engine {

class Text;

// Preferred sizes of labels, for layouts and panels that fit a box to its text. Headless
// runs measure with EstimatedTextMeasurer; the window installs its font renderer's own
// measurer, which gives the same numbers for Latin text within a few pixels.
class TextMeasure {
public:
    // Null puts the estimate back. The measurer must outlive its installation.
    static void install(const TextMeasurer* measurer);
    static const TextMeasurer& current();

    static TextSize measure(std::string_view text, std::string_view fontId, float fontSize, float wrapWidth = 0.0f);
    // The label's text at its font and size on one line per line break.
    static TextSize preferredSize(const Text& text);
    static float preferredWidth(const Text& text) { return preferredSize(text).width; }
    // The height when wrapped to `width` (<= 0: the label's own rectangle width).
    static float preferredHeight(const Text& text, float width = 0.0f);
};

}  // namespace engine
