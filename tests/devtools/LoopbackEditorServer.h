/*
 * The server runs on its own thread and shares the prepared answer and the list of requests with
 * the test through one mutex. Answer() affects requests that arrive after it; a request already
 * waiting out its delay keeps the answer it took on arrival.
 */
#pragma once

// A stage-editor server on 127.0.0.1 for tests: it records every request and answers with the
// status, text and delay the test set.

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devtoolstest {

class LoopbackEditorServer {
public:
    struct Seen {
        std::string Method, Path, ContentType, Body;
    };

    LoopbackEditorServer() {
        server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::string text;
            int status = 200;
            std::chrono::milliseconds delay{0};
            {
                // The lock covers only the copying. Sleeping while holding it would block Answer()
                // and Requests() for the whole delay.
                std::lock_guard lock(mutex_);
                seen_.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body});
                text = reply_;
                status = status_;
                delay = delay_;
            }
            if (delay.count() > 0) std::this_thread::sleep_for(delay);
            res.status = status;
            res.set_content(text, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The port is bound before this thread starts, so URL() is valid, and the constructor
        // returns only once the server is running.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackEditorServer() {
        // Stopping makes the listening call return, which is what the join waits for.
        server_.stop();
        thread_.join();
    }

    std::string URL() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Answer(std::string text, int status = 200, std::chrono::milliseconds delay = {}) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(text);
        status_ = status;
        delay_ = delay;
    }
    // Returns a copy, so the test can look through it while more requests arrive.
    std::vector<Seen> Requests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::string reply_ = "{}";
    int status_ = 200;
    std::chrono::milliseconds delay_{0};
};

}  // namespace devtoolstest
