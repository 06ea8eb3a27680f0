#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "services/report/NetworkHelperContext.h"

namespace Trelix6 {
struct PackedWebAPIRequestQueueItem;
}

namespace Orvane {

// Sends the persisted web-request queue of the device-only record, head first, one request
// at a time, at most once per check period, while the network is reachable. An item leaves
// the queue once any reply arrived; a network failure keeps it for the next check.
class NetworkHelper : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "NetworkHelper";
    static constexpr const char* kApiPath = "/api3/";
    static constexpr const char* kErrorReply = "error";
    static constexpr const char* kJsonContentType = "application/json";

    // The API host's base address; empty means no server, so the game is offline.
    static std::string APIURI;

    static void Configure(NetworkHelperContext context);
    static NetworkHelper& Instance();
    static bool HasInstance();
    static void ResetForTests();

    void Init() {}

    // Appends one request to the queue and marks the device-only record dirty.
    static void RequestAddQueue(const std::string& url, const std::string& method, const std::string& bodyJsonString,
                                std::function<void(const std::string&)> onComplete);
    static bool IsInternetConnection();

    bool IsSendingRequestQueueState() const { return _isSendingRequestQueueState; }

    void onCreate() override;

private:
    using Item = Trelix6::PackedWebAPIRequestQueueItem;

    engine::Routine StartPump();
    engine::Routine Pump();
    void CheckQueue();
    engine::Routine RequestInternal(std::string address, std::string method, std::string body,
                                    std::function<void(const std::string&)> onDone);
    void CompleteQueued(const std::shared_ptr<Item>& sent, const std::string& text);

    bool _isSendingRequestQueueState = false;
};

}  // namespace Orvane
