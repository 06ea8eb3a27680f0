/*
 * Checks how text breaks into lines and how UTF-8 is decoded. A table of cases goes through
 * TextLayout::wrap with a fixed-width measuring function, so the expected breaks can be counted by
 * hand. That function counts decoded characters, so the wrap cases lean on decode too, which the
 * second test feeds with valid and broken bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

using engine::TextLayout;

namespace {

// Every character 10 px wide.
int tenPerChar(std::string_view s) { return static_cast<int>(TextLayout::decode(s).size()) * 10; }

TEST(TextLayoutTest, WrapsBetweenWordsThenCharacters) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    // At 10 px a character "not enough" is exactly 100 px and stays on one line at width 100, so a
    // line may fill the width completely.
    const std::vector<Case> cases = {
        {"fits", "Stage 12", 100, {"Stage 12"}},
        {"no wrapping without a width", "a long line of text", 0, {"a long line of text"}},
        {"line breaks are kept", "Day 1\nDay 2", 0, {"Day 1", "Day 2"}},
        {"breaks between words", "not enough gold here", 100, {"not enough", "gold here"}},
        {"a long word breaks between characters", "abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        {"CJK without spaces", "\xE9\x87\x91\xE5\xB8\x81\xE4\xB8\x8D\xE8\xB6\xB3", 20,
         {"\xE9\x87\x91\xE5\xB8\x81", "\xE4\xB8\x8D\xE8\xB6\xB3"}},
        {"empty lines survive", "a\n\nb", 100, {"a", "", "b"}},
        {"carriage returns are dropped", "a\r\nb", 100, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLayout::wrap(c.text, c.width, tenPerChar), c.lines);
    }
}

TEST(TextLayoutTest, DecodesUtf8AndSurvivesBrokenBytes) {
    EXPECT_EQ(TextLayout::decode("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(TextLayout::decode("\xE2\x82"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
    // The literal is in two pieces because a hex escape takes in the hex digits after it, and 'a'
    // is one.
    EXPECT_EQ(TextLayout::decode("\xFF" "a"), (std::u32string{0xFFFD, U'a'}));
}

}  // namespace
