// Every stored record type through MessagePack (plain and framed) and through JSON.

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "data/RecordJson.h"
#include "data/codec/MessagePackCodec.h"
#include "data/codec/RecordJsonCodec.h"
#include "data/AllRecordTypes.h"
#include "data/RecordSamples.h"

namespace Trelix6::test {
namespace {

// The empty fixture exists to carry the type parameter: each TYPED_TEST below is instantiated once
// for each type in AllRecordTypes, so a type added to that list is covered without further code
// here.
template <class T>
class RecordRoundTripTest : public ::testing::Test {};
TYPED_TEST_SUITE(RecordRoundTripTest, AllRecordTypes, RecordTypeName);

// The bytes serve as the measure of equality in these tests, so the record types need no
// comparison operator.
template <class T>
std::vector<std::uint8_t> Plain(const std::shared_ptr<T>& record) {
    return MessagePackCodec::Serialize<T>(record.get());
}

TYPED_TEST(RecordRoundTripTest, PlainBytesReadBackToTheSameBytes) {
    // The second pass makes nullable members null, which takes the nil branches that a fully set
    // sample would never reach.
    for (bool nulls : {false, true}) {
        SCOPED_TRACE(nulls ? "nullable members null" : "every member set");
        const auto sample = RecordSamples(nulls).Make<TypeParam>();
        const auto bytes = Plain(sample);
        const auto read = MessagePackCodec::Deserialize<TypeParam>(bytes);
        ASSERT_TRUE(read.Ok()) << read.Error->ToString();
        // Ok() alone is not enough, since a nil input also reads without error and gives a null
        // record.
        ASSERT_NE(read.Record, nullptr);
        EXPECT_EQ(Plain(read.Record), bytes);
    }
}

TYPED_TEST(RecordRoundTripTest, FramedBytesReadBackToThePlainBytes) {
    const auto sample = RecordSamples().Make<TypeParam>();
    const auto plain = Plain(sample);
    const auto framed = MessagePackCodec::SerializeFramed<TypeParam>(sample.get());
    // Below 64 plain bytes SerializeFramed returns the plain form unchanged. From 64 on, byte 0 is
    // the ext 32 marker and bytes 1 to 4 hold the length, which puts the extension type at index
    // 5.
    if (plain.size() < 64) {
        EXPECT_EQ(framed, plain);
    } else {
        EXPECT_EQ(framed[0], 0xC9);
        EXPECT_EQ(framed[5], 0x63);
    }
    // The same reader must accept both outcomes, because a caller cannot know beforehand whether a
    // record was long enough to be framed.
    const auto read = MessagePackCodec::DeserializeFramed<TypeParam>(framed);
    ASSERT_TRUE(read.Ok()) << read.Error->ToString();
    EXPECT_EQ(Plain(read.Record), plain);
}

TYPED_TEST(RecordRoundTripTest, JsonFormReadsBackToTheSameRecord) {
    for (bool nulls : {false, true}) {
        SCOPED_TRACE(nulls ? "nullable members null" : "every member set");
        const auto sample = RecordSamples(nulls).Make<TypeParam>();
        const nlohmann::json json = RecordJsonCodec::ToJson<TypeParam>(sample.get());
        const auto back = RecordJsonCodec::FromJson<TypeParam>(json);
        ASSERT_TRUE(back.Ok()) << back.Error->ToString();
        // Converts the record read back into JSON once more, so a member lost or altered by
        // FromJson shows up as a difference.
        EXPECT_EQ(RecordJsonCodec::ToJson<TypeParam>(back.Record.get()), json);

        // The by-name entry points agree with the typed ones.
        const auto encoded = EncodeRecordJson(TypeParam::kTypeName, json, false);
        ASSERT_TRUE(encoded.ok) << encoded.error;
        const auto decoded = DecodeRecordJson(TypeParam::kTypeName, encoded.bytes);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.json, json);
    }
}

TYPED_TEST(RecordRoundTripTest, NullRecordIsOneNilByte) {
    // The cast gives the bare nullptr the pointer type that Serialize takes for this record.
    const auto bytes = MessagePackCodec::Serialize<TypeParam>(static_cast<const TypeParam*>(nullptr));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>{0xC0});
    const auto read = MessagePackCodec::DeserializeFramed<TypeParam>(bytes);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Record, nullptr);
}

TYPED_TEST(RecordRoundTripTest, HeaderCarriesTheKeyCount) {
    // Counts the entries of Members() at compile time, so the expected header follows the record
    // definition when a member is added.
    constexpr auto kCount = std::tuple_size_v<decltype(TypeParam::Members())>;
    const auto bytes = Plain(RecordSamples().Make<TypeParam>());
    if constexpr (TypeParam::kLayout == RecordLayout::NameKeyed) {
        // A fixmap keeps its count in the low four bits, so this holds for at most 15 keys: with
        // 16, 0x80 | 16 would give 0x90, the marker of an empty array.
        EXPECT_EQ(bytes[0], 0x80 | kCount);
    } else if constexpr (kCount > 15) {
        // Past 15 elements the array header becomes 0xDC and a two-byte length, high byte first. A
        // count of 20 gives DC 00 14, while a count of 7 takes the short form 97.
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 3),
                  (std::vector<std::uint8_t>{0xDC, 0x00, static_cast<std::uint8_t>(kCount)}));
    } else {
        EXPECT_EQ(bytes[0], 0x90 | kCount);
    }
}

// A reader assigns every member: an empty array or map leaves each one zero, false or
// null, whatever the record's constructor sets.
TYPED_TEST(RecordRoundTripTest, EmptyInputLeavesEveryMemberZero) {
    const std::vector<std::uint8_t> empty{TypeParam::kLayout == RecordLayout::NameKeyed ? std::uint8_t{0x80}
                                                                                       : std::uint8_t{0x90}};
    const auto read = MessagePackCodec::Deserialize<TypeParam>(empty);
    ASSERT_TRUE(read.Ok()) << read.Error->ToString();
    const nlohmann::json json = RecordJsonCodec::ToJson<TypeParam>(read.Record.get());
    for (const auto& [name, value] : json.items()) {
        // The comparisons are separate because JSON keeps types apart: false does not equal 0. A
        // colour is zero only as a list of four zeros.
        const bool zero = value.is_null() || value == 0 || value == false ||
                          value == nlohmann::json::array({0.0, 0.0, 0.0, 0.0});
        EXPECT_TRUE(zero) << name << " = " << value.dump();
    }
}

// Cutting the input anywhere fails the read without a record.
TYPED_TEST(RecordRoundTripTest, EveryTruncationFails) {
    const auto bytes = Plain(RecordSamples().Make<TypeParam>());
    // Stops one short of the full size, since the whole input is valid. Length 0 is included, so
    // empty input must fail too and not pass for a null record.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const auto read = MessagePackCodec::Deserialize<TypeParam>(std::span(bytes.data(), length));
        // ASSERT ends the test at the first prefix that wrongly reads, which also protects the use
        // of read.Error below.
        ASSERT_FALSE(read.Ok()) << "prefix of " << length << " bytes";
        EXPECT_EQ(read.Record, nullptr);
        EXPECT_GE(read.Error->Offset, 0);
    }
}

TEST(RecordTypeNamesTest, NamesEveryRecordTypeOnce) {
    const auto names = RecordTypeNames();
    // The size check catches a type missing from the name list or an extra entry. The loop then
    // confirms that sample names from different groups occur exactly once.
    EXPECT_EQ(names.size(), std::tuple_size_v<AllRecordTuple>);
    for (const char* name : {"BlockDataCollection", "StageMapData", "PackedUserData", "PackedLocalOnlyData",
                             "LocalizationDataCollection", "GIFTITEM", "PackedGameTurnData"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
}

}  // namespace
}  // namespace Trelix6::test
