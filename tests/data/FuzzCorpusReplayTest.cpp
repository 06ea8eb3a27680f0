// Replays every file of the fuzz corpus through the framed reader (first byte: record type).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/codec/FramedReadProbe.h"

namespace Trelix6::test {
namespace {

TEST(FuzzCorpusReplayTest, EveryCorpusFileDecodesWithoutCrashing) {
    // This file sits in tests/data of the source tree.
    const std::filesystem::path corpus =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / "corpus";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int files = 0;
    int readable = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (data.empty()) continue;
        ++files;
        if (FramedReadProbe::Read(data[0], std::span<const std::uint8_t>(data).subspan(1))) ++readable;
    }
    EXPECT_GT(files, 0);
    // The seeds are written by the encoder, so most of them read.
    EXPECT_GT(readable, 0);
}

}  // namespace
}  // namespace Trelix6::test
