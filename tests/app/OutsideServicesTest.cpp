/*
 * Runs the whole game, in part against a local HTTP server, and checks its dealings with the
 * outside: queued level reports, the banner feed and rewarded ads. The server's handlers record
 * what they receive, and the tests compare the records with what the game should have sent. A last
 * test needs no game and checks the service options of the command line.
 */
#include <mutex>

#include "AppFixture.h"
#include "data/save/PackedWebAPIRequestQueue.h"
#include "data/user/UserData.h"
#include "engine/net/LoopbackServer.h"
#include "services/ads/ADManager.h"
#include "services/banner/GameMasterManager.h"

using namespace Trelix6;

namespace {

class OutsideServicesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The group keeps the path after /api3/, so one route records any report as its path, a
        // space and the body.
        server.http().Post(R"(/api3/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's own threads, hence the lock before the list grows.
            std::lock_guard lock(mutex);
            reports.push_back(req.matches[1].str() + " " + req.body);
            res.set_content(R"({"STATUS":true})", "application/json");
        });
        server.http().Post("/api/HouseBannerGet_TX6", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            bannerRequests.push_back(req.body);
            res.set_content(R"({"RESDATA":{"BANNERS":[]},"STATUS":"OK"})", "application/json");
        });
        server.start();
    }
    void TearDown() override {
        // The app goes first, while the server it may still be calling is up. The server must then
        // stop before the members are destroyed, since its handlers use the mutex and the lists,
        // which go before it.
        app.reset();
        server.stop();
        AppFixture::TearDown();
    }
    // Gives 0 both for an empty queue and for a save that has none.
    std::size_t QueueSize() {
        const auto& local = UserData::Instance().ThePackedLocalOnlyData();
        return local && local->TheWebAPIRequestQueue && local->TheWebAPIRequestQueue->TheQueue
                   ? local->TheWebAPIRequestQueue->TheQueue->size()
                   : 0;
    }

    LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> reports;
    std::vector<std::string> bannerRequests;
};

TEST_F(OutsideServicesTest, AReportQueuedOfflineReachesTheServerAfterTheRestart) {
    start(options("US"));
    runTitle();
    ASSERT_EQ(state(), "Game");
    EXPECT_EQ(QueueSize(), 1u);
    frames(10);
    app.reset();  // the process ends before anything was sent
    EXPECT_TRUE(reports.empty());

    GameOptions online = options("US");
    online.Services.ApiUrl = server.url();
    // The second start finds the entry saved by the first, now with an address to send it to.
    start(online);
    for (int i = 0; i < 400 && reports.empty(); ++i) frames(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("LevelSet_6/index/format/json ", 0), 0u) << reports[0];
    EXPECT_NE(reports[0].find("\"level\":0"), std::string::npos) << reports[0];
    // Gives the game a few frames to take in the answer, after which the entry must have left the
    // queue.
    frames(5);
    EXPECT_EQ(QueueSize(), 0u);
}

TEST_F(OutsideServicesTest, TheBannerFeedAsksTheConfiguredHost) {
    GameOptions o = options("kr");
    o.Services.BannerUrl = server.url();
    start(o);
    runTitle();
    ASSERT_EQ(bannerRequests.size(), 1u);
    // The lower-case "kr" of the options is sent as "KR".
    EXPECT_EQ(bannerRequests[0], R"({"market_div":"AOS","bundle_id":"com.trelix.game","nation":"KR"})");
    EXPECT_TRUE(GameMasterManager::Instance().IsFeedDone());
}

TEST_F(OutsideServicesTest, ARewardedAdInTheGamePaysOut) {
    GameOptions o = options("US");
    o.Services.Ads = "auto";
    start(o);
    runTitle();
    auto& slot = Net::Orvane::Service::ADManager::Instance().TheRewardVideoAdStructs[0];
    for (int i = 0; i < 700 && !slot.IsShowable(); ++i) frames(1);
    ASSERT_TRUE(slot.IsShowable());
    std::vector<std::string> told;
    ASSERT_TRUE(slot.CheckNShow([&] { told.push_back("click"); }, [&] { told.push_back("success"); },
                                [&] { told.push_back("fail"); }));
    EXPECT_NE(app->Engine().find("AdOverlay"), nullptr);
    EXPECT_TRUE(app->Engine().suspended());
    // Frames still carry the ad to its end while the engine is suspended. The wait ends at two
    // callbacks, and a "fail" among them would break the comparison.
    for (int i = 0; i < 400 && told.size() < 2; ++i) frames(1);
    EXPECT_EQ(told, (std::vector<std::string>{"click", "success"}));
    EXPECT_FALSE(app->Engine().suspended());
}

TEST(ServiceOptionsTest, TheCommandLineSetsTheServicesAndRefusesBadValues) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string ads, cloud, api, banner;
    };
    // Without arguments ads are "auto" and the cloud is "file". The trailing slash of an address
    // is dropped, and ftp and file addresses are refused.
    const std::vector<Case> cases = {
        {{}, true, "auto", "file", "", ""},
        {{"--ads", "manual", "--cloud", "off"}, true, "manual", "off", "", ""},
        {{"--api-url", "http://127.0.0.1:8080/", "--banner-url", "https://banners.test"}, true, "auto", "file",
         "http://127.0.0.1:8080", "https://banners.test"},
        {{"--ads", "sometimes"}, false, "", "", "", ""},
        {{"--cloud", "drive"}, false, "", "", "", ""},
        {{"--api-url", "ftp://127.0.0.1"}, false, "", "", "", ""},
        {{"--banner-url", "file:///etc"}, false, "", "", "", ""},
        {{"--api-url"}, false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = GameOptions::Parse(c.args, error);
        ASSERT_EQ(parsed.has_value(), c.ok) << (c.args.empty() ? "" : c.args[0]) << ": " << error;
        if (!parsed) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(parsed->Services.Ads, c.ads);
        EXPECT_EQ(parsed->Services.Cloud, c.cloud);
        EXPECT_EQ(parsed->Services.ApiUrl, c.api);
        EXPECT_EQ(parsed->Services.BannerUrl, c.banner);
    }
}

}  // namespace
