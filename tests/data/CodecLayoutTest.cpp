// Byte layouts the shipped data, the save files and the cloud copy depend on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Hex.h"
#include "data/codec/MessagePackCodec.h"
#include "data/codec/MessagePackReader.h"
#include "data/localization/LocalizationData.h"
#include "data/maps/StageMapData.h"
#include "data/save/GIFTITEM.h"
#include "data/save/PackedUnifiedInventoryItem.h"
#include "data/save/PackedUserData.h"
#include "data/tables/GameSettingData.h"
#include "data/tables/MarketData.h"
#include "support/StageMaps.h"

namespace Trelix6::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The seven members are written by position, without names, behind one array header. The sizes add
// up as 1 byte for 97, 7 for the string, 3 for the small integers, 2 for 200 (CC C8, because it is
// above 127), 1 for the bool and 1 for nil, which makes 15.
TEST(CodecLayoutTest, StageMapBlockDataIsFifteenBytes) {
    StageMapBlockData cell;
    cell.DataID = "BLK029";
    cell.DataObjectIndex = 5;
    cell.HorzIndex = 3;
    cell.VertIndex = 0;
    cell.HealthPoint = 200;
    cell.BigAnchor = false;
    // An unset optional goes out as nil (C0), which is distinct from an empty string (A0).
    cell.BlockColorID.reset();
    EXPECT_EQ(ToHex(MessagePackCodec::Serialize(&cell)), ToHex(Hex("97 A6 424C4B303239 05 03 00 CCC8 C2 C0")));
}

TEST(CodecLayoutTest, MarketDataIsTheOnlyArray16) {
    const MarketData row;
    const Bytes bytes = MessagePackCodec::Serialize(&row);
    // The one-byte array header counts up to 15, so sixteen members need DC and a two-byte count
    // with the high byte first: 00 10 is 16. Comparing just three bytes keeps the member values
    // out of this test.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), Hex("DC 00 10"));
}

TEST(CodecLayoutTest, FloatsAreAlwaysFloat32) {
    GameSettingData row;
    row.GameShooting_AngleMin = 3.0f;
    row.MainReward_StarRequireCount = 1;
    // CA marks a 32-bit float and 40400000 is 3.0f. A CB marker would mean the value had been
    // widened to 64 bits, which changes the size of the row.
    EXPECT_EQ(ToHex(MessagePackCodec::Serialize(&row)), ToHex(Hex("93 CA40400000 01 00")));
}

TEST(CodecLayoutTest, IntegersTakeTheirSmallestForm) {
    struct Case {
        std::int64_t value;
        const char* bytes;
    };
    // The values sit at the edges where the encoding changes. Non-negative numbers take the
    // unsigned forms, so 128 is CC80 and not an int 16. Negatives fit one byte down to -32, then
    // move to D0 at -33, D1 at -129 and D2 at -32769. The last two lie just outside 32 bits and
    // need nine bytes.
    const Case cases[] = {
        {0, "00"},           {127, "7F"},          {128, "CC80"},        {255, "CCFF"},
        {256, "CD0100"},     {65536, "CE00010000"}, {-1, "FF"},          {-32, "E0"},
        {-33, "D0DF"},       {-129, "D1FF7F"},      {-32769, "D2FFFF7FFF"},
        {4294967296LL, "CF0000000100000000"},        {-2147483649LL, "D3FFFFFFFF7FFFFFFF"},
    };
    for (const Case& c : cases) {
        PackedUnifiedInventoryItem item;
        item.Quantity = c.value;
        // Quantity is the third of five members, after a zero ItemType and a nil ID. The same
        // bytes are the expected output and the input of the read below, so both directions are
        // held to one layout.
        const Bytes expected = Concat(Concat(Hex("95 00 C0"), Hex(c.bytes)), Hex("00 C0"));
        EXPECT_EQ(ToHex(MessagePackCodec::Serialize(&item)), ToHex(expected)) << c.value;
        const auto read = MessagePackCodec::Deserialize<PackedUnifiedInventoryItem>(expected);
        ASSERT_TRUE(read.Ok());
        EXPECT_EQ(read.Record->Quantity, c.value);
    }
}

TEST(CodecLayoutTest, AnyIntegerFormReadsIntoA32BitMember) {
    // ItemType 3 as uint 64, ID nil, Quantity 5 as int 16.
    const auto read = MessagePackCodec::Deserialize<PackedUnifiedInventoryItem>(
        Hex("95 CF0000000000000003 C0 D10005 00 C0"));
    // gtest evaluates the streamed text only when the assertion fails, so Error is dereferenced
    // only after a failed read. ASSERT also leaves the test before Record is used.
    ASSERT_TRUE(read.Ok()) << read.Error->ToString();
    EXPECT_EQ(read.Record->ItemType, UnifiedInventoryItemType::GameItem);
    EXPECT_EQ(read.Record->Quantity, 5);
}

TEST(CodecLayoutTest, NameKeyedRecordIsAMapOfMemberNames) {
    Orvane::GIFTITEM gift;
    gift.seq = 1;
    gift.name = "a";
    gift.count = 2;
    // 83 opens a map of three pairs. A byte comparison makes the spelling of the names and the
    // order seq, name, count part of the format.
    const Bytes expected = Concat(Concat(Concat(Concat(Concat(Concat(Hex("83"), Str("seq")), Hex("01")), Str("name")),
                                                Str("a")),
                                         Str("count")),
                                  Hex("02"));
    EXPECT_EQ(ToHex(MessagePackCodec::Serialize(&gift)), ToHex(expected));
}

TEST(CodecLayoutTest, StageGridListsCellsColumnByColumn) {
    auto cell = [](int index) {
        auto c = std::make_shared<StageMapBlockData>();
        c->DataObjectIndex = index;
        return c;
    };
    trelix::test::StageMapBuilder builder(20, "S");
    builder.place(3, 0, cell(1)).place(0, 19, cell(2));
    const Bytes bytes = MessagePackCodec::Serialize(builder.map.get());

    // The bytes are walked by hand as [StageID, [length1, length2, [cells]]]. The reads consume
    // input, so they must stay in this order, and count is reused for each of the three array
    // headers.
    MessagePackReader reader(bytes);
    std::uint32_t count = 0;
    std::string_view id;
    std::int32_t length1 = 0, length2 = 0;
    ASSERT_TRUE(reader.ReadArrayHeader(count) && reader.ReadString(id));
    ASSERT_TRUE(reader.ReadArrayHeader(count));
    EXPECT_EQ(count, 3u);
    ASSERT_TRUE(reader.ReadInt32(length1) && reader.ReadInt32(length2) && reader.ReadArrayHeader(count));
    EXPECT_EQ(length1, 11);
    EXPECT_EQ(length2, 20);
    ASSERT_EQ(count, 220u);
    std::vector<std::uint32_t> filled;
    for (std::uint32_t i = 0; i < count; ++i) {
        // TryReadNil moves on only if the slot is nil. Otherwise Skip steps over the whole cell,
        // so the next turn starts at the next slot.
        if (reader.TryReadNil()) continue;
        filled.push_back(i);
        ASSERT_TRUE(reader.Skip());
    }
    // A slot is column * 20 + row: (0, 19) is 19 and (3, 0) is 60. Row by row, the same cells
    // would be at 209 and 3.
    EXPECT_EQ(filled, (std::vector<std::uint32_t>{19, 60}));

    const auto read = MessagePackCodec::Deserialize<StageMapData>(bytes);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ((*read.Record->TheBlockDatas)(3, 0)->DataObjectIndex, 1);
    EXPECT_EQ((*read.Record->TheBlockDatas)(0, 19)->DataObjectIndex, 2);
    EXPECT_EQ((*read.Record->TheBlockDatas)(0, 0), nullptr);
}

TEST(CodecLayoutTest, LocalizationKeyZeroIsWrittenNilAndReadAsAnything) {
    LocalizationData data;
    data.Key = "A";
    data.Text.emplace();
    data.Text->add(Net::Orvane::Localization::SystemLanguage::English, "Hi");
    EXPECT_EQ(ToHex(MessagePackCodec::Serialize(&data)), ToHex(Hex("93 C0 A141 81 0A A24869")));

    // These are an int, a string, a map, an array, a bool and a double. The reader has to skip a
    // complete value: dropping only the 81 of the map would leave 01 where Key is expected.
    for (const char* keyZero : {"05", "A178", "81 01 02", "92 01 C0", "C3", "CB3FF0000000000000"}) {
        const Bytes input = Concat(Concat(Hex("93"), Hex(keyZero)), Hex("A141 81 0A A24869"));
        const auto read = MessagePackCodec::Deserialize<LocalizationData>(input);
        ASSERT_TRUE(read.Ok()) << keyZero << ": " << read.Error->ToString();
        EXPECT_EQ(read.Record->Key, "A");
        EXPECT_EQ(*read.Record->Text->find(Net::Orvane::Localization::SystemLanguage::English), "Hi");
    }
}

// A GIFTITEM of 18 bytes plus its name's encoding: a name of 43 bytes makes 63, of 44 makes 64.
Orvane::GIFTITEM GiftWithNameLength(std::size_t length) {
    Orvane::GIFTITEM gift;
    // The fixed 18 bytes are the map header, 4 + 5 + 6 for the three names and one each for seq
    // and count. A string longer than 31 bytes has a two-byte header, so 43 gives 18 + 2 + 43 =
    // 63.
    gift.name = std::string(length, 'x');
    return gift;
}

TEST(CodecLayoutTest, SixtyThreeBytesStayPlainSixtyFourAreFramed) {
    const auto small = GiftWithNameLength(43);
    const Bytes smallPlain = MessagePackCodec::Serialize(&small);
    ASSERT_EQ(smallPlain.size(), 63u);
    EXPECT_EQ(MessagePackCodec::SerializeFramed(&small), smallPlain);

    const auto large = GiftWithNameLength(44);
    const Bytes largePlain = MessagePackCodec::Serialize(&large);
    ASSERT_EQ(largePlain.size(), 64u);
    const Bytes framed = MessagePackCodec::SerializeFramed(&large);
    // This guards the subtraction and the 11-byte slice below.
    ASSERT_GT(framed.size(), 11u);
    const std::uint32_t blockLength = static_cast<std::uint32_t>(framed.size() - 11);
    // The header is C9, a four-byte length with the high byte first, the type byte 63, then D2 and
    // the plain length as an int 32 (00000040 is 64). That is 1 + 4 + 1 + 5 = 11 bytes. The
    // extension length covers the D2 integer as well as the block, hence the + 5.
    const Bytes header = Concat(Concat(Hex("C9"), {static_cast<std::uint8_t>((blockLength + 5) >> 24),
                                                   static_cast<std::uint8_t>((blockLength + 5) >> 16),
                                                   static_cast<std::uint8_t>((blockLength + 5) >> 8),
                                                   static_cast<std::uint8_t>(blockLength + 5)}),
                                Hex("63 D2 00000040"));
    EXPECT_EQ(ToHex(Bytes(framed.begin(), framed.begin() + 11)), ToHex(header));

    for (const Bytes* input : {&smallPlain, &framed}) {
        const auto read = MessagePackCodec::DeserializeFramed<Orvane::GIFTITEM>(*input);
        ASSERT_TRUE(read.Ok()) << read.Error->ToString();
        EXPECT_EQ(MessagePackCodec::Serialize(read.Record), *input == framed ? largePlain : smallPlain);
    }
}

TEST(CodecLayoutTest, FramedReaderAcceptsEveryExtensionHeaderAndIntegerForm) {
    const auto gift = GiftWithNameLength(60);
    const Bytes plain = MessagePackCodec::Serialize(&gift);
    const Bytes framed = MessagePackCodec::SerializeFramed(&gift);
    const Bytes block(framed.begin() + 11, framed.end());
    // The plain record is 18 + 2 + 60 = 80 bytes, so its length fits the single byte after CC.
    const auto plainLength = static_cast<std::uint8_t>(plain.size());
    const auto payload = static_cast<std::uint8_t>(block.size() + 2);  // CC and one length byte

    const Bytes ext8 = Concat(Concat(Hex("C7"), {payload, 0x63, 0xCC, plainLength}), block);
    // The 16-bit length is written as a fixed 00 high byte and payload, so the block plus its two
    // length bytes must stay below 256.
    const Bytes ext16 = Concat(Concat(Hex("C8 00"), {payload, 0x63, 0xCC, plainLength}), block);
    for (const Bytes* input : {&ext8, &ext16}) {
        const auto read = MessagePackCodec::DeserializeFramed<Orvane::GIFTITEM>(*input);
        ASSERT_TRUE(read.Ok()) << read.Error->ToString();
        EXPECT_EQ(MessagePackCodec::Serialize(read.Record), plain);
    }
}

TEST(CodecLayoutTest, FramedReaderReadsPlainSaveFiles) {
    PackedUserData user;
    user.ThePackedUserPersonalData = std::make_shared<PackedUserPersonalData>();
    user.ThePackedUserPersonalData->MUID = "device-1";
    const Bytes plain = MessagePackCodec::Serialize(&user);
    // The record is above the size at which SerializeFramed starts framing, so DeserializeFramed
    // cannot tell the two forms apart by length.
    ASSERT_GE(plain.size(), 64u);
    const auto read = MessagePackCodec::DeserializeFramed<PackedUserData>(plain);
    ASSERT_TRUE(read.Ok()) << read.Error->ToString();
    EXPECT_EQ(read.Record->ThePackedUserPersonalData->MUID, "device-1");
    EXPECT_EQ(read.Record->DataVersion, 2);
}

}  // namespace
}  // namespace Trelix6::test
