/*
 * Saves encoded images through the helper into a temporary cache folder and loads them back as
 * textures, checking sizes, pixels and logged errors. The PNG and JPEG bytes are made in memory
 * with libpng and libjpeg, so the tests need no image files. Failing loads start from a fresh 1 x
 * 1 texture and expect it to keep that size.
 */
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "FrameworkFixture.h"
#include "engine/base/FileStore.h"
#include "engine/image/Texture.h"
#include "framework/halcyx/HalcyxHelper.h"
#include "support/TempFolder.h"

using namespace Net::Orvane::Halcyx;
namespace fs = std::filesystem;

namespace {

// A 3 x 2 RGBA picture: red, green, blue on top, then half-transparent grey.
std::vector<std::uint8_t> pngBytes() {
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                   128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only reports the size needed; the second call does the writing. A
    // row stride of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr);
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr));
    // The second call sets `size` to the bytes actually written, so the vector is trimmed to it.
    out.resize(size);
    return out;
}

// A 4 x 3 grey JPEG.
std::vector<std::uint8_t> jpegBytes() {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error manager has to be in place before the compressor is created, because creation can
    // already report errors through it.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    // Starting from null and 0 makes libjpeg allocate the output buffer itself, which leaves the
    // caller to free it.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &mem, &size);
    info.image_width = 4;
    info.image_height = 3;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(4 * 3, 100);
    // Each write of a line advances `next_scanline`, so the same row can be passed for all three
    // lines.
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    // Finishing flushes the encoder and settles `mem` and `size`, so the copy must come after it
    // and the `free` after the copy.
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&info);
    std::free(mem);
    return out;
}

class HalcyxHelperTest : public FrameworkFixture {
protected:
    trelix::test::TempFolder folder{"trelix-helper"};
    // Initialised from `folder`, so it has to be declared after it.
    fs::path dir = folder.path();
    std::unique_ptr<engine::FileStore> files;

    void SetUp() override {
        FrameworkFixture::SetUp();
        files = std::make_unique<engine::FileStore>(engine::StorageFolders::underDataDir(dir));
        ASSERT_TRUE(files->prepare());
    }
    void TearDown() override { FrameworkFixture::TearDown(); }
};

TEST_F(HalcyxHelperTest, Md5SumIsLowercaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(HalcyxHelper::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(HalcyxHelper::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(HalcyxHelperTest, SavedPngAndJpegLoadBackFromTheCacheFolder) {
    auto png = pngBytes();
    ASSERT_TRUE(HalcyxHelper::SaveTextureToFile(*files, "banner1", png));
    EXPECT_TRUE(fs::exists(files->folder(engine::FileFolder::Cache) / "banner1"));
    engine::Texture t;
    EXPECT_EQ(t.width(), 1);
    ASSERT_TRUE(HalcyxHelper::LoadTextureToFile(*files, "banner1", t));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    // Eight bytes are the first two pixels, red then green, which fixes both the RGBA order and
    // the top row coming first.
    const std::vector<std::uint8_t> firstPixels(t.pixels().begin(), t.pixels().begin() + 8);
    EXPECT_EQ(firstPixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
    // The second row starts at byte 3 * 4 = 12, and its first alpha is 3 bytes further on.
    EXPECT_EQ(t.pixels()[12 + 3], 128) << "alpha kept";

    ASSERT_TRUE(HalcyxHelper::SaveTextureToFile(*files, "banner2", jpegBytes()));
    // Loading into the texture that still holds the banner must replace its size and pixels. JPEG
    // has no alpha, so it is filled with 255, giving 4 * 3 * 4 = 48 bytes.
    ASSERT_TRUE(HalcyxHelper::LoadTextureToFile(*files, "banner2", t));
    EXPECT_EQ(t.width(), 4);
    EXPECT_EQ(t.height(), 3);
    EXPECT_EQ(t.pixels().size(), 4u * 3u * 4u);
    EXPECT_EQ(t.pixels()[3], 255);
}

TEST_F(HalcyxHelperTest, NamesThatLeaveTheFolderAreRefused) {
    auto png = pngBytes();
    // The rule is stricter than staying inside the folder: "..x" is a plain file name and
    // "sub/../y" resolves back inside, yet both are refused.
    for (const char* name : {"", "a/b", "/etc", "..", "..x", "x\\y", "sub/../y"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        EXPECT_FALSE(HalcyxHelper::SaveTextureToFile(*files, name, png));
        engine::Texture t;
        EXPECT_FALSE(HalcyxHelper::LoadTextureToFile(*files, name, t));
        EXPECT_EQ(t.width(), 1);
        // One error comes from the refused save and one from the refused load.
        EXPECT_EQ(log.errors().size(), 2u);
    }
    EXPECT_TRUE(fs::is_empty(files->folder(engine::FileFolder::Cache)));
}

TEST_F(HalcyxHelperTest, MissingFilesAndBytesThatAreNoImageFail) {
    auto png = pngBytes();
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    auto jpeg = jpegBytes();
    // Twenty bytes include the JPEG signature but no picture data, so the failure comes in
    // decoding, not in recognising the format.
    const std::vector<std::uint8_t> cutJpeg(jpeg.begin(), jpeg.begin() + 20);
    const std::vector<std::uint8_t> html{'<', 'h', 't', 'm', 'l', '>'};
    // Saving does not look at the content: broken, foreign and even empty data is stored, and only
    // loading rejects it.
    ASSERT_TRUE(HalcyxHelper::SaveTextureToFile(*files, "cut", truncated));
    ASSERT_TRUE(HalcyxHelper::SaveTextureToFile(*files, "cutjpeg", cutJpeg));
    ASSERT_TRUE(HalcyxHelper::SaveTextureToFile(*files, "page", html));
    ASSERT_TRUE(HalcyxHelper::SaveTextureToFile(*files, "empty", {}));
    for (const char* name : {"missing", "cut", "cutjpeg", "page", "empty"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        engine::Texture t;
        EXPECT_FALSE(HalcyxHelper::LoadTextureToFile(*files, name, t));
        EXPECT_EQ(t.width(), 1);
        EXPECT_EQ(t.pixels().size(), 4u);
        EXPECT_EQ(log.errors().size(), 1u);
    }
}

}  // namespace
