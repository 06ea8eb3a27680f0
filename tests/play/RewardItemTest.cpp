/*
 * Exercises reward descriptions, JSON objects that map a key to a quantity, in the two steps a
 * caller takes. AccumateWith adds one description into a dictionary, and DispatchWith passes the
 * summed dictionary on to a gold handler and an item handler. Handed records what each handler
 * receives, so a test can compare the calls as plain vectors.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "play/reward/RewardItem.h"

namespace {

using Trelix6::RewardItem;
using Json = nlohmann::json;

// Both handlers capture this, so a Handed must stay alive and in place until DispatchWith has
// returned.
struct Handed {
    std::vector<std::int32_t> gold;
    std::vector<std::pair<std::string, std::int32_t>> items;
    RewardItem::GoldHandler onGold() {
        return [this](std::int32_t q) { gold.push_back(q); };
    }
    RewardItem::ItemHandler onItem() {
        return [this](const std::string& id, std::int32_t q) { items.emplace_back(id, q); };
    }
};

TEST(RewardItemTest, DescriptionsAddUpAndAreHandedOutOncePerKey) {
    RewardItem::QuantityDict acc;
    const Json a = Json::parse(R"({"gold": 100})");
    const Json b = Json::parse(R"({"gold": 50, "ITM001": 1})");
    RewardItem::AccumateWith(&a, acc);
    RewardItem::AccumateWith(&b, acc);
    // The two gold entries share one key and become 100 + 50 = 150, so two keys remain and gold is
    // handed out in one call.
    ASSERT_EQ(acc.size(), 2u);
    EXPECT_EQ(*acc.find("gold"), 150);
    EXPECT_EQ(*acc.find("ITM001"), 1);

    Handed h;
    RewardItem::DispatchWith(acc, h.onGold(), h.onItem());
    EXPECT_EQ(h.gold, std::vector<std::int32_t>{150});
    ASSERT_EQ(h.items.size(), 1u);
    EXPECT_EQ(h.items[0], (std::pair<std::string, std::int32_t>{"ITM001", 1}));
}

TEST(RewardItemTest, OnlyExactGoldAndItemKeysAreHandedOut) {
    RewardItem::QuantityDict acc;
    const Json d = Json::parse(R"({"Gold": 5, "itm002": 2, "star": 3, "ITM004": 4, "gold": 7})");
    RewardItem::AccumateWith(&d, acc);
    EXPECT_EQ(acc.size(), 5u);  // every key is kept

    Handed h;
    RewardItem::DispatchWith(acc, h.onGold(), h.onItem());
    EXPECT_EQ(h.gold, std::vector<std::int32_t>{7});
    ASSERT_EQ(h.items.size(), 1u);
    EXPECT_EQ(h.items[0].first, "ITM004");

    Handed goldOnly;
    // A null item handler is accepted: ITM004 is still in the dictionary but goes nowhere, while
    // gold arrives as before.
    RewardItem::DispatchWith(acc, goldOnly.onGold(), nullptr);
    EXPECT_EQ(goldOnly.gold.size(), 1u);
}

TEST(RewardItemTest, BadDescriptionsGiveNothing) {
    engine::Log::setConsoleEnabled(false);
    EXPECT_FALSE(RewardItem("not json").TheHashtable);
    // Well-formed JSON is not enough; an array has no keys, so it leaves the table unset just as
    // broken text does.
    EXPECT_FALSE(RewardItem("[1, 2]").TheHashtable);
    ASSERT_TRUE(RewardItem(R"({"gold": 1})").TheHashtable);

    engine::LogCapture log;
    RewardItem::QuantityDict acc;
    const Json d = Json::parse(R"({"gold": "lots", "ITM001": 1.5, "ITM002": 2})");
    RewardItem::AccumateWith(&d, acc);
    RewardItem::AccumateWith(nullptr, acc);
    // The text and the fraction leave no entry, not even a zero, and a null description adds
    // nothing. Only ITM002 remains.
    EXPECT_EQ(acc.size(), 1u);
    EXPECT_EQ(*acc.find("ITM002"), 2);
    EXPECT_EQ(log.errors().size(), 2u);

    // Sums stop at the ends of the 32-bit range.
    const Json big = Json::parse(R"({"gold": 2147483647})");
    // Gold has no entry yet, so the first call brings it to 2147483647. The second would make
    // 4294967294 and is held at the upper end instead of wrapping.
    RewardItem::AccumateWith(&big, acc);
    RewardItem::AccumateWith(&big, acc);
    EXPECT_EQ(*acc.find("gold"), 2147483647);
    engine::Log::reset();
}

}  // namespace
