/*
 * Estimates text size from tables of character advances. measure rounds the font size to whole
 * pixels, has TextLayout::wrap break the text, then returns the widest line and the line count
 * times lineSkip. Wrapping and the final width use the same lineWidth function, so the two agree.
 */
#include "engine/ui/EstimatedTextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

// Advances of U+0020..U+007E in thousandths of an em.
constexpr int kRegular[95] = {
    260, 269, 408, 646, 572, 831, 732, 225, 300, 300, 551, 572, 268, 322, 268, 372,
    572, 572, 572, 572, 572, 572, 572, 572, 572, 572, 268, 268, 572, 572, 572, 434,
    899, 639, 650, 632, 730, 556, 519, 728, 741, 339, 273, 619, 524, 907, 760, 781,
    605, 781, 622, 549, 556, 731, 600, 930, 586, 566, 572, 329, 372, 329, 572, 444,
    281, 561, 615, 480, 615, 564, 344, 615, 618, 258, 258, 534, 258, 935, 618, 605,
    615, 615, 413, 479, 361, 618, 508, 786, 529, 510, 470, 380, 551, 380, 572};
constexpr int kBold[95] = {
    260, 286, 472, 646, 572, 901, 750, 266, 339, 339, 545, 572, 285, 322, 285, 413,
    572, 572, 572, 572, 572, 572, 572, 572, 572, 572, 285, 285, 572, 572, 572, 477,
    897, 690, 672, 637, 740, 560, 549, 724, 765, 389, 331, 664, 565, 943, 813, 796,
    628, 796, 660, 551, 579, 756, 650, 967, 667, 624, 579, 331, 413, 331, 572, 411,
    362, 604, 633, 514, 633, 591, 387, 633, 657, 305, 305, 620, 305, 982, 657, 619,
    633, 633, 454, 497, 434, 657, 569, 856, 578, 569, 488, 394, 551, 394, 572};
constexpr int kLineSkip = 1362;  // thousandths of an em, ascent plus descent
constexpr int kWide = 1000;
constexpr int kTypical = 572;

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

int advance(char32_t c, bool bold) {
    // The tables start at 0x20, so 'A' (0x41) is entry 33: 639 regular, 690 bold.
    if (c >= 0x20 && c <= 0x7E) return (bold ? kBold : kRegular)[c - 0x20];
    // Control characters, combining marks and the zero-width space and joiners add no width.
    if (c < 0x20 || (c >= 0x300 && c <= 0x36F) || c == 0x200B || c == 0x200C || c == 0x200D) return 0;
    return isWide(c) ? kWide : kTypical;
}

// Rounds to the nearest pixel but never below 1, so a size of 0.3 still measures as 1.
int pixelSizeOf(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }

}  // namespace

bool EstimatedTextMeasurer::isBold(std::string_view fontId) {
    return fontId.find("Bold") != std::string_view::npos || fontId.find("GodoB") != std::string_view::npos;
}

int EstimatedTextMeasurer::lineWidth(std::string_view line, bool bold, int pixelSize) {
    long long units = 0;
    for (char32_t c : TextLayout::decode(line)) units += advance(c, bold);
    // Rounded once per line, so errors do not add up per character: "AA" in regular at 20 pixels
    // is 1278 * 20 = 25560 thousandths, which gives 26.
    return static_cast<int>((units * pixelSize + 500) / 1000);
}

// Rounds up: 20 pixels make 27240 thousandths, which gives 28.
int EstimatedTextMeasurer::lineSkip(int pixelSize) { return (kLineSkip * pixelSize + 999) / 1000; }

TextSize EstimatedTextMeasurer::measure(std::string_view text, std::string_view fontId, float fontSize,
                                        float wrapWidth) const {
    if (text.empty() || fontSize <= 0.0f) return {};
    const int px = pixelSizeOf(fontSize);
    const bool bold = isBold(fontId);
    const auto width = [&](std::string_view s) { return lineWidth(s, bold, px); };
    // The wrap width is rounded down, so the limit passed on is not wider than the one asked for.
    const std::vector<std::string> lines = TextLayout::wrap(text, static_cast<int>(std::floor(wrapWidth)), width);
    int widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, width(l));
    const int skip = lineSkip(px);
    // Counts at least one line, so text that is not empty has a height.
    const int count = std::max<int>(1, static_cast<int>(lines.size()));
    return {static_cast<float>(widest), static_cast<float>(skip * count)};
}

}  // namespace engine
