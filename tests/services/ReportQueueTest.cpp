#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "data/save/PackedWebAPIRequestQueue.h"
#include "services/report/AccountManager.h"
#include "services/report/NetworkHelper.h"
#include "services/ServicesFixture.h"

namespace Trelix6::test {
namespace {

using Orvane::AccountManager;
using Orvane::NetworkHelper;
using namespace std::chrono_literals;

StageResultReport SampleReport(bool success = false) {
    StageResultReport r;
    r.BundleID = "net.orvane.trelix";
    r.Muid = "player-1";
    r.Version = "1.2.3A";
    r.Level = 12;
    r.IsSuccess = success;
    r.BallCount = 30;
    r.TurnDownCount = 7;
    r.BallDataID = "BAL003";
    r.LevelGold = 150;
    r.Nation = "US";
    r.LastChanceCount = 1;
    r.DestroyedBlockCount = 40;
    r.TotalBlockCount = 44;
    r.Score = 9100;
    r.Item1UseCount = 1;
    r.Item2UseCount = 2;
    r.Item3UseCount = 3;
    r.Item4UseCount = 4;
    r.Item5UseCount = 5;
    return r;
}

// What the API host received.
struct Received {
    std::string method, path, contentType, body;
};

class ReportQueueTest : public ServicesFixture {
protected:
    ReportQueueTest() { ResetServices(); }
    ~ReportQueueTest() override { ResetServices(); }
    static void ResetServices() {
        NetworkHelper::ResetForTests();
        AccountManager::ResetForTests();
    }

    void StartSender(const std::string& apiUri, std::chrono::milliseconds timeout = 20000ms) {
        Orvane::NetworkHelperContext context;
        context.Http = http;
        context.ApiUri = apiUri;
        context.RequestTimeout = timeout;
        NetworkHelper::Configure(context);
        Start();
        NetworkHelper::Instance().Init();
    }
    void ServeReplies(std::function<void(httplib::Response&)> reply) {
        server.http().Post(R"(/api3/.*)", [this, reply](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                received.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body});
            }
            reply(res);
        });
        server.start();
    }
    std::size_t QueueSize() {
        const auto& q = UserData::Instance().ThePackedLocalOnlyData()->TheWebAPIRequestQueue;
        return q && q->TheQueue ? q->TheQueue->size() : 0;
    }
    std::size_t ReceivedCount() {
        std::lock_guard lock(mutex);
        return received.size();
    }

    std::mutex mutex;
    std::vector<Received> received;
};

TEST_F(ReportQueueTest, TheReportGoesOutAsOneJsonObjectOfNineteenTypedMembers) {
    ServeReplies([](httplib::Response& res) { res.set_content(R"({"STATUS":true})", "application/json"); });
    StartSender(server.url());
    std::vector<bool> results;
    AccountManager::Instance().LevelSet(SampleReport(false), [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(framesUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(QueueSize(), 0u);

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/api3/LevelSet_6/index/format/json");
    EXPECT_EQ(received[0].contentType, "application/json");
    const auto body = nlohmann::json::parse(received[0].body);
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body.size(), 19u);
    const std::vector<std::pair<const char*, std::string>> strings = {
        {"bundle_id", "net.orvane.trelix"}, {"muid", "player-1"}, {"version", "1.2.3A"},
        {"sueccessyn", "N"}, {"balltype", "BAL003"}, {"nation", "US"}};
    for (const auto& [name, value] : strings) {
        ASSERT_TRUE(body.contains(name)) << name;
        EXPECT_TRUE(body[name].is_string()) << name;
        EXPECT_EQ(body[name], value) << name;
    }
    const std::vector<std::pair<const char*, int>> numbers = {
        {"level", 12}, {"ballcnt", 30}, {"downcnt", 7}, {"levelgold", 150}, {"lastchance", 1},
        {"breakblock", 40}, {"totalblock", 44}, {"score", 9100}, {"item1", 1}, {"item2", 2},
        {"item3", 3}, {"item4", 4}, {"item5", 5}};
    for (const auto& [name, value] : numbers) {
        ASSERT_TRUE(body.contains(name)) << name;
        EXPECT_TRUE(body[name].is_number_integer()) << name;
        EXPECT_EQ(body[name], value) << name;
    }
    EXPECT_EQ(AccountManager::LevelSetBody(SampleReport(true))["sueccessyn"], "Y");
}

TEST_F(ReportQueueTest, ThreeNetworkFailuresThenASuccessAreToldFiveSecondsApart) {
    std::atomic<int> connections{0};
    RawLoopbackServer flaky([&](int s) {
        RawLoopbackServer::readHead(s);
        if (connections++ < 3) {
            RawLoopbackServer::reset(s);
            return;
        }
        const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 15\r\nConnection: close\r\n\r\n"
            R"({"STATUS":true})";
        ::send(s, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(s);
    });
    StartSender(flaky.url());
    std::vector<bool> results;
    std::vector<double> times;
    AccountManager::Instance().LevelSet(SampleReport(), [&](bool ok) {
        results.push_back(ok);
        times.push_back(realtime());
    });
    ASSERT_TRUE(framesUntil([&] { return results.size() == 4; }));
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, true}));
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 5.0 - 1e-6) << i;
        EXPECT_LE(times[i] - times[i - 1], 5.0 + 3 * kDt) << i;
    }
    EXPECT_EQ(QueueSize(), 0u);
}

TEST_F(ReportQueueTest, AnyReplyRemovesTheItemAndTellsTheCallerWhatItsBodySays) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        const char* type;
        std::vector<bool> told;
        int errorLogs;
    };
    const std::vector<Case> cases = {
        {"status true", 200, R"({"STATUS":true,"RESDATA":{}})", "application/json", {true}, 0},
        {"status false", 200, R"({"STATUS":false})", "application/json", {}, 0},
        {"no status", 200, R"({"RESDATA":1})", "application/json", {}, 0},
        {"500 with json", 500, R"({"STATUS":true})", "application/json", {true}, 0},
        {"500 with html", 500, "<html>Internal Server Error</html>", "text/html", {false}, 1},
        {"malformed json", 200, R"({"STATUS":tr)", "application/json", {false}, 1},
        {"empty 404", 404, "", "text/plain", {false}, 1},
    };
    std::size_t next = 0;
    ServeReplies([&](httplib::Response& res) {
        const Case& c = cases[next];
        res.status = c.status;
        res.set_content(c.body, c.type);
    });
    StartSender(server.url());
    for (; next < cases.size(); ++next) {
        const Case& c = cases[next];
        engine::LogCapture log;
        std::vector<bool> told;
        const std::size_t before = ReceivedCount();
        AccountManager::Instance().LevelSet(SampleReport(), [&](bool ok) { told.push_back(ok); });
        ASSERT_TRUE(framesUntil([&] { return QueueSize() == 0; })) << c.name;
        frames(2);
        EXPECT_EQ(ReceivedCount(), before + 1) << c.name;
        EXPECT_EQ(told, c.told) << c.name;
        EXPECT_EQ(static_cast<int>(log.errors().size()), c.errorLogs) << c.name;
    }
}

TEST_F(ReportQueueTest, ANetworkFailureKeepsTheItemForTheNextCheck) {
    struct Case {
        const char* name;
        std::string url;
        std::chrono::milliseconds timeout;
    };
    server.http().Post(R"(/api3/.*)", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(600ms);
        res.set_content(R"({"STATUS":true})", "application/json");
    });
    server.start();
    RawLoopbackServer truncator([](int s) {
        RawLoopbackServer::readHead(s);
        const std::string part = "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n{\"STATUS\":tr";
        ::send(s, part.data(), part.size(), MSG_NOSIGNAL);
        ::close(s);
    });
    RawLoopbackServer resetter([](int s) {
        RawLoopbackServer::readHead(s);
        RawLoopbackServer::reset(s);
    });
    const std::vector<Case> cases = {
        {"time-out", server.url(), 100ms},
        {"refused", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()), 2000ms},
        {"truncated body", truncator.url(), 2000ms},
        {"connection reset", resetter.url(), 2000ms},
    };
    for (const Case& c : cases) {
        ResetServices();
        UserData::ResetForTests();
        StartSender(c.url, c.timeout);
        engine::LogCapture log;
        std::vector<bool> told;
        AccountManager::Instance().LevelSet(SampleReport(), [&](bool ok) { told.push_back(ok); });
        ASSERT_TRUE(framesUntil([&] { return !told.empty(); })) << c.name;
        EXPECT_EQ(told, std::vector<bool>{false}) << c.name;
        EXPECT_EQ(QueueSize(), 1u) << c.name;
        EXPECT_TRUE(log.contains("Something went wrong, and returned error: \n")) << c.name;
        engine.destroy(NetworkHelper::Instance().gameObject());
        frames(1);
    }
}

TEST_F(ReportQueueTest, OfflineReportsWaitInTheDeviceOnlyRecordAndGoOutAfterARestart) {
    StartSender("");
    EXPECT_FALSE(NetworkHelper::IsInternetConnection());
    bool told = false;
    AccountManager::Instance().LevelSet(SampleReport(), [&](bool) { told = true; });
    frames(200);
    EXPECT_FALSE(told);
    EXPECT_EQ(QueueSize(), 1u);
    Flush();
    const auto lod = MessagePackCodec::Deserialize<PackedLocalOnlyData>(ReadFileBytes(PersistentFile("/lod"))).Record;
    ASSERT_TRUE(lod && lod->TheWebAPIRequestQueue && lod->TheWebAPIRequestQueue->TheQueue);
    ASSERT_EQ(lod->TheWebAPIRequestQueue->TheQueue->size(), 1u);

    // The process ends without sending; the next one starts with a server.
    engine.destroy(NetworkHelper::Instance().gameObject());
    frames(1);
    ResetServices();
    UserData::ResetForTests();
    ServeReplies([](httplib::Response& res) { res.set_content(R"({"STATUS":true})", "application/json"); });
    StartSender(server.url());
    EXPECT_EQ(QueueSize(), 1u);
    ASSERT_TRUE(framesUntil([&] { return QueueSize() == 0; }));
    EXPECT_EQ(ReceivedCount(), 1u);
    EXPECT_EQ(nlohmann::json::parse(received[0].body)["level"], 12);
}

TEST_F(ReportQueueTest, AQueueBesideAnUnreadablePlayerRecordIsStillSentAfterTheStart) {
    // "/upd" is damaged: the new player record must not drop the report queued in "/lod".
    WriteFileBytes(PersistentFile("/upd"), {0x01, 0x02, 0x03});
    PackedLocalOnlyData lod;
    lod.DataVersion = PackedUserData::kCurrentDataVersion;
    lod.TheWebAPIRequestQueue = std::make_shared<PackedWebAPIRequestQueue>();
    auto item = std::make_shared<PackedWebAPIRequestQueueItem>();
    item->URL = AccountManager::kLevelSetPath;
    item->Method = "POST";
    item->BodyJsonString = AccountManager::LevelSetBody(SampleReport()).dump();
    lod.TheWebAPIRequestQueue->TheQueue.emplace();
    lod.TheWebAPIRequestQueue->TheQueue->push_back(item);
    WriteFileBytes(PersistentFile("/lod"), MessagePackCodec::Serialize(&lod));
    ServeReplies([](httplib::Response& res) { res.set_content(R"({"STATUS":true})", "application/json"); });
    StartSender(server.url());
    ASSERT_TRUE(framesUntil([&] { return ReceivedCount() == 1; }));
}

TEST_F(ReportQueueTest, TwoReportsGoOutInOrderAtLeastACheckApart) {
    std::vector<double> arrivals;
    ServeReplies([](httplib::Response& res) { res.set_content(R"({"STATUS":true})", "application/json"); });
    StartSender(server.url());
    std::vector<int> order;
    StageResultReport first = SampleReport(), second = SampleReport();
    second.Level = 13;
    AccountManager::Instance().LevelSet(first, [&](bool) {
        order.push_back(12);
        arrivals.push_back(realtime());
    });
    AccountManager::Instance().LevelSet(second, [&](bool) {
        order.push_back(13);
        arrivals.push_back(realtime());
    });
    ASSERT_TRUE(framesUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{12, 13}));
    EXPECT_GE(arrivals[1] - arrivals[0], 5.0 - 1e-6);
}

TEST_F(ReportQueueTest, AReplyRemovesTheHeadOnlyWhenItIsStillTheItemSent) {
    ServeReplies([](httplib::Response& res) { res.set_content(R"({"STATUS":true})", "application/json"); });
    StartSender(server.url());
    AccountManager::Instance().LevelSet(SampleReport(), {});
    // The sender has sent it; before the reply is handled the record is replaced (a cloud load).
    ASSERT_TRUE(framesUntil([] { return NetworkHelper::Instance().IsSendingRequestQueueState(); }));
    auto replaced = std::make_shared<PackedLocalOnlyData>();
    replaced->TheWebAPIRequestQueue = std::make_shared<PackedWebAPIRequestQueue>();
    replaced->TheWebAPIRequestQueue->TheQueue.emplace();
    auto other = std::make_shared<PackedWebAPIRequestQueueItem>();
    other->URL = "Other/path";
    other->Method = "POST";
    other->BodyJsonString = "{}";
    replaced->TheWebAPIRequestQueue->TheQueue->push_back(other);
    UserData::Instance().SetThePackedLocalOnlyData(replaced);
    ASSERT_TRUE(framesUntil([] { return !NetworkHelper::Instance().IsSendingRequestQueueState(); }));
    ASSERT_EQ(QueueSize(), 1u);
    EXPECT_EQ(UserData::Instance().ThePackedLocalOnlyData()->TheWebAPIRequestQueue->TheQueue->front(), other);
}

}  // namespace
}  // namespace Trelix6::test
