/*
 * Runs the HTTP client against servers on the loopback interface and checks answers, saved files,
 * named failures, completion order and cancelling. A request goes out with send(), and its
 * completion runs inside a later poll(), on the thread that polls. In Settled mode a poll waits
 * for the requests sent before it, which makes the order predictable; in Async mode it returns at
 * once and has to be repeated. The fixture registers its routes before starting the server, and
 * each test makes its own client.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "engine/base/TempDir.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using Failure = HttpResponse::Failure;
using namespace std::chrono_literals;

namespace {

// Sends one request and polls (as frames would) until it ends.
HttpResponse Exchange(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> got;
    client.send(std::move(request), [&](const HttpResponse& r) { got = r; });
    // Bounds the wait to 2000 polls, about 10 s of sleeping, so a request that never completes
    // fails the test instead of hanging it.
    for (int frame = 0; !got && frame < 2000; ++frame) {
        client.poll();
        if (!got) std::this_thread::sleep_for(5ms);
    }
    // Without a completion the caller gets a made-up network failure, whose text shows up where
    // the test prints the error.
    return got.value_or(HttpResponse{Failure::Network, 0, "", "never ended"});
}

// Leaves the method at its default; the POST test sets it afterwards. The 5 s default time-out is
// well above the 400 ms of the slowest route.
HttpRequest Get(std::string url, std::chrono::milliseconds timeout = 5000ms) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeout = timeout;
    return r;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records what arrived, for the test to compare. The handler writes these members while
        // the request is being served, so read them only after the exchange has ended.
        server_.http().Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            lastMethod_ = req.method;
            lastContentType_ = req.get_header_value("Content-Type");
            lastCustom_ = req.get_header_value("X-Trelix");
            res.set_content("got:" + req.body, "text/plain");
        });
        server_.http().Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(3000, 'x'), "application/octet-stream");
        });
        server_.http().Get("/fail500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("<html>down</html>", "text/html");
        });
        server_.http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.http().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 100 ms time-out in the failure table, and long enough for a poll
            // that doesn't wait to return first.
            std::this_thread::sleep_for(400ms);
            res.set_content("late", "text/plain");
        });
        server_.http().Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // matches[0] is the whole path and matches[1] the digits, so /n/2 answers "2" and each
            // body tells which request it belongs to.
            res.set_content(req.matches[1].str(), "text/plain");
        });
        server_.start();
    }

    LoopbackServer server_;
    std::string lastMethod_, lastContentType_, lastCustom_;
};

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAndGetsTheAnswer) {
    HttpClient client(HttpClient::Mode::Settled);
    HttpRequest r = Get(server_.url("/echo"));
    r.method = HttpMethod::Post;
    r.body = R"({"a":1})";
    r.headers = {{"Content-Type", "application/json"}, {"X-Trelix", "yes"}};
    const HttpResponse got = Exchange(client, r);
    EXPECT_TRUE(got.success());
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, R"(got:{"a":1})");
    EXPECT_EQ(lastMethod_, "POST");
    EXPECT_EQ(lastContentType_, "application/json");
    EXPECT_EQ(lastCustom_, "yes");
}

TEST_F(HttpClientTest, GetIntoAFileRenamesOnlyAWholeAnswer) {
    TempDir dir;
    HttpClient client(HttpClient::Mode::Settled);
    HttpRequest r = Get(server_.url("/file"));
    // "sub" does not exist yet, so the client has to create the directory itself.
    r.saveTo = dir.path() / "sub" / "img";
    const HttpResponse got = Exchange(client, r);
    ASSERT_TRUE(got.success()) << got.error;
    // The body went to the file, so it is not kept in the response as well.
    EXPECT_TRUE(got.body.empty());
    EXPECT_EQ(TempDir::readFile(r.saveTo), std::string(3000, 'x'));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "sub" / "img.part"));

    // A 404, or a body over the cap, leaves neither the file nor its part.
    HttpRequest missing = Get(server_.url("/missing"));
    missing.saveTo = dir.path() / "gone";
    EXPECT_EQ(Exchange(client, missing).status, 404);
    HttpRequest big = Get(server_.url("/file"));
    big.saveTo = dir.path() / "big";
    // Below the 3000 bytes that /file sends, so the transfer goes over the cap.
    big.maxBytes = 1000;
    EXPECT_EQ(Exchange(client, big).failure, Failure::TooLarge);
    for (const char* name : {"gone", "gone.part", "big", "big.part"})
        EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
}

TEST_F(HttpClientTest, AnHttpErrorIsAnAnswerNotANetworkFailure) {
    HttpClient client(HttpClient::Mode::Settled);
    const HttpResponse got = Exchange(client, Get(server_.url("/fail500")));
    // The server did answer, so status and body are kept and failure stays clear; success() is
    // false because of the 500.
    EXPECT_FALSE(got.networkError());
    EXPECT_FALSE(got.success());
    EXPECT_EQ(got.status, 500);
    EXPECT_EQ(got.body, "<html>down</html>");
}

TEST_F(HttpClientTest, NetworkFailuresAreNamedAndCarryNoStatus) {
    // Takes the request and then resets the connection, so the client fails after connecting and
    // not while doing so.
    RawLoopbackServer resetter([](int s) {
        RawLoopbackServer::readHead(s);
        RawLoopbackServer::reset(s);
    });
    RawLoopbackServer truncator([](int s) {
        RawLoopbackServer::readHead(s);
        // Promises 100 bytes, sends 10 and closes. The client has seen a 200 by then, yet must
        // report a network failure with status 0 and no partial body.
        const std::string part = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b";
        ::send(s, part.data(), part.size(), MSG_NOSIGNAL);
        ::close(s);
    });
    struct Case {
        const char* name;
        std::string url;
        std::chrono::milliseconds timeout;
        Failure expected;
    };
    // The time-out case works because 100 ms is less than the 400 ms /slow takes. The last three
    // are turned down for their URL and need no server.
    const std::vector<Case> cases = {
        {"time-out", server_.url("/slow"), 100ms, Failure::TimedOut},
        {"refused", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/", 2000ms, Failure::Refused},
        {"reset", resetter.url("/"), 2000ms, Failure::Network},
        {"truncated", truncator.url("/"), 2000ms, Failure::Network},
        {"file scheme", "file:///etc/hostname", 2000ms, Failure::BadUrl},
        {"ftp scheme", "ftp://127.0.0.1/x", 2000ms, Failure::BadUrl},
        {"malformed", "http://", 2000ms, Failure::BadUrl},
    };
    HttpClient client(HttpClient::Mode::Settled);
    for (const Case& c : cases) {
        const HttpResponse got = Exchange(client, Get(c.url, c.timeout));
        EXPECT_EQ(got.failure, c.expected) << c.name << ": " << got.error;
        EXPECT_TRUE(got.networkError()) << c.name;
        EXPECT_EQ(got.status, 0) << c.name;
        EXPECT_TRUE(got.body.empty()) << c.name;
    }
}

TEST_F(HttpClientTest, SettledModeEndsEveryEarlierRequestInTheNextPollInSendOrder) {
    HttpClient client(HttpClient::Mode::Settled);
    std::vector<std::string> order;
    // Sent first and slowest to answer. It must still complete first, which shows that completions
    // follow the order of sending and not of arrival.
    client.send(Get(server_.url("/slow")), [&](const HttpResponse& r) { order.push_back(r.body); });
    // The completions run after the loop has ended, so i is captured by value.
    for (int i = 1; i <= 3; ++i)
        client.send(Get(server_.url("/n/" + std::to_string(i))), [&, i](const HttpResponse& r) {
            order.push_back(r.body);
            // Sent from a completion: waits for the next poll.
            if (i == 3) client.send(Get(server_.url("/n/9")), [&](const HttpResponse& r2) { order.push_back(r2.body); });
        });
    client.poll();
    EXPECT_EQ(order, (std::vector<std::string>{"late", "1", "2", "3"}));
    // The one left is /n/9, which the third completion sent during the poll.
    EXPECT_EQ(client.pendingCount(), 1u);
    client.poll();
    EXPECT_EQ(order.back(), "9");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, AsyncModeNeverWaitsInAPoll) {
    HttpClient client(HttpClient::Mode::Async);
    bool done = false;
    client.send(Get(server_.url("/slow")), [&](const HttpResponse& r) {
        done = true;
        EXPECT_EQ(r.body, "late");
    });
    // The server answers after 400 ms: a first poll that waited would have the answer.
    client.poll();
    EXPECT_FALSE(done);
    // Starts at 1 to count the poll above.
    int frames = 1;
    while (!done && frames < 2000) {
        std::this_thread::sleep_for(5ms);
        client.poll();
        ++frames;
    }
    EXPECT_TRUE(done);
    EXPECT_GT(frames, 1);
}

TEST_F(HttpClientTest, ACancelledRequestCallsNothing) {
    HttpClient client(HttpClient::Mode::Settled);
    int calls = 0;
    const auto id = client.send(Get(server_.url("/n/1")), [&](const HttpResponse&) { ++calls; });
    const auto second = client.send(Get(server_.url("/n/2")), [&](const HttpResponse&) { ++calls; });
    EXPECT_TRUE(client.cancel(id));
    // The first cancel already removed the request, so the id is no longer known.
    EXPECT_FALSE(client.cancel(id));
    // A completion may cancel another request that ended in the same poll.
    client.send(Get(server_.url("/n/3")), [&](const HttpResponse&) { ++calls; });
    client.poll();
    // The second and third requests; the first was cancelled before the poll.
    EXPECT_EQ(calls, 2);
    // A request that has completed can't be cancelled any more.
    EXPECT_FALSE(client.cancel(second));

    int after = 0;
    // Captured by reference because its value comes from the send() below. The completion reads it
    // during poll(), after it has been set.
    HttpClient::RequestId later = 0;
    client.send(Get(server_.url("/n/4")), [&](const HttpResponse&) {
        ++after;
        client.cancel(later);
    });
    later = client.send(Get(server_.url("/n/5")), [&](const HttpResponse&) { ++after; });
    client.poll();
    // Both requests end in the same poll, but the first completion cancels the second before its
    // turn, so that one is dropped.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientWithRequestsInFlightCallsNothing) {
    int calls = 0;
    {
        // Async matters here: a Settled poll would wait for /slow and run the completion. The
        // inner block destroys the client while the answer is still about 400 ms away, and calls
        // sits outside it so that it outlives the client.
        HttpClient client(HttpClient::Mode::Async);
        client.send(Get(server_.url("/slow")), [&](const HttpResponse&) { ++calls; });
        client.poll();
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
