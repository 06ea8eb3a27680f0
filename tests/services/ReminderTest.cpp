#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "data/DataManagerFixture.h"
#include "engine/Engine.h"
#include "engine/base/WallClock.h"
#include "framework/randomize/Selector.h"
#include "services/desktop/FileNotificationPlatform.h"
#include "services/reminder/LocalPushManager.h"

namespace Trelix6::test {
namespace {

using Net::Orvane::Localization::SystemLanguage;
using namespace Net::Orvane::Service;

class ReminderTest : public ::testing::Test {
protected:
    ReminderTest() {
        engine.makeCurrent();
        engine.setActiveScene(engine.createScene("Main", 1));
        LocalPushManager::ResetForTests();
        engine::WallClock::useFixedNow("2026-12-27T10:30:00");
        Net::Orvane::Randomize::Selector::SeedAndReset(77);
        platform->RegisterChannel({"old_channel", "Old", "an earlier channel", 3});
        LocalPushManagerContext context;
        context.Platform = platform;
        context.ApplicationIdentifier = "com.trelix.game";
        context.Language = [this] { return language; };
        context.TextOf = [this](std::string_view key, SystemLanguage l) -> std::optional<std::string> {
            return std::string(key) + (l == SystemLanguage::Korean ? "@ko" : "@en");
        };
        LocalPushManager::Configure(context);
    }
    ~ReminderTest() override {
        LocalPushManager::ResetForTests();
        engine::WallClock::reset();
        Net::Orvane::Randomize::Selector::ResetForTests();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(0.1f);
    }

    TempFolder temp;
    engine::Engine engine;
    SystemLanguage language = SystemLanguage::English;
    std::shared_ptr<FileNotificationPlatform> platform =
        std::make_shared<FileNotificationPlatform>(temp.path() / FileNotificationPlatform::kFileName);
};

TEST_F(ReminderTest, SevenRemindersOneToSevenDaysAheadWithTheShuffledTexts) {
    LocalPushManager::Instance().SetPush();
    frames(1);
    const auto& list = platform->Scheduled();
    ASSERT_EQ(list.size(), 7u);
    const auto keys = LocalPushManager::kDescriptionLocKeys();
    const std::int64_t now = engine::WallClock::nowTicks();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list[i].Id, i + 1);
        EXPECT_EQ(list[i].Title, "GAME_TITLE@en");
        EXPECT_EQ(list[i].Text, keys[i % 3] + "@en") << i;
        EXPECT_EQ(list[i].SmallIcon, "icon_0");
        EXPECT_EQ(list[i].ChannelId, "reminder_channel1_com.trelix.game");
        // The same time of day, give or take the moments the test itself takes.
        EXPECT_NEAR(static_cast<double>(list[i].FireTimeTicks - now), static_cast<double>((i + 1) * engine::WallClock::kTicksPerDay),
                    static_cast<double>(engine::WallClock::kTicksPerSecond));
    }
    ASSERT_EQ(platform->ChannelList().size(), 1u);
    EXPECT_EQ(platform->ChannelList()[0].Id, "reminder_channel1_com.trelix.game");
    EXPECT_EQ(platform->ChannelList()[0].Name, "Reminder Channel");
    EXPECT_EQ(platform->ChannelList()[0].Importance, 3);

    // The same ids replace the earlier ones; the list is kept in the data folder.
    language = SystemLanguage::Korean;
    LocalPushManager::Instance().SetPush();
    frames(1);
    ASSERT_EQ(platform->Scheduled().size(), 7u);
    EXPECT_EQ(platform->Scheduled()[0].Title, "GAME_TITLE@ko");
    std::ifstream in(temp.path() / "notifications.json");
    const auto doc = nlohmann::json::parse(in);
    EXPECT_EQ(doc["scheduled"].size(), 7u);
}

TEST_F(ReminderTest, TheKeyShuffleCarriesOverFromOneSchedulingToTheNext) {
    std::vector<std::vector<std::string>> orders;
    for (int run = 0; run < 4; ++run) {
        LocalPushManager::Instance().SetPush();
        frames(1);
        orders.push_back(LocalPushManager::kDescriptionLocKeys());
    }
    for (const auto& o : orders) {
        auto sorted = o;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"PUSH_01", "PUSH_02", "PUSH_03"}));
    }
    // Four shuffles of the same list do not all give the first order back.
    EXPECT_FALSE(orders[0] == orders[1] && orders[1] == orders[2] && orders[2] == orders[3]);
}

TEST_F(ReminderTest, APendingPermissionWaitsAndARefusalSchedulesNothing) {
    platform->SetPermissionAnswer(NotificationPermission::Pending);
    LocalPushManager::Instance().SetPush();
    LocalPushManager::Instance().SetPush();  // replaces the waiting one
    frames(10);
    EXPECT_TRUE(platform->Scheduled().empty());
    platform->SetPermissionAnswer(NotificationPermission::Denied);
    frames(2);
    EXPECT_TRUE(platform->Scheduled().empty());

    platform->SetPermissionAnswer(NotificationPermission::Allowed);
    LocalPushManager::Instance().SetPush();
    frames(1);
    EXPECT_EQ(platform->Scheduled().size(), 7u);
    LocalPushManager::Instance().ClearAll();
    EXPECT_TRUE(platform->Scheduled().empty());
}

}  // namespace
}  // namespace Trelix6::test
