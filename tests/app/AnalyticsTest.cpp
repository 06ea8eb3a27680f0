/*
 * Checks analytics from the building of events to their delivery. AnalyticsEvents turns game
 * results into named events, AnalyticsGate holds them until the sink's dependencies are reported
 * available, and a sink records them or writes them to disk. The event tests compare names and
 * parameters directly, the gate tests watch what reaches a recording sink, and the last test goes
 * through the application, where the scene state and the open popup decide the place named in a
 * gold event.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "app/analytics/AnalyticsEvents.h"
#include "app/analytics/AnalyticsGate.h"
#include "app/standins/JsonlAnalyticsSink.h"
#include "support/TempFolder.h"

using namespace Trelix6;

namespace {

// Keeps what it is given, in order of arrival, so a test can tell an event still held by the gate
// from one delivered. It reports its dependencies as available at once when asked, but the gate
// tests call OnDependencyStatus themselves to choose the moment.
class RecordingSink : public IAnalyticsSink {
public:
    std::vector<AnalyticsGate::Event> events;
    void Initialize(const std::string&) override {}
    void CheckDependencies(std::function<void(const std::string&)> done) override { done("available"); }
    void LogEvent(const std::string& name, const AnalyticsParams& params) override { events.push_back({name, params}); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.Name);
        return out;
    }
};

std::vector<std::string> Names(const std::vector<AnalyticsGate::Event>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.Name);
    return out;
}

AnalyticsParam Text(const char* n, const char* v) { return {n, std::string(v)}; }

}  // namespace

// The value passed in counts from zero and the parameter from one, so 300 is reported as Stage
// "301". The value also picks the prefix: 0 gives GameEnd1, 300 gives GameEnd2 and 1200 gives
// GameEnd with no number. A first attempt puts its First events ahead of the plain ones. A lost
// Normal stage logs only the total, while a lost Rescue also logs RescueLose, and Infinity logs
// nothing.
TEST(AnalyticsEventsTest, StageEndNamesFollowTheIndexBand) {
    struct Case {
        GameModeType mode;
        bool win, first;
        int value;
        std::vector<std::string> names;
        AnalyticsParam param;
    };
    const std::vector<Case> cases = {
        {GameModeType::Normal, true, true, 0,
         {"GameEnd1_StageTotalFirst", "GameEnd1_StageWinFirst", "GameEnd1_StageTotal", "GameEnd1_StageWin"},
         Text("Stage", "1")},
        {GameModeType::Normal, false, false, 0, {"GameEnd1_StageTotal"}, Text("Stage", "1")},
        {GameModeType::Normal, false, false, 300, {"GameEnd2_StageTotal"}, Text("Stage", "301")},
        {GameModeType::Normal, false, true, 1200, {"GameEnd_StageTotalFirst", "GameEnd_StageTotal"}, Text("Stage", "1201")},
        {GameModeType::Rescue, false, false, 4, {"GameEndRescue_RescueTotal", "GameEndRescue_RescueLose"}, Text("Number", "5")},
        {GameModeType::Rescue, true, true, 0,
         {"GameEndRescue_RescueTotal_First", "GameEndRescue_RescueWin_First", "GameEndRescue_RescueTotal",
          "GameEndRescue_RescueWin"},
         Text("Number", "1")},
        {GameModeType::Infinity, true, true, 3, {}, Text("Stage", "4")},
    };
    for (const Case& c : cases) {
        const auto events = AnalyticsEvents::LevelEnd(c.mode, c.win, c.first, c.value);
        EXPECT_EQ(Names(events), c.names) << c.value;
        // Each event must carry exactly one parameter. The Infinity case yields no events, so its
        // parameter is never compared.
        for (const auto& e : events) EXPECT_EQ(e.Params, AnalyticsParams{c.param}) << e.Name;
    }
}

TEST(AnalyticsEventsTest, ItemUseAndGoldSpendEvents) {
    AnalyticsEvents::ItemUse use;
    use.UseFirstChance = true;
    use.LastChanceRealLogCount = 2;
    // Index 1 is the second item, so the count of 3 comes out as Item2Use with UseCount 3. The
    // items left untouched produce no event.
    use.ItemUseCounts[1] = 3;
    const auto items = AnalyticsEvents::LevelItem(600, use);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"GameEndItem3_UseFirstChance", "GameEndItem3_LastChanceUse",
                                                      "GameEndItem3_Item2Use"}));
    // Value 600 falls in the third band and is shown as stage "601". The stage parameter comes
    // first and the count second, and the comparison depends on that order.
    EXPECT_EQ(items[1].Params, (AnalyticsParams{Text("Stage", "601"), {"LastChanceRealLogCount", std::int64_t{2}}}));
    EXPECT_EQ(items[2].Params, (AnalyticsParams{Text("Stage", "601"), {"UseCount", std::int64_t{3}}}));
    EXPECT_EQ(Names(AnalyticsEvents::GoldSpend("ITM005", "Normal_Result")),
              (std::vector<std::string>{"GoldSpend_Total", "GoldSpend_Normal_Result"}));
    EXPECT_EQ(AnalyticsEvents::Service("Etc", "daily_2x").Name, "Service_Etc");
}

// Covers both sides of the gate: an unavailable status followed by a Flush must release nothing,
// and once the status is available the held events must reach the sink before newer ones.
TEST(AnalyticsGateTest, EventsBeforeReadinessAreHeldInOrderThenSentFirst) {
    auto sink = std::make_shared<RecordingSink>();
    AnalyticsGate gate;
    gate.SetSink(sink);
    gate.Log("a", {});
    gate.Log("b", {});
    EXPECT_TRUE(sink->events.empty());
    gate.OnDependencyStatus("missing");  // not available: stays held
    gate.Flush();
    EXPECT_TRUE(sink->events.empty());
    // The status is reported from another thread, as a dependency check may do. Joining before the
    // next Log makes the expected order certain.
    std::thread check([&] { gate.OnDependencyStatus("available"); });
    check.join();
    gate.Log("c", {});
    EXPECT_EQ(sink->names(), (std::vector<std::string>{"a", "b", "c"}));
}

// When the gate is full the newest events are lost, not the oldest: of 520 logged, e0 to e499 are
// kept and e500 to e519 make up the 20 dropped.
TEST(AnalyticsGateTest, AtMostFiveHundredEventsAreHeld) {
    auto sink = std::make_shared<RecordingSink>();
    AnalyticsGate gate;
    gate.SetSink(sink);
    for (int i = 0; i < 520; ++i) gate.Log("e" + std::to_string(i), {});
    EXPECT_EQ(gate.HeldCount(), AnalyticsGate::kMaxHeld);
    EXPECT_EQ(gate.DroppedCount(), 20u);
    gate.OnDependencyStatus("available");
    gate.Flush();
    ASSERT_EQ(sink->events.size(), 500u);
    EXPECT_EQ(sink->events.front().Name, "e0");
    EXPECT_EQ(sink->events.back().Name, "e499");
}

TEST(JsonlAnalyticsSinkTest, WritesOneLinePerEventWithOrderedParameters) {
    const trelix::test::TempFolder folder("trelix-analytics");
    const auto file = folder / "analytics.jsonl";
    {
        // The sink lives in its own block and is destroyed before the file is read, so the check
        // does not depend on when the sink flushes.
        JsonlAnalyticsSink sink(file);
        sink.LogEvent("GameEndItem1_Item1Use", {Text("Stage", "1"), {"UseCount", std::int64_t{2}}});
        std::atomic<bool> done = false;
        sink.CheckDependencies([&](const std::string& status) {
            EXPECT_EQ(status, "available");
            done = true;
        });
    }
    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // Parameters are written as an array of pairs. An object would lose their order, since this
    // JSON type sorts its keys by default.
    EXPECT_EQ(nlohmann::json::parse(line),
              nlohmann::json::parse(R"({"event":"GameEndItem1_Item1Use","params":[["Stage","1"],["UseCount",2]]})"));
}

// Spends gold three times under changing conditions: before any scene message (Main), after the
// change to Game (the running mode's name), and with the result panel open (the mode's name plus
// Result). Each spend logs a total and then the event for its place.
TEST_F(FlowFixture, GoldSpendPlaceIsMainOutsidePlayAndTheModeWithResultInPlay) {
    auto sink = std::make_shared<RecordingSink>();
    registry({"Result"});
    auto& result = popupOn("Scene/Result");
    hooks.RunningModeName = [] { return std::string("Normal"); };
    // The panel is recognised by its address, so only this popup object counts as the result
    // panel.
    hooks.IsResultPanel = [&result](const Net::Orvane::Halcyx::UIPopup& p) { return &p == &result; };
    auto& a = app();
    a.Analytics().SetSink(sink);
    // Without this the gate would hold the events and the sink would stay empty.
    a.Analytics().OnDependencyStatus("available");
    a.LogEventGoldSpend(std::string("BAL002"));
    SceneChangeStateMessage game;
    game.TheSceneState = SceneState::Game;
    game.NeedCheckAds = false;
    SceneStateManager::Instance().SendMessage(game);
    a.LogEventGoldSpend(std::nullopt);
    SceneInstanceManager::Instance()->ActivateAndOpen("Result");
    a.LogEventGoldSpend(std::string("ITM005"));
    EXPECT_EQ(sink->names(), (std::vector<std::string>{"GoldSpend_Total", "GoldSpend_Main", "GoldSpend_Total",
                                                       "GoldSpend_Normal", "GoldSpend_Total", "GoldSpend_Normal_Result"}));
    // Index 2 is the total event of the second spend, the one made without an item id; it still
    // carries a DataID parameter.
    EXPECT_EQ(sink->events[2].Params, AnalyticsParams{Text("DataID", "")});
}
