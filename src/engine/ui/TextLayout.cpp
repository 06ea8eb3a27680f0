/*
 * Splits UTF-8 text into lines that fit a width, and decodes it to code points. wrap() cuts at
 * line breaks and hands each piece to wrapParagraph(), which fills lines word by word and passes a
 * word too wide for a line to breakWord(). breakWord() and decode() step by sequenceLength(), so a
 * well-formed multi-byte character stays whole.
 */
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

std::string trimmedEnd(const std::string& s) {
    std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace

// The lead byte gives the length; a sequence cut short or with a wrong continuation byte counts as
// 1. `i` must be below s.size().
std::size_t TextLayout::sequenceLength(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

std::u32string TextLayout::decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = sequenceLength(s, i);
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        if (n == 1) {
            cp = c < 0x80 ? c : 0xFFFD;
        } else {
            // Keeps the payload bits of the lead byte: for C3 A9, n is 2, the mask is 1F, and 3 <<
            // 6 | 29 gives E9 (hex).
            cp = c & (0x7F >> n);
            for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

void TextLayout::breakWord(std::string_view word, int maxWidth, const Measure& measure,
                           std::string& line, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < word.size();) {
        std::size_t n = sequenceLength(word, i);
        std::string candidate = line + std::string(word.substr(i, n));
        // A line with nothing visible on it takes the character even if that is too wide, so no
        // blank line is pushed before it.
        if (!trimmedEnd(line).empty() && measure(candidate) > maxWidth) {
            out.push_back(trimmedEnd(line));
            line = std::string(word.substr(i, n));
        } else {
            line = std::move(candidate);
        }
        i += n;
    }
}

void TextLayout::wrapParagraph(std::string_view para, int maxWidth, const Measure& measure,
                               std::vector<std::string>& out) {
    if (maxWidth <= 0 || measure(para) <= maxWidth) {
        out.emplace_back(para);
        return;
    }
    // With one unit per character and a width of 5, "ab cde fghijkl" gives "ab", "cde f", "ghijk"
    // and "l": a word that fits a line moves down whole, while a longer one starts in the space
    // left.
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t end = para.find(' ', i);
        if (end == std::string_view::npos) end = para.size();
        std::string_view word = para.substr(i, end - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
        } else if (!line.empty() && measure(word) <= maxWidth) {
            out.push_back(line);
            line = std::string(word);
        } else {
            if (!line.empty()) line += " ";
            breakWord(word, maxWidth, measure, line, out);
        }
        i = end + 1;
    }
    out.push_back(line);
}

std::vector<std::string> TextLayout::wrap(std::string_view text, int maxWidth, const Measure& measure) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Text without a line break, even empty text, still gives one line, and a break at the very
    // end adds an empty one.
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        wrapParagraph(para, maxWidth, measure, out);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace engine
