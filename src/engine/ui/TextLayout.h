#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Breaks a label's text into lines: at line breaks, then between words so that no line is
// wider than the box; a word wider than the box on its own (or a run of CJK text, which
// has no spaces) is broken between characters.
class TextLayout {
public:
    // Width in pixels of a piece of UTF-8 text.
    using Measure = std::function<int(std::string_view)>;

    // `maxWidth` <= 0 wraps only at line breaks.
    static std::vector<std::string> wrap(std::string_view text, int maxWidth, const Measure& measure);

    // Byte length of the UTF-8 sequence starting at `s[i]` (1 for a stray byte).
    static std::size_t sequenceLength(std::string_view s, std::size_t i);
    // The code points of `s`; malformed bytes become U+FFFD.
    static std::u32string decode(std::string_view s);

private:
    static void wrapParagraph(std::string_view para, int maxWidth, const Measure& measure,
                              std::vector<std::string>& out);
    static void breakWord(std::string_view word, int maxWidth, const Measure& measure,
                          std::string& line, std::vector<std::string>& out);
};

}  // namespace engine
