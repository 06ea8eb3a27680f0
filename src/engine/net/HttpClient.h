#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/net/HttpRequest.h"

namespace engine {

// The game's HTTP client: libcurl's multi interface, polled once per frame on the main
// thread. Completions run only inside poll(), in the order the requests were sent, and
// each request gets exactly one (unless cancelled, which calls nothing).
//
// Async (the window): poll() moves every transfer on without waiting and completes the ones
// that ended. Settled (headless runs): poll() waits until every request sent before it has
// ended, each bounded by its own deadline, so a scripted run gives the same frames on any
// machine. Requests sent from a completion wait for the next poll in both modes.
class HttpClient {
public:
    enum class Mode { Async, Settled };
    using Completion = std::function<void(const HttpResponse&)>;
    using RequestId = std::uint64_t;

    explicit HttpClient(Mode mode = Mode::Async);
    ~HttpClient();  // drops pending requests without calling them
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }

    RequestId send(HttpRequest request, Completion onDone);
    // Drops a pending request; its completion is never called. False when it is not pending.
    bool cancel(RequestId id);
    void poll();
    std::size_t pendingCount() const { return transfers_.size(); }

private:
    struct Transfer;

    void perform();
    void collectFinished();
    void waitForActivity();
    void finish(Transfer& t, int code);

    Mode mode_;
    void* multi_ = nullptr;
    RequestId nextId_ = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
