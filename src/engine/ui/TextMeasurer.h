#pragma once

#include <string_view>

namespace engine {

// The size of a block of text in reference pixels.
struct TextSize {
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const TextSize&) const = default;
};

// Measures texts as the renderer lays them out: lines break at line breaks and, with a
// wrap width above 0, between words so that no line is wider; the height is the first
// line's height plus one line skip per further line.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual TextSize measure(std::string_view text, std::string_view fontId, float fontSize, float wrapWidth) const = 0;
};

}  // namespace engine
