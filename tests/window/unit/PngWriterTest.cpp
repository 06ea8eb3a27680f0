/*
 * Checks the PNG writer by decoding its output with Texture, and by giving it input it must
 * refuse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/backend/sdl/PngWriter.h"
#include "engine/image/Texture.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(PngWriterTest, WritesWhatADecoderReadsBack) {
    const trelix::test::TempFolder folder("trelix-png");
    const fs::path file = folder / "written.png";
    // Three by two pixels, so swapped dimensions would show. The partly and fully transparent
    // pixels keep their colours, so multiplying by alpha would break the comparison.
    const std::vector<std::uint8_t> rgba = {
        255, 0, 0, 255,   0, 255, 0, 255,   0, 0, 255, 255,
        10, 20, 30, 128,  255, 255, 255, 0, 1, 2, 3, 4,
    };
    std::string why;
    ASSERT_TRUE(PngWriter::write(file, 3, 2, rgba, &why)) << why;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture t;
    ASSERT_TRUE(t.loadImage(bytes, &why)) << why;
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.pixels(), rgba);
}

TEST(PngWriterTest, RefusesShortPicturesAndUnwritablePaths) {
    std::vector<std::uint8_t> few(8, 0);
    std::string why;
    const trelix::test::TempFolder folder("trelix-png");
    // Needs 3 * 2 * 4 = 24 bytes and gets 8.
    EXPECT_FALSE(PngWriter::write(folder / "short.png", 3, 2, few, &why));
    EXPECT_FALSE(why.empty());
    // Exactly one pixel, so only the path can cause the refusal.
    std::vector<std::uint8_t> one(4, 0);
    EXPECT_FALSE(PngWriter::write("/nonexistent-folder/x.png", 1, 1, one, &why));
}

}  // namespace
