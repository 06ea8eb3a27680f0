#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

// One HTTP exchange to make. Only http and https addresses are fetched.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    std::string body;  // sent with a POST
    // Total deadline, from the first connect to the last byte.
    std::chrono::milliseconds timeout{20000};
    // When set, the answer's body goes into this file instead of HttpResponse::body. It is
    // written under "<file>.part" and renamed only when a 2xx answer arrived whole, so the
    // file is never seen half-written.
    std::filesystem::path saveTo;
    // 0: no cap. A body over the cap ends the exchange as a network failure.
    std::size_t maxBytes = 0;
};

// How an exchange ended. A network failure (no whole HTTP answer arrived) is kept apart
// from an HTTP status: a 500 with a body is an answer, a reset connection is not.
struct HttpResponse {
    enum class Failure {
        None,       // an HTTP answer arrived whole; see status
        TimedOut,   // the total deadline passed
        Refused,    // nobody listens at the address, or the host is unknown
        Network,    // reset, truncated or otherwise broken transfer
        TooLarge,   // the body went over the request's cap
        File,       // the body could not be written to its file
        BadUrl,     // malformed address or a scheme other than http and https
    };

    Failure failure = Failure::None;
    long status = 0;    // the HTTP status, when failure is None
    std::string body;   // empty when saved to a file
    std::string error;  // what failed, for the log

    bool networkError() const { return failure != Failure::None; }
    bool success() const { return failure == Failure::None && status >= 200 && status < 300; }
};

const char* HttpFailureName(HttpResponse::Failure failure);

}  // namespace engine
