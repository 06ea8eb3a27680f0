/*
 * Checks how a material's name becomes an outline and shadow for text. The look can come from a
 * preset chosen by the name's ending, from the textMaterials table of a style document, or from a
 * JSON file under the resource root. Bad entries are logged and left out, and a name without a
 * usable entry falls back to its preset or to plain text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/TextMaterials.h"
#include "engine/base/Log.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

TEST(TextMaterialsTest, ShadowMaterialsOfEveryFontHaveABuiltInLook) {
    TextMaterials m;
    EXPECT_FALSE(m.find("").hasOutline());
    EXPECT_FALSE(m.find("").hasShadow());
    EXPECT_FALSE(m.find("Fonts & Materials/NotoSans-Medium").hasShadow());
    // A number past the presets is treated as a plain font and not as the nearest preset.
    EXPECT_FALSE(m.find("Fonts & Materials/NotoSans-Medium Shadow7").hasShadow());

    TextMaterial first = m.find("Fonts & Materials/NotoSans-Medium Shadow");
    EXPECT_TRUE(first.hasShadow());
    EXPECT_FALSE(first.hasOutline());
    float previous = 0.0f;
    // Outlines must grow strictly from 2 to 6. Another font name is used here, so the presets
    // cannot depend on the font.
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
    // Loading succeeds although two entries are bad: each of those costs one error and the good
    // ones stay usable.
    EXPECT_TRUE(m.load(doc));
    TextMaterial red = m.find("Fonts & Materials/NotoSans-Medium Shadow2");
    EXPECT_FLOAT_EQ(red.outlineWidth, 3.0f);
    EXPECT_EQ(red.outlineColor, (Color{1, 0, 0, 1}));
    // The entry names no shadow, so the material has none, whatever its name suggests.
    EXPECT_FALSE(red.hasShadow());
    EXPECT_TRUE(m.find("Glow").hasShadow());
    EXPECT_FALSE(m.find("Broken").hasOutline());
    EXPECT_EQ(log.errors().size(), 2u);

    EXPECT_TRUE(m.load(nlohmann::json::parse(R"({"styles": {}})")));  // no table: fine
    // A missing table is accepted, but one of the wrong type makes the load fail.
    EXPECT_FALSE(m.load(nlohmann::json::parse(R"({"textMaterials": []})")));
}

}  // namespace

namespace {

TEST(TextMaterialsResourceTest, MaterialResourcesUnderTheAssetsFolderAreRead) {
    namespace fs = std::filesystem;
    const trelix::test::TempFolder folder("trelix-materials");
    const fs::path root = folder.path();
    fs::create_directories(root / "Fonts & Materials");
    // The file's path below the root, without .json, is the material's name. The temporary stream
    // closes at the end of the statement, so the text is on disk before the lookup.
    std::ofstream(root / "Fonts & Materials/GodoB Shadow3.json")
        << R"({"type": "material", "font": "GodoB", "outline": 2, "shadow": {"offset": [3, -3], "color": [0, 0, 0, 0.7]}})";
    std::ofstream(root / "Fonts & Materials/GodoB Shadow4.json") << R"({"type": "font", "file": "x.ttf"})";
    TextMaterials m;
    m.setResourceRoot(root);
    LogCapture log;
    TextMaterial r = m.find("Fonts & Materials/GodoB Shadow3");
    EXPECT_FLOAT_EQ(r.outlineWidth, 2.0f);
    EXPECT_EQ(r.shadowOffset, (Vector2{3, -3}));
    EXPECT_FLOAT_EQ(r.shadowColor.a, 0.7f);
    // Not a material: logged once, drawn with the built-in look of its name.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(m.find("Fonts & Materials/GodoB Shadow4").outlineWidth, TextMaterials::shadowPreset(4).outlineWidth);
    // Three lookups of the bad file leave one error, so the failure must be remembered between
    // calls.
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(m.find("Fonts & Materials/GodoB Shadow").hasShadow());  // no file: built in
    EXPECT_FALSE(m.find("../outside").hasShadow());
}

}  // namespace
