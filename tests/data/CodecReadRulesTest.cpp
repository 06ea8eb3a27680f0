// How readers treat input that does not match the writer exactly.

#include <gtest/gtest.h>

#include <vector>

#include "data/Hex.h"
#include "data/codec/MessagePackCodec.h"
#include "data/maps/StageMapData.h"
#include "data/save/PackedServiceData.h"
#include "data/save/PackedUserData.h"
#include "data/save/PackedUserPersonalData.h"
#include "data/save/PackedUserStageInfo.h"
#include "data/tables/BlockColorData.h"
#include "data/tables/BlockData.h"
#include "data/undo/PackedGameTurnData.h"

namespace Trelix6::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(CodecReadRulesTest, ShortIntKeyedRowLeavesTheRestZero) {
    // An array of two gives just the first two members, DataIndex and ID. Members past the end of
    // the array come back as null or zero instead of failing the read.
    const auto read = MessagePackCodec::Deserialize<BlockData>(Concat(Hex("92 05"), Str("X")));
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Record->DataIndex, 5);
    EXPECT_EQ(read.Record->ID, "X");
    EXPECT_FALSE(read.Record->NameLoc.has_value());
    EXPECT_EQ(read.Record->BigTypeInt, 0);
}

TEST(CodecReadRulesTest, LongIntKeyedRowSkipsTheExtraElements) {
    // Seven known keys, then an int, a nested map of arrays and an extension.
    const Bytes input = Concat(Concat(Hex("9A"), Str("BLK001")),
                               Hex("01 02 03 04 C3 C0 2A 81 A161 92 90 91 C0 D6 07 01020304"));
    // 9A announces ten elements. The seven known ones end at C0; after them come 42, the map {"a":
    // [[], [nil]]} and a four-byte extension of type 7. HealthPoint is the fifth element, 04, and
    // BigAnchor the sixth, C3.
    const auto read = MessagePackCodec::Deserialize<StageMapBlockData>(input);
    ASSERT_TRUE(read.Ok()) << read.Error->ToString();
    EXPECT_EQ(read.Record->DataID, "BLK001");
    EXPECT_EQ(read.Record->HealthPoint, 4);
    EXPECT_TRUE(read.Record->BigAnchor);
}

TEST(CodecReadRulesTest, NameKeyedRecordSkipsUnknownAndWrongCaseNames) {
    // The unknown name comes first and carries a nested value, [1, {"a": 2}]. It must be skipped
    // as a whole, or the reader would take its inner bytes for the next name. Names are matched by
    // exact case, so "muid" counts as unknown too.
    const Bytes input = Concat(Concat(Concat(Concat(Concat(Hex("83"), Str("Future")), Hex("92 01 81 A161 02")),
                                             Str("muid")),
                                      Str("lower")),
                               Concat(Str("MUID"), Str("m1")));
    const auto read = MessagePackCodec::Deserialize<PackedUserPersonalData>(input);
    ASSERT_TRUE(read.Ok()) << read.Error->ToString();
    EXPECT_EQ(read.Record->MUID, "m1");
}

TEST(CodecReadRulesTest, ConstructorValuesNeverSurviveARead) {
    // This pins the constructor value at 1, so the 0 expected after the read shows that a missing
    // member is cleared and does not keep its default.
    ASSERT_EQ(PackedUserStageInfo().ClearRank, 1);
    const auto stage = MessagePackCodec::Deserialize<PackedUserStageInfo>(Concat(Hex("81"), Concat(Str("StageIndex"), Hex("07"))));
    ASSERT_TRUE(stage.Ok());
    EXPECT_EQ(stage.Record->StageIndex, 7);
    EXPECT_EQ(stage.Record->ClearRank, 0);
    EXPECT_EQ(stage.Record->HighScore, 0);

    // 80 is an empty map, the smallest valid input for a name-keyed record. A fresh PackedUserData
    // writes DataVersion 2, so 0 here means the version was absent from the input.
    const auto user = MessagePackCodec::Deserialize<PackedUserData>(Hex("80"));
    ASSERT_TRUE(user.Ok());
    EXPECT_EQ(user.Record->DataVersion, 0);

    const auto personal = MessagePackCodec::Deserialize<PackedUserPersonalData>(Hex("80"));
    ASSERT_TRUE(personal.Ok());
    EXPECT_FALSE(personal.Record->SelectedBallID.has_value());
    EXPECT_EQ(personal.Record->LastWillPlayStageIndex, 0);
    EXPECT_FALSE(personal.Record->RescueLevelIndices.has_value());

    // Records keyed by position take 90, an empty array, where the name-keyed ones above take 80.
    const auto snapshot = MessagePackCodec::Deserialize<PackedGameTurnData>(Hex("90"));
    ASSERT_TRUE(snapshot.Ok());
    EXPECT_FALSE(snapshot.Record->TheGameBlockTurnDatas.has_value());

    const auto colour = MessagePackCodec::Deserialize<BlockColorData>(Hex("90"));
    ASSERT_TRUE(colour.Ok());
    EXPECT_EQ(colour.Record->AppearanceColor, engine::Color(0, 0, 0, 0));
}

TEST(CodecReadRulesTest, NullStaysDistinctFromEmpty) {
    PackedUserData user;
    // emplace() makes the list present but empty. Without it the member would be null and would
    // come back as null.
    user.ThePackedUserStageInfo.emplace();  // empty list
    user.ThePackedServiceData = std::make_shared<PackedServiceData>();
    user.ThePackedServiceData->StatisticsDict.emplace();  // empty map
    user.ThePackedUserPersonalData = std::make_shared<PackedUserPersonalData>();
    user.ThePackedUserPersonalData->MUID = "";            // empty string
    user.ThePackedUserPersonalData->RescueLevelIndices.reset();  // null list
    user.ThePackedUserPersonalData->SelectedBallID.reset();      // null string

    const auto read = MessagePackCodec::Deserialize<PackedUserData>(MessagePackCodec::Serialize(&user));
    ASSERT_TRUE(read.Ok()) << read.Error->ToString();
    const PackedUserData& back = *read.Record;
    ASSERT_TRUE(back.ThePackedUserStageInfo.has_value());
    EXPECT_TRUE(back.ThePackedUserStageInfo->empty());
    ASSERT_TRUE(back.ThePackedServiceData->StatisticsDict.has_value());
    EXPECT_TRUE(back.ThePackedServiceData->StatisticsDict->empty());
    // Comparing with a filled optional fails for null as well as for other text, so one check
    // covers both.
    EXPECT_EQ(back.ThePackedUserPersonalData->MUID, std::optional<std::string>(""));
    EXPECT_FALSE(back.ThePackedUserPersonalData->RescueLevelIndices.has_value());
    EXPECT_FALSE(back.ThePackedUserPersonalData->SelectedBallID.has_value());
    // This member was not touched above. The check relies on a fresh record holding an empty list,
    // which has to survive the round trip as a list and not turn into null.
    EXPECT_TRUE(back.ThePackedUserPersonalData->RescueLevelFilters->empty());
    EXPECT_EQ(back.ThePackedUserUnifiedInventory, nullptr);
    EXPECT_FALSE(back.GameModeIntDict.has_value());
}

TEST(CodecReadRulesTest, DictionariesKeepInsertionOrder) {
    PackedServiceData service;
    // The order zeta, alpha, mid is neither ascending nor descending, so a container that sorts
    // its keys in either direction would fail the comparison.
    service.StatisticsDict.emplace();
    service.StatisticsDict->add("zeta", 1);
    service.StatisticsDict->add("alpha", 2);
    service.StatisticsDict->add("mid", 3);
    const auto read = MessagePackCodec::Deserialize<PackedServiceData>(MessagePackCodec::Serialize(&service));
    ASSERT_TRUE(read.Ok());
    std::vector<std::string> keys;
    for (const auto& [key, value] : *read.Record->StatisticsDict) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

TEST(CodecReadRulesTest, TwoDimensionalInnerArrayMayBeShort) {
    // [StageID nil, [2, 2, [cell, nil]]]: the two cells not given are empty.
    const Bytes cell = Concat(Hex("97"), Concat(Str("B"), Hex("01 00 00 05 C2 C0")));
    // The inner count of two covers the cell and the first nil. By the counts in the bytes the
    // record ends there, so the other seven nils lie after it, and the read is still expected to
    // succeed.
    const Bytes input = Concat(Concat(Hex("92 C0 93 02 02 92"), cell), Hex("C0 C0 C0 C0 C0 C0 C0 C0"));
    const auto read = MessagePackCodec::Deserialize<StageMapData>(input);
    ASSERT_TRUE(read.Ok()) << read.Error->ToString();
    const auto& grid = *read.Record->TheBlockDatas;
    EXPECT_EQ(grid.Length1(), 2);
    EXPECT_EQ(grid(0, 0)->HealthPoint, 5);
    // Cell (0, 1) is slot 0 * 2 + 1 = 1 and was given as nil, while (1, 1) is slot 3 and was not
    // given. Both read as null.
    EXPECT_EQ(grid(0, 1), nullptr);
    EXPECT_EQ(grid(1, 1), nullptr);
}

}  // namespace
}  // namespace Trelix6::test
