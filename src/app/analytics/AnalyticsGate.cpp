/*
 * Passes an event straight to the sink once analytics is ready and stores it until then. Only the
 * ready flag crosses threads; the held list, the drop count and the sink are used without the lock
 * and so belong to the main thread.
 */
#include "app/analytics/AnalyticsGate.h"

#include "engine/base/Log.h"

namespace Trelix6 {

bool AnalyticsGate::IsReady() const {
    std::lock_guard guard(lock_);
    return ready_;
}

void AnalyticsGate::OnDependencyStatus(const std::string& status) {
    // Any other status leaves the flag as it was, and a later "available" still opens the gate.
    if (status != kAvailable) {
        engine::Log::error("analytics: could not resolve all dependencies: " + status);
        return;
    }
    std::lock_guard guard(lock_);
    ready_ = true;
}

void AnalyticsGate::Log(std::string name, AnalyticsParams params) {
    if (!IsReady()) {
        if (held_.size() >= kMaxHeld) {
            // The first drop is logged, later ones are only counted.
            if (dropped_++ == 0)
                engine::Log::warning("analytics: more than " + std::to_string(kMaxHeld) +
                                     " events before analytics is ready; later ones are dropped");
            return;
        }
        held_.push_back({std::move(name), std::move(params)});
        return;
    }
    SendHeld();
    if (sink_) sink_->LogEvent(name, params);
}

void AnalyticsGate::Flush() {
    if (!held_.empty() && IsReady()) SendHeld();
}

void AnalyticsGate::SendHeld() {
    if (held_.empty()) return;
    std::vector<Event> pending;
    pending.swap(held_);
    if (!sink_) return;
    for (const Event& e : pending) sink_->LogEvent(e.Name, e.Params);
}

}  // namespace Trelix6
