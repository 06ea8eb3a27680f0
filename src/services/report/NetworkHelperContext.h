#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace engine {
class HttpClient;
}

namespace Orvane {

// What the request sender needs from the application: the HTTP client the frame polls,
// the API host (empty: offline) and its timings.
struct NetworkHelperContext {
    std::shared_ptr<engine::HttpClient> Http;
    std::string ApiUri;  // scheme and host, no trailing slash
    std::chrono::milliseconds RequestTimeout{20000};
    float CheckSeconds = 5.0f;  // real time between two checks of the queue
};

}  // namespace Orvane
