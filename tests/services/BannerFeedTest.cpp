/*
 * Runs the banner feed against the test's own HTTP server and a cache folder. A start posts one
 * request, stores the banner list and chooses a banner whose image is already on disk; images not
 * yet there are downloaded one at a time for a later start. A test sets the reply, calls StartFeed
 * and then usually Settle, which steps frames until request and downloads are over. To start
 * again, a test destroys the feed's object, steps a frame and resets the singleton, while the
 * files on disk stay.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "engine/base/TempDir.h"
#include "framework/halcyx/HalcyxHelper.h"
#include "services/ServicesFixture.h"
#include "services/banner/GameMasterManager.h"

namespace Trelix6::test {
namespace {

using namespace std::chrono_literals;

// Each inner pair begins with a string, so the nested braces become a JSON object and not a list
// of lists.
nlohmann::json Banner(const std::string& useYn, const std::string& url, const std::string& target = "https://t/") {
    return {{"banner_seq_app", 1}, {"market_div", "AOS"}, {"bundle_id", "x"},     {"use_yn", useYn},
            {"sort_period", 0},    {"app_url", ""},       {"banner_type", "img"}, {"banner_url", url},
            {"target_url", target}};
}

class BannerFeedTest : public ServicesFixture {
protected:
    BannerFeedTest() {
        GameMasterManager::ResetForTests();
        // Handlers run on the server's own threads, so the list of request bodies is guarded by
        // the mutex and the download counters are atomic.
        server.http().Post("/api/HouseBannerGet_TX6", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            requestBodies.push_back(req.body);
            res.status = replyStatus;
            res.set_content(reply, "application/json");
        });
        server.http().Get(R"(/img/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The lock covers only the count. If it were held through the sleep, downloads
                // running side by side would wait here and maxInFlight could not reveal them.
                std::lock_guard lock(mutex);
                ++downloads[req.matches[1].str()];
            }
            const int now = ++inFlight;
            maxInFlight = std::max(maxInFlight.load(), now);
            if (slowImages) std::this_thread::sleep_for(150ms);
            // The body ends in the image's name, so each file can be told apart: with the default
            // size, image a is 100 times p followed by a.
            res.set_content(std::string(imageBytes, 'p') + req.matches[1].str(), "image/png");
            --inFlight;
        });
        server.start();
    }
    ~BannerFeedTest() override { GameMasterManager::ResetForTests(); }

    void StartFeed(const std::string& host) {
        GameMasterManagerContext context;
        context.Http = http;
        context.Files = files;
        context.BannerHost = host;
        context.ApplicationIdentifier = "com.trelix.game";
        context.CountryCode = [] { return std::string("US"); };
        // The default images of about 100 bytes stay below this cap, and the oversize test goes
        // above it with 10000.
        context.ImageMaxBytes = 4096;
        GameMasterManager::Configure(context);
        GameMasterManager::Instance().Init();
    }
    GameMasterManager& feed() { return GameMasterManager::Instance(); }
    std::string img(const std::string& name) { return server.url("/img/" + name + ".png"); }
    // The cached file is named by the MD5 of the full address alone, without an extension.
    std::filesystem::path ImageFile(const std::string& url) {
        return folders.cache / Net::Orvane::Halcyx::HalcyxHelper::Md5Sum(url);
    }
    void SetReply(const std::vector<nlohmann::json>& banners) {
        reply = nlohmann::json{{"RESDATA", {{"BANNERS", nlohmann::json(banners)}}}, {"STATUS", "OK"}}.dump();
    }
    // The feed's request has ended and every image download with it.
    void Settle() {
        // All three conditions are needed: the request can be done while images still wait, and
        // between two downloads none is running although the queue is not empty.
        ASSERT_TRUE(framesUntil([&] { return feed().IsFeedDone() && !feed().IsDownloading() && feed().QueuedDownloads() == 0; }));
        frames(2);
    }

    std::mutex mutex;
    std::vector<std::string> requestBodies;
    std::string reply = "{}";
    int replyStatus = 200;
    std::atomic<int> inFlight{0}, maxInFlight{0};
    std::map<std::string, int> downloads;
    bool slowImages = false;
    std::size_t imageBytes = 100;
};

TEST_F(BannerFeedTest, TheRequestBodyListsMarketBundleAndNationInOrder) {
    SetReply({});
    StartFeed(server.url());
    Settle();
    ASSERT_EQ(requestBodies.size(), 1u);
    // The body is compared as text because the order of members counts. A plain nlohmann object
    // would sort them by name and put bundle_id first.
    EXPECT_EQ(requestBodies[0], R"({"market_div":"AOS","bundle_id":"com.trelix.game","nation":"US"})");
    EXPECT_FALSE(feed().TheActiveBanner);
}

TEST_F(BannerFeedTest, AFreshRunChoosesTheFirstUsableBannerWhoseImageIsOnDisk) {
    // All three images are on disk, so the choice rests on the list: a is switched off by its "N",
    // b is the first one left, and c comes too late.
    SetReply({Banner("N", img("a")), Banner("Y", img("b")), Banner("Y", img("c"))});
    for (const char* name : {"a", "b", "c"}) TempDir::writeFile(ImageFile(img(name)), "png");
    StartFeed(server.url());
    Settle();
    ASSERT_TRUE(feed().TheActiveBanner);
    EXPECT_EQ(feed().TheActiveBanner->banner_url, img("b"));
    // The cache file is JSON and holds the list.
    const auto cache = nlohmann::json::parse(TempDir::readFile(folders.cache / "ovgm.bin"));
    // The stored list is the full one, including the banner that was switched off.
    EXPECT_EQ(cache["TheBanners"].size(), 3u);
}

TEST_F(BannerFeedTest, MissingImagesDownloadOneAtATimeUnderTheMd5OfTheirAddress) {
    // The third banner repeats the address of the first, so three banners must lead to just two
    // downloads.
    SetReply({Banner("Y", img("a")), Banner("Y", img("b")), Banner("Y", img("a"))});
    slowImages = true;
    StartFeed(server.url());
    Settle();
    EXPECT_FALSE(feed().TheActiveBanner) << "the choice was made before any image arrived";
    EXPECT_EQ(maxInFlight.load(), 1);
    EXPECT_EQ(downloads, (std::map<std::string, int>{{"a", 1}, {"b", 1}})) << "each address once";
    for (const char* name : {"a", "b"}) {
        const auto file = ImageFile(img(name));
        // An MD5 written in hexadecimal has 32 digits.
        EXPECT_EQ(file.filename().string().size(), 32u);
        EXPECT_EQ(TempDir::readFile(file), std::string(100, 'p') + name);
    }
    // The next start finds them and shows the first.
    engine.destroy(feed().gameObject());
    frames(1);
    GameMasterManager::ResetForTests();
    StartFeed(server.url());
    Settle();
    ASSERT_TRUE(feed().TheActiveBanner);
    EXPECT_EQ(feed().TheActiveBanner->banner_url, img("a"));
}

TEST_F(BannerFeedTest, ASlowImageIsNeverChosenHalfWritten) {
    // In async mode frames go on while the image is on its way, so the test can look at the disk
    // in the middle of a download.
    http->setMode(engine::HttpClient::Mode::Async);
    SetReply({Banner("Y", img("slow"))});
    slowImages = true;
    StartFeed(server.url());
    const auto file = ImageFile(img("slow"));
    bool sawDownload = false;
    // The loop ends as soon as the file appears, or after 400 rounds so that a lost download
    // cannot hang the test.
    for (int i = 0; i < 400 && !std::filesystem::exists(file); ++i) {
        if (feed().IsDownloading()) {
            sawDownload = true;
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        frames(1);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(sawDownload);
    EXPECT_TRUE(std::filesystem::exists(file));
    // The bytes are collected under a ".part" name, which must be gone once the finished file
    // exists.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

TEST_F(BannerFeedTest, BadRepliesGiveNoBannersAndOnlyWebAddressesAreFetched) {
    struct Case {
        const char* name;
        std::string reply;
    };
    // One malformed entry spoils the whole list: in that case banner a is usable by itself, yet
    // nothing is fetched for it.
    const std::vector<Case> cases = {
        {"no RESDATA", R"({"STATUS":"OK"})"},
        {"no BANNERS", R"({"RESDATA":{}})"},
        {"BANNERS not a list", R"({"RESDATA":{"BANNERS":5}})"},
        {"malformed entry", nlohmann::json{{"RESDATA", {{"BANNERS", {Banner("Y", img("a")), 7}}}}}.dump()},
        {"wrong member type", R"({"RESDATA":{"BANNERS":[{"use_yn":1}]}})"},
        {"not web addresses",
         nlohmann::json{{"RESDATA", {{"BANNERS", {Banner("Y", "file:///etc/hostname"), Banner("Y", "ftp://x/y")}}}}}
             .dump()},
    };
    for (const Case& c : cases) {
        GameMasterManager::ResetForTests();
        reply = c.reply;
        StartFeed(server.url());
        Settle();
        EXPECT_FALSE(feed().TheActiveBanner) << c.name;
        // The maximum is not reset between cases, so a download in any earlier case would show
        // here too.
        EXPECT_EQ(maxInFlight.load(), 0) << c.name;
        engine.destroy(feed().gameObject());
        frames(1);
    }
}

TEST_F(BannerFeedTest, AFailedOrUnreadableReplyKeepsTheCachedList) {
    SetReply({Banner("Y", img("a"))});
    TempDir::writeFile(ImageFile(img("a")), "png");
    StartFeed(server.url());
    Settle();
    ASSERT_TRUE(feed().TheActiveBanner);
    // The image and the cached list from the first start stay on disk. Status 500 is a failed
    // request and logs an error, while 200 with HTML is a delivered but unreadable reply and logs
    // none; both fall back to the cached banner.
    for (int status : {500, 200}) {
        engine.destroy(feed().gameObject());
        frames(1);
        GameMasterManager::ResetForTests();
        replyStatus = status;
        reply = "<html>not json</html>";
        engine::LogCapture log;
        StartFeed(server.url());
        Settle();
        ASSERT_TRUE(feed().TheActiveBanner) << status;
        EXPECT_EQ(feed().TheActiveBanner->banner_url, img("a")) << status;
        EXPECT_EQ(log.count(": Error: "), status == 500 ? 1 : 0) << status;
    }
}

TEST_F(BannerFeedTest, AnImageOverItsCapIsDroppedAndOfflineLogsOneError) {
    // The image has 10003 bytes against a cap of 4096, so neither the finished file nor the
    // partial one may remain.
    imageBytes = 10000;
    SetReply({Banner("Y", img("big"))});
    StartFeed(server.url());
    Settle();
    EXPECT_FALSE(std::filesystem::exists(ImageFile(img("big"))));
    EXPECT_FALSE(std::filesystem::exists(ImageFile(img("big")).string() + ".part"));

    engine.destroy(feed().gameObject());
    frames(1);
    GameMasterManager::ResetForTests();
    engine::LogCapture log;
    StartFeed("");
    Settle();
    EXPECT_EQ(log.count(": Error: "), 1);
    // The one body belongs to the first start, so the second start sent no request.
    EXPECT_EQ(requestBodies.size(), 1u);
}

}  // namespace
}  // namespace Trelix6::test
