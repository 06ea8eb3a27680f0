/*
 * Drives the ad manager against a fake SDK that records calls and whose listener the tests call by
 * hand. The usual path is Init, an initialisation report, some frames so that loads go out, loaded
 * reports, a show and a hidden report. Ad results reach the game's callbacks when a frame is
 * stepped, while the click callback runs inside the show call. The manager is a singleton, so it
 * is reset before and after each test. Together the tests pin down the load loop, the single
 * result per rewarded show, the closing of interstitials, the banner and the revenue records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "services/FakeAdSdk.h"
#include "services/ads/ADManager.h"

namespace Trelix6::test {
namespace {

using Net::Orvane::Service::ADManager;
using Net::Orvane::Service::ADManagerContext;
using Net::Orvane::Service::AdImpressionParam;
using Net::Orvane::Service::AdRevenueRecord;

// Gives each test its own engine, fake SDK and configured manager, and collects what the manager
// sends out in revenue, impressions and told.
class AdContractTest : public ::testing::Test {
protected:
    // With 0.1 s per frame, 20 frames make up the 2 s between two load checks.
    static constexpr float kDt = 0.1f;

    AdContractTest() {
        // The manager lives on a game object, so a current engine with an active scene has to
        // exist before it is first used.
        engine.makeCurrent();
        engine.setActiveScene(engine.createScene("Main", 1));
        // The reset drops any state left by an earlier user of the singleton, and Configure must
        // follow it so that the new context is the one in force.
        ADManager::ResetForTests();
        engine::Log::setConsoleEnabled(false);
        ADManagerContext context;
        context.Sdk = sdk;
        context.ReportRevenue = [this](const AdRevenueRecord& r) { revenue.push_back(r); };
        context.LogImpression = [this](const std::string& e, const std::vector<AdImpressionParam>& p) {
            impressions.emplace_back(e, p);
        };
        ADManager::Configure(context);
    }
    ~AdContractTest() override {
        // The destructor body runs before the members are destroyed, so the manager lets go of its
        // callbacks while the vectors they write to still exist.
        ADManager::ResetForTests();
        engine::Log::reset();
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    ADManager& ads() { return ADManager::Instance(); }
    auto& rewarded() { return ads().TheRewardVideoAdStructs[0]; }
    auto& interstitial() { return ads().TheInterstitialADStructs[0]; }
    const std::string& unit(AdKind kind) {
        // The strings are static because the function returns a reference, which would otherwise
        // point to a destroyed local.
        static const std::string r = ADManager::kRewardedUnitID, i = ADManager::kInterstitialUnitID,
                                 b = ADManager::kBannerUnitID;
        return kind == AdKind::Rewarded ? r : kind == AdKind::Interstitial ? i : b;
    }
    // Started and initialised; both slots loaded and ready.
    void ReadyAds() {
        // The order follows a real start. The two frames let both loads go out before their loaded
        // reports arrive, and one more frame lets the manager take those reports in.
        ads().Init();
        sdk->listener->OnSdkInitialized(true);
        frames(2);
        sdk->listener->OnAdLoaded(AdKind::Rewarded, unit(AdKind::Rewarded));
        sdk->listener->OnAdLoaded(AdKind::Interstitial, unit(AdKind::Interstitial));
        frames(1);
        // The fake's readiness is a separate flag, so the loaded reports alone do not make an ad
        // showable here.
        sdk->ready[AdKind::Rewarded] = true;
        sdk->ready[AdKind::Interstitial] = true;
    }
    // The SDK's reports after a shown ad.
    void Hide(AdKind kind) {
        // A shown ad is used up, so readiness is withdrawn before the manager hears that the ad
        // was hidden.
        sdk->ready[kind] = false;
        sdk->listener->OnAdHidden(kind, unit(kind));
    }

    engine::Engine engine;
    std::shared_ptr<FakeAdSdk> sdk = std::make_shared<FakeAdSdk>();
    std::vector<AdRevenueRecord> revenue;
    std::vector<std::pair<std::string, std::vector<AdImpressionParam>>> impressions;
    // The three callbacks below write their names here, so one comparison covers which of them
    // ran, in what order and how often.
    std::vector<std::string> told;
    std::function<void()> click = [this] { told.push_back("click"); };
    std::function<void()> success = [this] { told.push_back("success"); };
    std::function<void()> fail = [this] { told.push_back("fail"); };
};

// The second Init must add no calls: the expected list holds "initialize" once. It stands last,
// because the consent and data settings have to be in place before the SDK starts.
TEST_F(AdContractTest, InitialisationSetsPrivacyThenStartsTheSdkOnce) {
    ads().Init();
    ads().Init();
    EXPECT_TRUE(ads().IsInit);
    EXPECT_EQ(sdk->callsNamed(""), (std::vector<std::string>{"listener", "verbose off", "debugger off",
                                                             "consent true", "do-not-sell false",
                                                             "data-processing 0", "initialize"}));
}

TEST_F(AdContractTest, WithoutASuccessfulInitialisationNothingIsShowable) {
    // The first round leaves the SDK silent and the second reports a failed start. Both must
    // refuse shows, but only the reported failure logs an error.
    for (bool initFails : {false, true}) {
        ADManager::ResetForTests();
        ADManagerContext context;
        context.Sdk = sdk = std::make_shared<FakeAdSdk>();
        ADManager::Configure(context);
        engine::LogCapture log;
        ads().Init();
        // The fake claims to have an ad, so the refusals below come from the failed or unfinished
        // start and not from an empty slot.
        sdk->ready[AdKind::Rewarded] = true;
        if (initFails) sdk->listener->OnSdkInitialized(false);
        // 30 frames are 3 s, longer than one check interval, so a load loop running by mistake
        // would have shown itself.
        frames(30);
        EXPECT_FALSE(rewarded().IsShowable());
        EXPECT_FALSE(rewarded().CheckNShow(click, success, fail));
        frames(2);
        // A refused show tells the caller nothing at all, not even the click.
        EXPECT_TRUE(told.empty());
        EXPECT_FALSE(rewarded().IsShowing);
        EXPECT_FALSE(ads().RewardVideoAdLoadQueue.has_value());
        EXPECT_TRUE(sdk->callsNamed("load").empty());
        EXPECT_EQ(log.errors().size(), initFails ? 1u : 0u);
        // The engine outlives the loop, so this round's manager object is destroyed and a frame
        // passes before the next round creates another.
        engine.destroy(ads().gameObject());
        frames(1);
    }
}

TEST_F(AdContractTest, TheFirstPollCheckLoadsBothSlotsOneFrameLaterAndChecksEveryTwoSeconds) {
    ads().Init();
    frames(1);
    // The report arrives between two frames, so the first loads are expected in the very next one.
    // Comparing whole lists also shows that each slot was requested once.
    const long long initFrame = engine.clock().frameCount;
    sdk->listener->OnSdkInitialized(true);
    frames(1);
    EXPECT_EQ(sdk->framesOf("load interstitial"), std::vector<long long>{initFrame + 1});
    EXPECT_EQ(sdk->framesOf("load rewarded"), std::vector<long long>{initFrame + 1});
    EXPECT_EQ(ads().LoadingCount, 2);
    EXPECT_TRUE(rewarded().IsRequesting);
    // Checks come every 2 s of real time, also with the game's time stopped.
    engine.setTimeScale(0.0f);
    const int checks = ads().LoadPollChecks();
    // 20 frames of 0.1 s are 2 s, which leaves room for exactly one more check.
    frames(20);
    EXPECT_EQ(ads().LoadPollChecks(), checks + 1);
    EXPECT_EQ(sdk->callsNamed("load").size(), 2u) << "no load starts while one is in flight";
}

TEST_F(AdContractTest, AFailedLoadLogsTwoLinesAndIsRequestedAgainAtTheNextCheck) {
    ads().Init();
    sdk->listener->OnSdkInitialized(true);
    frames(2);
    // The capture starts after the loads went out, so it holds only what the failure logs.
    engine::LogCapture log;
    sdk->listener->OnAdLoaded(AdKind::Interstitial, unit(AdKind::Interstitial));
    sdk->listener->OnAdLoadFailed(AdKind::Rewarded, unit(AdKind::Rewarded), {"no fill", "waterfall: empty"});
    frames(1);
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"no fill", "waterfall: empty"}));
    // A loaded report and a failed one both end a load, so the count goes from 2 to 0.
    EXPECT_EQ(ads().LoadingCount, 0);
    // 25 frames are 2.5 s, so at least one check falls inside. The failed slot is requested again,
    // while the interstitial keeps its single load although its ready flag was never set: the
    // loaded report is enough.
    frames(25);
    EXPECT_EQ(sdk->callsNamed("load rewarded").size(), 2u);
    EXPECT_EQ(sdk->callsNamed("load interstitial").size(), 1u);
}

// The click is told inside CheckNShow. A reward is only remembered, and the hidden or failed
// report then decides the result. In the first case told goes from click to click, success; in the
// third the failed display wins over the reward and gives fail.
TEST_F(AdContractTest, ARewardedShowClicksAtOnceThenTellsExactlyOneResult) {
    struct Case {
        const char* name;
        bool reward;
        bool displayFails;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"rewarded, then hidden", true, false, {"click", "success"}},
        {"hidden without reward", false, false, {"click", "fail"}},
        {"display failed after a reward", true, true, {"click", "fail"}},
    };
    ReadyAds();
    for (const Case& c : cases) {
        told.clear();
        // The previous case used up its ad, so readiness is restored for each case.
        sdk->ready[AdKind::Rewarded] = true;
        ASSERT_TRUE(rewarded().CheckNShow(click, success, fail)) << c.name;
        EXPECT_EQ(told, std::vector<std::string>{"click"}) << c.name;
        EXPECT_TRUE(rewarded().IsShowing) << c.name;
        if (c.reward) sdk->listener->OnRewardReceived(unit(AdKind::Rewarded));
        frames(3);
        EXPECT_EQ(told.size(), 1u) << c.name << ": nothing before the hide";
        if (c.displayFails) {
            sdk->ready[AdKind::Rewarded] = false;
            sdk->listener->OnAdDisplayFailed(AdKind::Rewarded, unit(AdKind::Rewarded), {"broken", ""});
        } else {
            Hide(AdKind::Rewarded);
        }
        frames(1);
        EXPECT_EQ(told, c.told) << c.name;
        EXPECT_FALSE(rewarded().IsShowing) << c.name;
        // The close callback is dropped once used, so a further report has nobody left to tell.
        EXPECT_FALSE(rewarded().OnRewardVideoAdClose) << c.name;
        // The remembered reward is cleared too, or it would carry over to the next show.
        EXPECT_FALSE(rewarded().RewardSuccess.load()) << c.name;
        // The reports after a show belong to no load, so they must not push the count of running
        // loads below zero.
        EXPECT_GE(ads().LoadingCount, 0) << c.name;
        // 2.5 s cover a load check, so the reload after the show is included in the wait for a
        // second result.
        frames(25);
        EXPECT_EQ(told, c.told) << c.name << ": exactly one result";
    }
}

TEST_F(AdContractTest, ASecondTapWhileShowingIsRefusedAndKeepsTheFirstCallersResult) {
    ReadyAds();
    ASSERT_TRUE(rewarded().CheckNShow(click, success, fail));
    // One counter serves all three callbacks of the second caller, so a call to any of them would
    // show. The refused call must also leave the first caller's stored callbacks alone.
    int second = 0;
    EXPECT_FALSE(rewarded().CheckNShow([&] { ++second; }, [&] { ++second; }, [&] { ++second; }));
    sdk->listener->OnRewardReceived(unit(AdKind::Rewarded));
    Hide(AdKind::Rewarded);
    frames(1);
    EXPECT_EQ(told, (std::vector<std::string>{"click", "success"}));
    EXPECT_EQ(second, 0);
}

TEST_F(AdContractTest, ARewardFromAnEarlierShowDoesNotPayTheNextOne) {
    ReadyAds();
    // A reward reported outside a show (late, from the SDK's thread) is dropped at the next show.
    std::thread([&] { sdk->listener->OnRewardReceived(unit(AdKind::Rewarded)); }).join();
    // Joining the thread first makes sure the reward was reported before this show begins. The
    // show then starts without it, so hiding the ad gives fail.
    ASSERT_TRUE(rewarded().CheckNShow(click, success, fail));
    Hide(AdKind::Rewarded);
    frames(1);
    EXPECT_EQ(told, (std::vector<std::string>{"click", "fail"}));
}

TEST_F(AdContractTest, ADirectShowWithoutAnAdAnswersFalseOnTheNextFrame) {
    ReadyAds();
    sdk->ready[AdKind::Rewarded] = false;
    std::vector<bool> results;
    // Show is called without CheckNShow here, so the test sets the close callback itself. Its
    // argument tells whether a reward was earned.
    rewarded().OnRewardVideoAdClose = [&](bool r) { results.push_back(r); };
    rewarded().Show();
    // The answer waits for the next frame even though the outcome is already known, so the
    // callback does not run inside the caller's own Show call.
    EXPECT_TRUE(results.empty());
    frames(1);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(rewarded().IsShowing);
}

TEST_F(AdContractTest, HiddenReportsFromAnotherThreadReachTheGameInTheNextFrame) {
    ReadyAds();
    ASSERT_TRUE(rewarded().CheckNShow(click, success, fail));
    std::thread([&] {
        // The reward is reported before the hide because the hide settles the result with whatever
        // has been remembered by then.
        sdk->listener->OnRewardReceived(unit(AdKind::Rewarded));
        sdk->listener->OnAdHidden(AdKind::Rewarded, unit(AdKind::Rewarded));
    }).join();
    // The thread has ended, so both reports are in, yet told still holds only the click: callbacks
    // wait for the main thread's next frame.
    EXPECT_EQ(told.size(), 1u);
    frames(1);
    EXPECT_EQ(told, (std::vector<std::string>{"click", "success"}));
}

TEST_F(AdContractTest, AShownSlotIsQueuedForOneNewLoad) {
    ReadyAds();
    ASSERT_TRUE(rewarded().CheckNShow(click, success, fail));
    Hide(AdKind::Rewarded);
    // A repeated report must not queue the slot twice.
    sdk->listener->OnAdHidden(AdKind::Rewarded, unit(AdKind::Rewarded));
    frames(2);
    ASSERT_TRUE(ads().RewardVideoAdLoadQueue.has_value());
    const std::size_t queued = ads().RewardVideoAdLoadQueue->size();
    const std::size_t loads = sdk->callsNamed("load rewarded").size();
    // After two frames the reload may still wait in the queue or may already have been sent, so
    // the sum is checked: 1 first load plus 1 reload make 2, wherever the second one stands.
    EXPECT_EQ(queued + loads, 2u) << "the first load and one reload";
    frames(25);
    EXPECT_EQ(sdk->callsNamed("load rewarded").size(), 2u);
}

TEST_F(AdContractTest, TheInterstitialClosesThroughItsCallbackWhetherOrNotAnAdIsReady) {
    ReadyAds();
    int closes = 0;
    // While this ad is open a second Show is refused, and its callback must neither run nor
    // replace the first one.
    ASSERT_TRUE(interstitial().Show([&] { ++closes; }));
    EXPECT_TRUE(interstitial().IsShowing);
    int second = 0;
    EXPECT_FALSE(interstitial().Show([&] { ++second; }));
    Hide(AdKind::Interstitial);
    frames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(interstitial().IsShowing);

    // None ready: the close callback comes from the main-thread queue, not at once.
    sdk->ready[AdKind::Interstitial] = false;
    interstitial().OnInterstitialClose = [&] { ++closes; };
    // With no ad ready Show still returns true, because the caller is promised a close and can
    // carry on from that callback in both situations.
    EXPECT_TRUE(interstitial().Show());
    EXPECT_EQ(closes, 1);
    frames(1);
    EXPECT_EQ(closes, 2);
}

// A Show before initialisation makes no banner call to the SDK. The wish is remembered and
// decides, once the banner is created, between refreshing and showing it or stopping and hiding
// it.
TEST_F(AdContractTest, TheBannerIsMadeHiddenUnlessAScreenAskedForItFirst) {
    for (bool askedFirst : {false, true}) {
        ADManager::ResetForTests();
        ADManagerContext context;
        // The fixture's pointer is replaced along with the context's, so the calls read below
        // belong to this round alone.
        context.Sdk = sdk = std::make_shared<FakeAdSdk>();
        ADManager::Configure(context);
        ads().Init();
        if (askedFirst) ads().TheBannerViewStructs[0].Show();
        EXPECT_TRUE(sdk->callsNamed("banner").empty());
        sdk->listener->OnSdkInitialized(true);
        frames(2);
        const auto expected = askedFirst
                                  ? std::vector<std::string>{"banner create", "banner refresh start", "banner show"}
                                  : std::vector<std::string>{"banner create", "banner refresh stop", "banner hide"};
        EXPECT_EQ(sdk->callsNamed("banner"), expected) << askedFirst;
        engine.destroy(ads().gameObject());
        frames(1);
    }
}

TEST_F(AdContractTest, BannerHeightInCanvasUnits) {
    struct Case {
        int h;
        float d, c, a;
        int expected;
    };
    // A zero or NaN input must give a height of 0, since converting NaN to an integer has no
    // defined result in C++. Among the other cases, 285 and 320 both give 89 while 160 gives 50,
    // so the height does not keep growing with the second argument.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {1280, 320.0f, 1280.0f, 50.0f, 89},
        {1280, 160.0f, 1280.0f, 50.0f, 50},
        {1280, 285.0f, 1280.0f, 50.0f, 89},
        {1280, 0.0f, 1280.0f, 50.0f, 0},
        {0, 320.0f, 1280.0f, 50.0f, 0},
        {1280, 320.0f, 1280.0f, nan, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ADManager::CalculateBannerHeight(c.h, c.d, c.c, c.a), c.expected) << c.h << " " << c.d << " " << c.a;
}

TEST_F(AdContractTest, EveryPaidAdSendsOneRevenueRecordAndOneImpressionOfSixParameters) {
    ReadyAds();
    AdInfo info{ADManager::kRewardedUnitID, "network-a", "placement-1", "REWARDED", 0.0125};
    // No frame is stepped after the join, so both records are made during the report itself, on
    // the thread that reports it.
    std::thread([&] { sdk->listener->OnAdRevenuePaid(AdKind::Rewarded, info.AdUnitIdentifier, info); }).join();
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].Currency, "USD");
    EXPECT_EQ(revenue[0].Revenue, 0.0125);
    EXPECT_EQ(revenue[0].NetworkName, "network-a");
    EXPECT_EQ(revenue[0].Placement, "placement-1");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].first, "ad_impression");
    // Order and types count as well: the value stays a number while the other five parameters are
    // strings.
    const std::vector<AdImpressionParam> expected = {
        {"ad_platform", std::string(ADManager::kMediationPlatform)}, {"ad_source", std::string("network-a")},
        {"ad_unit_name", std::string(ADManager::kRewardedUnitID)},   {"ad_format", std::string("REWARDED")},
        {"value", 0.0125},                                           {"currency", std::string("USD")}};
    EXPECT_EQ(impressions[0].second, expected);
}

}  // namespace
}  // namespace Trelix6::test
