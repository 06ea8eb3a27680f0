#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/ports/AnalyticsParam.h"
#include "app/ports/IAnalyticsSink.h"

namespace Trelix6 {

// The one gate every analytics event passes. Until the dependency check reports
// "available" events are held, in order and at most kMaxHeld (later ones are dropped and
// counted); the held events are sent on the main thread, in order, at the first flush or
// log after readiness, always before any newer event.
class AnalyticsGate {
public:
    static constexpr std::size_t kMaxHeld = 500;
    static constexpr const char* kAvailable = "available";

    struct Event {
        std::string Name;
        AnalyticsParams Params;
    };

    void SetSink(std::shared_ptr<IAnalyticsSink> sink) { sink_ = std::move(sink); }

    // Main thread.
    void Log(std::string name, AnalyticsParams params);
    // Main thread, once per frame: sends the held events once analytics is ready.
    void Flush();

    // The dependency check's completion; any thread.
    void OnDependencyStatus(const std::string& status);
    bool IsReady() const;
    std::size_t HeldCount() const { return held_.size(); }
    std::size_t DroppedCount() const { return dropped_; }

private:
    void SendHeld();

    mutable std::mutex lock_;  // guards ready_ only
    bool ready_ = false;
    std::shared_ptr<IAnalyticsSink> sink_;
    std::vector<Event> held_;
    std::size_t dropped_ = 0;
};

}  // namespace Trelix6
