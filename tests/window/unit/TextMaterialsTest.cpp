#include <gtest/gtest.h>

#include "engine/backend/sdl/TextMaterials.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

TEST(TextMaterialsTest, ShadowMaterialsOfEveryFontHaveABuiltInLook) {
    TextMaterials m;
    EXPECT_FALSE(m.find("").hasOutline());
    EXPECT_FALSE(m.find("").hasShadow());
    EXPECT_FALSE(m.find("Fonts & Materials/NotoSans-Medium").hasShadow());
    EXPECT_FALSE(m.find("Fonts & Materials/NotoSans-Medium Shadow7").hasShadow());

    TextMaterial first = m.find("Fonts & Materials/NotoSans-Medium Shadow");
    EXPECT_TRUE(first.hasShadow());
    EXPECT_FALSE(first.hasOutline());
    float previous = 0.0f;
    for (int n = 2; n <= 6; ++n) {
        TextMaterial t = m.find("Fonts & Materials/GodoB Shadow" + std::to_string(n));
        EXPECT_TRUE(t.hasOutline()) << n;
        EXPECT_GT(t.outlineWidth, previous) << n;
        previous = t.outlineWidth;
    }
}

TEST(TextMaterialsTest, TableOverridesAndBadEntriesAreLeftOut) {
    TextMaterials m;
    LogCapture log;
    auto doc = nlohmann::json::parse(R"({
        "styles": {},
        "textMaterials": {
            "Fonts & Materials/NotoSans-Medium Shadow2": {"outline": 3, "outlineColor": "#FF0000"},
            "Glow": {"shadow": [1, -1], "shadowColor": [1, 1, 0, 1]},
            "Broken": {"outline": -1},
            "AlsoBroken": {"shadow": "down"}
        }})");
    EXPECT_TRUE(m.load(doc));
    TextMaterial red = m.find("Fonts & Materials/NotoSans-Medium Shadow2");
    EXPECT_FLOAT_EQ(red.outlineWidth, 3.0f);
    EXPECT_EQ(red.outlineColor, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(red.hasShadow());
    EXPECT_TRUE(m.find("Glow").hasShadow());
    EXPECT_FALSE(m.find("Broken").hasOutline());
    EXPECT_EQ(log.errors().size(), 2u);

    EXPECT_TRUE(m.load(nlohmann::json::parse(R"({"styles": {}})")));  // no table: fine
    EXPECT_FALSE(m.load(nlohmann::json::parse(R"({"textMaterials": []})")));
}

}  // namespace
