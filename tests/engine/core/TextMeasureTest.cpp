#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/EstimatedTextMeasurer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"

using namespace engine;

namespace {

TEST(TextMeasureTest, EstimatesFromTheFaceAdvances) {
    EstimatedTextMeasurer m;
    // Regular digits are 0.572 em; a line is 1.362 em, rounded up to whole pixels.
    EXPECT_EQ(m.measure("0000", "Fonts & Materials/NotoSans-Medium", 100, 0), (TextSize{229, 137}));
    // The window's font renderer makes this 299 x 50 (kerning takes a pixel).
    const TextSize hello = m.measure("Hello World 1,500", "", 36, 0);
    EXPECT_NEAR(hello.width, 299, 2);
    EXPECT_EQ(hello.height, 50);
    // Bold is wider for the same letters.
    EXPECT_GT(m.measure("Stage", "Fonts & Materials/Titillium-Bold", 40, 0).width,
              m.measure("Stage", "Fonts & Materials/NotoSans-Medium", 40, 0).width);
    // Line breaks and wrapping add lines; the widest line is the width.
    EXPECT_EQ(m.measure("ab\nabcd", "", 20, 0).height, 2 * EstimatedTextMeasurer::lineSkip(20));
    const TextSize wrapped = m.measure("one two three four", "", 20, 80);
    EXPECT_LE(wrapped.width, 80.0f);
    EXPECT_GE(wrapped.height, 2 * EstimatedTextMeasurer::lineSkip(20));
    // CJK takes a full em per character.
    EXPECT_EQ(m.measure("\xE6\x97\xA5\xE6\x9C\xAC", "", 30, 0).width, 60.0f);
    EXPECT_EQ(m.measure("", "", 30, 0), (TextSize{}));
    EXPECT_EQ(m.measure("x", "", 0, 0), (TextSize{}));
}

class PreferredSizeTest : public engine::testing::UiScene {};

TEST_F(PreferredSizeTest, LabelsMeasureAtTheirFontAndSize) {
    GameObject& root = canvas("Canvas");
    GameObject& go = box(root, "GoldQuantityText", 0, 0, 100, 40);
    Text& t = go.addComponent<Text>();
    t.setText("12,345");
    t.setFontSize(40);
    const TextSize at40 = TextMeasure::preferredSize(t);
    t.setFontSize(80);
    const TextSize at80 = TextMeasure::preferredSize(t);
    EXPECT_NEAR(at80.width, 2 * at40.width, 2.0f);
    EXPECT_NEAR(at80.height, 2 * at40.height, 2.0f);
    // Wrapped to its 100 px rectangle a long text takes more lines.
    t.setFontSize(30);
    t.setText("Do you want to quit the game?");
    EXPECT_GT(TextMeasure::preferredHeight(t), TextMeasure::preferredSize(t).height);
    EXPECT_FLOAT_EQ(TextMeasure::preferredHeight(t, 2000), TextMeasure::preferredSize(t).height);
}

// A stand-in measurer installed in place of the estimate is used until taken back.
struct FixedMeasurer : TextMeasurer {
    TextSize measure(std::string_view, std::string_view, float, float) const override { return {7, 9}; }
};

TEST(TextMeasureTest, AnInstalledMeasurerIsUsedUntilRemoved) {
    FixedMeasurer fixed;
    TextMeasure::install(&fixed);
    EXPECT_EQ(TextMeasure::measure("anything", "", 30), (TextSize{7, 9}));
    TextMeasure::install(nullptr);
    EXPECT_NE(TextMeasure::measure("anything", "", 30), (TextSize{7, 9}));
}

}  // namespace
