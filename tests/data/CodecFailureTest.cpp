// Reads of input the codec cannot interpret fail with a message, a path and a byte offset,
// and never with a record, a crash or an allocation the input cannot back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Hex.h"
#include "data/codec/MessagePackCodec.h"
#include "data/codec/MessagePackReader.h"
#include "data/maps/StageMapData.h"
#include "data/save/GIFTITEM.h"
#include "data/save/PackedServiceData.h"
#include "data/save/PackedUnifiedInventoryItem.h"
#include "data/save/PackedUserData.h"
#include "data/tables/BallData.h"
#include "data/tables/BlockColorData.h"
#include "data/tables/BlockDataCollection.h"

namespace Trelix6::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the input as T, checks that the read gave an error and no record, and returns the error
// for closer checks. If the read succeeds by mistake, value_or supplies a default error, so the
// test reports the failure and goes on without touching an empty optional.
template <class T>
CodecError FailureOf(const Bytes& input) {
    const auto read = MessagePackCodec::DeserializeFramed<T>(input);
    EXPECT_FALSE(read.Ok());
    EXPECT_EQ(read.Record, nullptr);
    return read.Error.value_or(CodecError{});
}

TEST(CodecFailureTest, WrongTypeNamesThePathAndTheByte) {
    // [[ [5, 7] ]]: the row's ID is an integer.
    const CodecError error = FailureOf<BlockDataCollection>(Hex("91 91 92 05 07"));
    // Counting from zero, 91 91 92 05 take bytes 0 to 3, so the 07 that stands where the string
    // belongs is at byte 4.
    EXPECT_EQ(error.ToString(), "BlockDataCollection.DataArray[0].ID: expected string, found integer at byte 4");
}

TEST(CodecFailureTest, MemberTypeMismatches) {
    struct Case {
        const char* what;
        Bytes input;
        const char* message;
    };
    // Numbers are not converted to fit a float member: CB marks a float 64 and 01 is an integer,
    // and both are refused. CE FFFFFFFF is 4294967295, above the signed 32-bit maximum of
    // 2147483647. 80 is an empty map, so even a container with nothing in it has to be of the
    // right kind.
    const Case cases[] = {
        {"float 64 for a float", Hex("94 00 C0 00 CB3FF0000000000000"), "expected float 32, found float 64"},
        {"integer for a float", Hex("94 00 C0 00 01"), "expected float 32, found integer"},
        {"uint 32 beyond a 32-bit member", Hex("91 CEFFFFFFFF"), "integer out of range for a 32-bit member"},
        {"map for an array", Hex("80"), "expected array, found map"},
    };
    for (const Case& c : cases) {
        const CodecError error = FailureOf<BallData>(c.input);
        EXPECT_NE(error.Message.find(c.message), std::string::npos) << c.what << ": " << error.ToString();
        EXPECT_GE(error.Offset, 0) << c.what;
    }
}

// MessagePack has its own bytes for booleans, C2 and C3, so the 01 that ends the first input is an
// integer and does not count as true. The CF value in the last input is 2^64 - 1, beyond the
// signed maximum of 2^63 - 1.
TEST(CodecFailureTest, BooleanAndStringMismatches) {
    EXPECT_NE(FailureOf<StageMapBlockData>(Hex("96 C0 00 00 00 00 01")).Message.find("expected boolean"),
              std::string::npos);
    // A non-string key in a name-keyed record.
    EXPECT_NE(FailureOf<Orvane::GIFTITEM>(Hex("81 01 02")).Message.find("expected string"), std::string::npos);
    // A uint 64 beyond a 64-bit member.
    EXPECT_NE(FailureOf<PackedUnifiedInventoryItem>(Hex("93 00 C0 CFFFFFFFFFFFFFFFFF")).Message.find("out of range"),
              std::string::npos);
}

// A nil colour is an error and not a default colour, and the path names the member at which the
// read stopped.
TEST(CodecFailureTest, NilColourFails) {
    const CodecError error = FailureOf<BlockColorData>(Hex("94 00 C0 C0 C0"));
    EXPECT_EQ(error.Path, "BlockColorData.BeginColor");
    EXPECT_EQ(error.Message, "a colour cannot be nil");
}

TEST(CodecFailureTest, TwoDimensionalShapeRules) {
    struct Case {
        const char* what;
        Bytes grid;
        const char* message;
    };
    // A grid is an array of three elements: the two lengths and a list of cells. 93 01 01 92 C0 C0
    // declares 1 by 1 but lists two cells. FF is -1. CE000186A0 is 100000, so the last shape asks
    // for 10^10 cells with an empty list, and only a limit on the shape itself can stop it.
    const Case cases[] = {
        {"two elements", Hex("92 01 01"), "needs 3 elements"},
        {"four elements", Hex("94 01 01 91 C0 C0"), "needs 3 elements"},
        {"inner array longer than the shape", Hex("93 01 01 92 C0 C0"), "more than 1"},
        {"negative length", Hex("93 FF 01 90"), "negative"},
        {"shape beyond the read's limits", Hex("93 CE000186A0 CE000186A0 90"), "exceeds the limit"},
    };
    for (const Case& c : cases) {
        // 92 C0 opens a record of two members with a nil first one, which puts the grid second and
        // gives all cases the same path.
        const CodecError error = FailureOf<StageMapData>(Concat(Hex("92 C0"), c.grid));
        EXPECT_NE(error.Message.find(c.message), std::string::npos) << c.what << ": " << error.ToString();
        EXPECT_EQ(error.Path, "StageMapData.TheBlockDatas") << c.what;
    }
}

TEST(CodecFailureTest, ASparseGridWithNoTrailingBytesReadsWithEmptyCells) {
    // An 11 by 2 grid that lists one cell and ends there.
    const auto read = MessagePackCodec::DeserializeFramed<StageMapData>(Hex("92 A1 53 93 0B 02 91 C0"));
    ASSERT_TRUE(read.Ok()) << read.Error->ToString();
    ASSERT_TRUE(read.Record->TheBlockDatas.has_value());
    const auto& grid = *read.Record->TheBlockDatas;
    EXPECT_EQ(grid.Length1(), 11);
    EXPECT_EQ(grid.Length2(), 2);
    // The shape has 22 cells. The one listed is nil and the other 21 are filled in as null, so a
    // list shorter than the shape is accepted while a longer one is refused.
    for (const auto& cell : grid.Cells()) EXPECT_EQ(cell, nullptr);
}

TEST(CodecFailureTest, AReadStopsAtItsElementBudget) {
    // Each array is small and fits the input, but together they declare more than the read
    // may build.
    const Bytes many = Hex("93 92 C0 C0 92 C0 C0 92 C0 C0");
    // The first limit caps a single array and the second the sum over the whole read. No array
    // here is longer than 3, so the cap of 4 does not come into play.
    MessagePackReader reader(many, ReadLimits{4, 6});
    std::uint32_t count = 0;
    ASSERT_TRUE(reader.ReadArrayHeader(count));
    ASSERT_TRUE(reader.ReadArrayHeader(count));
    // Skipping the two nils of the first inner array leaves the reader at the second inner header.
    // The total is 5 by then, and two more would make 7.
    ASSERT_TRUE(reader.Skip() && reader.Skip());
    EXPECT_FALSE(reader.ReadArrayHeader(count)) << "3 + 2 + 2 elements exceed a budget of 6";
    EXPECT_NE(reader.Error().Message.find("read budget"), std::string::npos) << reader.Error().Message;

    // The reverse case: five elements are well within the budget of 100 but above the cap of 4 for
    // one array.
    const Bytes five = Hex("95 C0 C0 C0 C0 C0");
    MessagePackReader wide(five, ReadLimits{4, 100});
    EXPECT_FALSE(wide.ReadArrayHeader(count));
    EXPECT_NE(wide.Error().Message.find("exceeds the limit of 4"), std::string::npos) << wide.Error().Message;
}

TEST(CodecFailureTest, AListOfMoreRecordsThanAReadMayBuildFails) {
    // 70000 nil rows fit the input byte for byte; the list is still refused.
    Bytes input = Hex("91 DD00011170");
    // 0x00011170 is 70000, and each added nil takes one byte, so the declared count matches the
    // bytes that follow. The check against the input length passes, and the limit on elements is
    // what refuses the list.
    input.resize(input.size() + 70000, 0xC0);
    const CodecError error = FailureOf<BlockDataCollection>(input);
    EXPECT_NE(error.Message.find("exceeds the limit"), std::string::npos) << error.ToString();
}

TEST(CodecFailureTest, DeclaredSizesBeyondTheInputFailBeforeAllocating) {
    struct Case {
        const char* what;
        Bytes input;
    };
    // An element takes at least one byte, so a count above the bytes left can be refused before
    // any memory is reserved. DC0100 declares 256 elements with two bytes left, DB7FFFFFFF a
    // string of 2147483647 bytes with one left, and D9 05 five characters with two left.
    const Case cases[] = {
        {"array 32 of 4 billion rows", Hex("91 DDFFFFFFFF 00")},
        {"array 16 longer than the input", Hex("91 DC0100 00 00")},
        {"str 32 of 2 GiB", Hex("91 91 92 00 DB7FFFFFFF 41")},
        {"str 8 longer than the input", Hex("91 91 92 00 D9 05 41 42")},
    };
    for (const Case& c : cases) {
        const CodecError error = FailureOf<BlockDataCollection>(c.input);
        EXPECT_NE(error.Message.find("exceeds the input"), std::string::npos) << c.what << ": " << error.ToString();
    }
    // The same rule for the other sized kinds: DF gives the entry count of a map and C6 the byte
    // length of a binary value. They need records with such members, hence the other types.
    const CodecError map = FailureOf<PackedServiceData>(Concat(Concat(Hex("81"), Str("StatisticsDict")), Hex("DFFFFFFFFF")));
    EXPECT_NE(map.Message.find("exceeds the input"), std::string::npos) << map.ToString();
    const CodecError bin = FailureOf<PackedUnifiedInventoryItem>(Hex("95 00 C0 00 00 C6FFFFFFFF 00"));
    EXPECT_NE(bin.Message.find("exceeds the input"), std::string::npos) << bin.ToString();
}

TEST(CodecFailureTest, DeepNestingInASkippedValueFails) {
    // An unknown key whose value nests 100000 arrays, each claiming one element.
    Bytes input = Concat(Concat(Hex("81"), Str("Unknown")), Bytes(100000, 0x91));
    // The nil completes the innermost array, so the input is well formed and its depth is the
    // reason left for the failure. A skip that recursed without a bound could exhaust the stack
    // here.
    input.push_back(0xC0);
    const CodecError error = FailureOf<Orvane::GIFTITEM>(input);
    EXPECT_FALSE(error.Message.empty());
}

TEST(CodecFailureTest, DuplicateDictionaryKeyFails) {
    // The pieces join to {"StatisticsDict": {"a": 1, "a": 2}}. The second entry neither replaces
    // the first nor is dropped.
    const Bytes input = Concat(Concat(Concat(Hex("81"), Str("StatisticsDict")), Concat(Hex("82"), Str("a"))),
                               Concat(Concat(Hex("01"), Str("a")), Hex("02")));
    EXPECT_EQ(FailureOf<PackedServiceData>(input).Message, "duplicate dictionary key");
}

// A hundred equal characters compress well, so the result is a compressed frame with the header
// that the helper below patches.
Bytes FramedGift() {
    Orvane::GIFTITEM gift;
    gift.name = std::string(100, 'g');
    return MessagePackCodec::SerializeFramed(&gift);
}

// The frame with its announced plain length replaced (as int 32).
Bytes WithAnnouncedLength(Bytes framed, std::int32_t length) {
    // The length is stored high byte first in bytes 7 to 10, after the extension header and the
    // int 32 marker, and the compressed block starts at byte 11. Going through unsigned gives a
    // negative length its two's complement bytes, so -1 becomes FF FF FF FF.
    const auto raw = static_cast<std::uint32_t>(length);
    framed[7] = static_cast<std::uint8_t>(raw >> 24);
    framed[8] = static_cast<std::uint8_t>(raw >> 16);
    framed[9] = static_cast<std::uint8_t>(raw >> 8);
    framed[10] = static_cast<std::uint8_t>(raw);
    return framed;
}

TEST(CodecFailureTest, BadFramesFail) {
    const Bytes good = FramedGift();
    // Shows that the unaltered frame reads, so the failures below come from the alterations.
    ASSERT_TRUE(MessagePackCodec::DeserializeFramed<Orvane::GIFTITEM>(good).Ok());
    // Serializing the record again without a frame gives the true plain length, from which the
    // cases one byte above and one byte below are made.
    const auto plainLength = static_cast<std::int32_t>(
        MessagePackCodec::Serialize(MessagePackCodec::DeserializeFramed<Orvane::GIFTITEM>(good).Record).size());

    Bytes corruptBlock = good;
    // The first 11 bytes stay as they were, so the header is still accepted and the failure comes
    // from the block.
    for (std::size_t i = 11; i < corruptBlock.size(); ++i) corruptBlock[i] = 0xFF;
    // Drops three bytes while the header still states the full size.
    Bytes cutFrame(good.begin(), good.end() - 3);
    struct Case {
        const char* what;
        Bytes input;
        const char* message;
    };
    // The order of the checks shows in the messages: 60 MiB is under the 64 MiB limit but out of
    // reach for so small a block, so it fails with "cannot decompress", while lengths off by one
    // fail with "does not decompress". The last input is a short extension of type 63 with a nil
    // where the length belongs.
    const Case cases[] = {
        {"negative length", WithAnnouncedLength(good, -1), "negative length"},
        {"length above 64 MiB", WithAnnouncedLength(good, 64 * 1024 * 1024 + 1), "more than 64 MiB"},
        {"length the block cannot reach", WithAnnouncedLength(good, 60 * 1024 * 1024), "cannot decompress"},
        {"block one byte short of the length", WithAnnouncedLength(good, plainLength + 1), "does not decompress"},
        {"block longer than the length", WithAnnouncedLength(good, plainLength - 1), "does not decompress"},
        {"garbage block", corruptBlock, "does not decompress"},
        {"frame cut short", cutFrame, "past the input"},
        {"length not an integer", Hex("C7 03 63 C0 00 00"), "frame length"},
    };
    for (const Case& c : cases) {
        const CodecError error = FailureOf<Orvane::GIFTITEM>(c.input);
        EXPECT_NE(error.Message.find(c.message), std::string::npos) << c.what << ": " << error.ToString();
    }
}

TEST(CodecFailureTest, ExtensionOfAnotherTypeIsReadAsPlain) {
    // D4 05 00 is a one-byte extension of type 5, not the type 63 of a frame. It is not unwrapped,
    // so the record's reader meets an extension where its map should start.
    const CodecError error = FailureOf<Orvane::GIFTITEM>(Hex("D4 05 00"));
    EXPECT_NE(error.Message.find("expected map, found extension"), std::string::npos) << error.ToString();
}

TEST(CodecFailureTest, EmptyInputFails) {
    // Empty input is an ordinary failure with a path and offset 0, not a null or default record.
    const CodecError error = FailureOf<PackedUserData>({});
    EXPECT_EQ(error.ToString(), "PackedUserData: input ends early at byte 0");
}

}  // namespace
}  // namespace Trelix6::test
