// The data tool's JSON form through the by-name entry points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Hex.h"
#include "data/RecordJson.h"
#include "data/codec/MessagePackCodec.h"
#include "data/maps/StageMapData.h"
#include "data/save/PackedUnifiedInventoryItem.h"
#include "data/tables/BlockColorData.h"
#include "data/localization/LocalizationData.h"

namespace Trelix6::test {
namespace {

using nlohmann::json;

json Decoded(std::string_view type, const std::vector<std::uint8_t>& bytes) {
    const RecordJsonDecodeResult result = DecodeRecordJson(type, bytes);
    EXPECT_TRUE(result.ok) << result.error;
    return result.json;
}

TEST(RecordJsonTest, MissingMembersEncodeAsZeroFalseOrNull) {
    const RecordJsonResult result = EncodeRecordJson("StageMapBlockData", json{{"DataID", "BLK029"}}, false);
    ASSERT_TRUE(result.ok) << result.error;
    // 97 opens an array of seven and A6 a string of six bytes, BLK029. The absent members follow
    // as four zeros, C2 for false and C0 for nil, so a missing member still takes its slot.
    // Comparing hex text rather than vectors makes a mismatch readable.
    EXPECT_EQ(ToHex(result.bytes), ToHex(Hex("97 A6 424C4B303239 00 00 00 00 C2 C0")));
}

TEST(RecordJsonTest, ConversionErrorsNameTheMemberPath) {
    struct Case {
        const char* type;
        json input;
        const char* error;
    };
    // Each error starts with the path to the bad value: list positions as [1], dictionary keys as
    // ["a"], and no path when the top level itself is wrong. The integer 4294967296 is 2 to the
    // power 32, one past the largest unsigned 32-bit value. In the StageMapData case the first
    // inner array has one element, so the empty second one breaks the shape.
    const Case cases[] = {
        {"BallDataCollection", json{{"DataArray", json::array({json::object(), json{{"Price", "12"}}})}},
         "DataArray[1].Price: expected an integer, found string"},
        {"BallData", json{{"Prize", 1}}, "Prize: unknown member of BallData"},
        {"BallData", json{{"Size", true}}, "Size: expected a number, found boolean"},
        {"BallData", json{{"DataIndex", 4294967296LL}}, "DataIndex: integer out of range"},
        {"BallData", json{{"DataIndex", 1.5}}, "DataIndex: expected an integer, found number"},
        {"BallData", json::array(), "expected an object, found array"},
        {"BlockColorData", json{{"BeginColor", json::array({1, 1, 1})}}, "BeginColor: expected a colour [r, g, b, a]"},
        {"PackedUnifiedInventoryItem", json{{"ExtraData", "not base64!"}}, "ExtraData: invalid base64"},
        {"PackedServiceData", json{{"StatisticsDict", json{{"a", "b"}}}},
         "StatisticsDict[\"a\"]: expected an integer, found string"},
        {"UnifiedRewardDataCollection", json{{"DataIndicesDict", json{{"x", json::array()}}}},
         "DataIndicesDict: dictionary key \"x\" is not a 32-bit integer"},
        {"StageMapData", json{{"TheBlockDatas", json::array({json::array({nullptr}), json::array()})}},
         "TheBlockDatas[1]: every inner array needs 1 elements"},
        {"NoSuchRecord", json::object(), "unknown record type: NoSuchRecord"},
    };
    for (const Case& c : cases) {
        const RecordJsonResult result = EncodeRecordJson(c.type, c.input, false);
        EXPECT_FALSE(result.ok) << c.type << " " << c.input.dump();
        EXPECT_EQ(result.error, c.error) << c.input.dump();
        // A failed conversion must hand back no bytes at all, not the part encoded before the
        // error.
        EXPECT_TRUE(result.bytes.empty());
    }
}

TEST(RecordJsonTest, ColoursBytesAndFloatsHaveTheirForms) {
    // The fractions are exact in binary, so they can be compared for equality even after passing
    // through a narrower float.
    const json colour = {{"DataIndex", 1}, {"BeginColor", json::array({0.5, 1, 0.25, 1})}};
    const json back = Decoded("BlockColorData", EncodeRecordJson("BlockColorData", colour, false).bytes);
    EXPECT_EQ(back["BeginColor"], json::array({0.5, 1.0, 0.25, 1.0}));
    // An omitted colour comes back as four zeros, whereas an omitted text such as NameLoc comes
    // back as null.
    EXPECT_EQ(back["EndColor"], json::array({0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(back["NameLoc"], nullptr);

    // 9007199254740993 is 2 to the power 53 plus 1, which a double cannot hold. If the quantity
    // passed through floating point it would return as 9007199254740992. The base64 text stands
    // for the bytes 1, 2, 3 and 255.
    const json item = {{"ItemType", 3}, {"ExtraData", "AQID/w=="}, {"Quantity", 9007199254740993LL}};
    const RecordJsonResult encoded = EncodeRecordJson("PackedUnifiedInventoryItem", item, false);
    ASSERT_TRUE(encoded.ok) << encoded.error;
    const auto record = MessagePackCodec::Deserialize<PackedUnifiedInventoryItem>(encoded.bytes);
    EXPECT_EQ(*record.Record->ExtraData, (std::vector<std::uint8_t>{1, 2, 3, 255}));
    EXPECT_EQ(Decoded("PackedUnifiedInventoryItem", encoded.bytes)["ExtraData"], "AQID/w==");
    EXPECT_EQ(Decoded("PackedUnifiedInventoryItem", encoded.bytes)["Quantity"], 9007199254740993LL);

    // JSON has no number form for NaN or infinity, so these travel as strings, and must come back
    // as the same strings.
    const json odd = {{"ReflectValue", "NaN"}, {"Size", "-Infinity"}};
    const json ball = Decoded("BallData", EncodeRecordJson("BallData", odd, false).bytes);
    EXPECT_EQ(ball["ReflectValue"], "NaN");
    EXPECT_EQ(ball["Size"], "-Infinity");
}

TEST(RecordJsonTest, GridIsAnArrayOfColumns) {
    // Two columns of three cells give Length1 2 and Length2 3. The unequal sizes, and a single
    // filled cell at column 0, position 1, would expose swapped axes.
    const json map = {{"StageID", "S1"},
                      {"TheBlockDatas", json::array({json::array({nullptr, json{{"HealthPoint", 3}}, nullptr}),
                                                     json::array({nullptr, nullptr, nullptr})})}};
    const RecordJsonResult encoded = EncodeRecordJson("StageMapData", map, false);
    ASSERT_TRUE(encoded.ok) << encoded.error;
    const auto record = MessagePackCodec::Deserialize<StageMapData>(encoded.bytes);
    ASSERT_TRUE(record.Ok());
    EXPECT_EQ(record.Record->TheBlockDatas->Length1(), 2);
    EXPECT_EQ(record.Record->TheBlockDatas->Length2(), 3);
    EXPECT_EQ((*record.Record->TheBlockDatas)(0, 1)->HealthPoint, 3);
    EXPECT_EQ(Decoded("StageMapData", encoded.bytes)["TheBlockDatas"][0][1]["HealthPoint"], 3);
}

TEST(RecordJsonTest, IntegerKeyedDictionariesGoInNumericOrder) {
    // JSON keys are strings, and as text they sort as 10, 22, 9. The expected order 9, 10, 22
    // therefore appears only if the keys are sorted as numbers.
    const json text = {{"Key", "HELLO"}, {"Text", {{"10", "Hello"}, {"9", "Hallo"}, {"22", "Konnichiwa"}}}};
    const RecordJsonResult encoded = EncodeRecordJson("LocalizationData", text, false);
    ASSERT_TRUE(encoded.ok) << encoded.error;
    const auto record = MessagePackCodec::Deserialize<LocalizationData>(encoded.bytes);
    std::vector<std::int32_t> order;
    for (const auto& [language, value] : *record.Record->Text) order.push_back(static_cast<std::int32_t>(language));
    EXPECT_EQ(order, (std::vector<std::int32_t>{9, 10, 22}));
}

TEST(RecordJsonTest, FramedFlagWritesTheFrame) {
    // The 80-character text makes the record long enough to be framed, since the encoder leaves
    // short ones plain.
    const json map = {{"StageID", std::string(80, 'm')}};
    const RecordJsonResult framed = EncodeRecordJson("StageMapData", map, true);
    ASSERT_TRUE(framed.ok);
    // 0xC9 is the MessagePack ext 32 marker. The decode below gets no flag, so DecodeRecordJson
    // has to recognise the frame from the bytes.
    EXPECT_EQ(framed.bytes[0], 0xC9);
    EXPECT_EQ(Decoded("StageMapData", framed.bytes)["StageID"], std::string(80, 'm'));
}

TEST(RecordJsonTest, DecodeFailuresCarryTheOffset) {
    // The A9 at byte 1 announces nine bytes of text, but only seven follow from byte 2 on. The
    // reported offset is where the text would begin, not where the input ends.
    const RecordJsonDecodeResult truncated = DecodeRecordJson("StageMapBlockData", Hex("97 A9 424C 00 00 00 00 00"));
    EXPECT_FALSE(truncated.ok);
    EXPECT_EQ(truncated.error, "StageMapBlockData.DataID: declared size 9 exceeds the input at byte 2");

    // A string that is not UTF-8 has no JSON text.
    const RecordJsonDecodeResult binary = DecodeRecordJson("StageMapBlockData", Hex("91 A2 FFFE"));
    // 91 A2 is an array of one holding a two-byte string, so the MessagePack itself is well
    // formed. The failure comes only when FF FE has to become JSON text.
    EXPECT_FALSE(binary.ok);
    EXPECT_NE(binary.error.find("UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace Trelix6::test
