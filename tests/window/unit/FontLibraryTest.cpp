/*
 * Checks how font ids turn into ordered chains of font files, each entry being a file and a face
 * index within it. Most tests lay out placeholder files in a temporary folder, build a library
 * over its two font folders and then ask for chains. One adds an assets root whose JSON resources
 * take precedence. The last uses a default-constructed library against the fonts installed on the
 * machine, and is skipped when the Noto folder is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/base/Log.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FontLibraryTest : public ::testing::Test {
protected:
    trelix::test::TempFolder folder{"trelix-fonts"};
    fs::path dir = folder.path();
    void SetUp() override {
        fs::create_directories(dir / "truetype");
        fs::create_directories(dir / "opentype");
    }
    // One byte is enough, because these tests look only at which path and index are chosen; the
    // files are not real fonts.
    void touch(const fs::path& p) { std::ofstream(p) << "x"; }
    // Called after the files are in place in each test, so the library never has to notice fonts
    // added later.
    FontLibrary library() { return FontLibrary({dir / "truetype", dir / "opentype"}); }
};

TEST_F(FontLibraryTest, GameFontIdsResolveToInstalledNotoFaces) {
    touch(dir / "truetype/NotoSans-Regular.ttf");
    touch(dir / "truetype/NotoSans-Bold.ttf");
    touch(dir / "truetype/NotoSansArabic-Regular.ttf");
    touch(dir / "opentype/NotoSansCJK-Regular.ttc");
    touch(dir / "opentype/NotoSansCJK-Bold.ttc");
    FontLibrary lib = library();

    struct Case {
        const char* id;
        fs::path first;
        int index;
    };
    // The index picks a face inside the CJK collection: 0 for jp, 1 for GodoB, 2 for sc and 3 for
    // tc. Single-face files use 0. Empty and unknown ids get the regular face instead of an empty
    // chain.
    const Case cases[] = {
        {"Fonts & Materials/NotoSans-Medium", dir / "truetype/NotoSans-Regular.ttf", 0},  // no Medium packaged
        {"Fonts & Materials/Titillium-Bold", dir / "truetype/NotoSans-Bold.ttf", 0},
        {"Fonts & Materials/GodoB", dir / "opentype/NotoSansCJK-Bold.ttc", 1},
        {"Fonts & Materials/NotoSansCJKjp-Medium", dir / "opentype/NotoSansCJK-Regular.ttc", 0},
        {"Fonts & Materials/NotoSansCJKsc-Medium", dir / "opentype/NotoSansCJK-Regular.ttc", 2},
        {"Fonts & Materials/NotoSansCJKtc-Medium", dir / "opentype/NotoSansCJK-Regular.ttc", 3},
        {"Fonts & Materials/LeelawUI", dir / "truetype/NotoSans-Regular.ttf", 0},  // Thai face not installed here
        {"NotoSans-Bold", dir / "truetype/NotoSans-Bold.ttf", 0},                  // a bare file name
        {"", dir / "truetype/NotoSans-Regular.ttf", 0},
        {"Fonts & Materials/NoSuchFont", dir / "truetype/NotoSans-Regular.ttf", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto& chain = lib.chain(c.id);
        // Fatal on purpose: front() on an empty chain would be undefined.
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(chain.front().file, c.first);
        EXPECT_EQ(chain.front().index, c.index);
    }
    // Every chain ends with the script fallbacks, each face once.
    const auto& latin = lib.chain("Fonts & Materials/NotoSans-Medium");
    // Five files exist, but the two bold ones stay out of a chain that starts with a regular face.
    EXPECT_EQ(latin.size(), 3u);  // Regular, Arabic, CJK KR
    EXPECT_EQ(latin[1].file, dir / "truetype/NotoSansArabic-Regular.ttf");
}

TEST_F(FontLibraryTest, FontResourcesInTheAssetsComeFirst) {
    touch(dir / "truetype/NotoSans-Regular.ttf");
    fs::create_directories(dir / "assets/Fonts & Materials");
    touch(dir / "assets/Fonts & Materials/Mine.ttc");
    // The id is the path of this JSON under the assets root without its extension. The font file
    // is named relative to the JSON's own folder, and "face" becomes the chain entry's index.
    std::ofstream(dir / "assets/Fonts & Materials/Mine.json") << R"({"type": "font", "file": "Mine.ttc", "face": 2})";
    // Gone.ttf is never created, so this resource points at a missing file.
    std::ofstream(dir / "assets/Fonts & Materials/Gone.json") << R"({"type": "font", "file": "Gone.ttf"})";
    FontLibrary lib = library();
    lib.setAssetsRoot(dir / "assets");
    const auto& mine = lib.chain("Fonts & Materials/Mine");
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].file, dir / "assets/Fonts & Materials/Mine.ttc");
    EXPECT_EQ(mine[0].index, 2);
    EXPECT_EQ(mine[1].file, dir / "truetype/NotoSans-Regular.ttf");
    // Has to exist before the lookup below, which must fall back to the installed face and log
    // exactly one error.
    LogCapture log;
    EXPECT_EQ(lib.chain("Fonts & Materials/Gone").front().file, dir / "truetype/NotoSans-Regular.ttf");
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(FontLibraryTest, NothingInstalledGivesAnEmptyChain) {
    FontLibrary lib = library();
    // With no face at all there is nothing to fall back to, so callers must test for empty before
    // taking the front.
    EXPECT_TRUE(lib.chain("Fonts & Materials/NotoSans-Medium").empty());
}

TEST(FontLibrarySystemTest, TheSetUpInstallsEveryFontTheGameNames) {
    if (!fs::exists("/usr/share/fonts/truetype/noto")) GTEST_SKIP() << "Noto fonts are not installed";
    FontLibrary lib;
    for (const char* id : {"Fonts & Materials/NotoSans-Medium", "Fonts & Materials/Titillium-Bold",
                           "Fonts & Materials/GodoB", "Fonts & Materials/NotoSansCJKjp-Medium",
                           "Fonts & Materials/LeelawUI", "Fonts & Materials/NotoSansCJKsc-Medium",
                           "Fonts & Materials/NotoSansCJKtc-Medium"}) {
        ASSERT_FALSE(lib.chain(id).empty()) << id;
        EXPECT_TRUE(fs::is_regular_file(lib.chain(id).front().file)) << id;
    }
    // A regular Latin file would satisfy the loop above, since that is the fallback when no Thai
    // face is found; the file name tells the two apart.
    EXPECT_NE(lib.chain("Fonts & Materials/LeelawUI").front().file.filename().string().find("Thai"), std::string::npos);
}

}  // namespace
