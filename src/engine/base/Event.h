#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

// A multicast event. Listeners run in the order added. invoke() walks a snapshot, so a
// listener may add or remove listeners while it runs: one added during an invoke runs
// from the next invoke on; one removed during an invoke that has not run yet is skipped
// (its owner may be gone).
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    EventToken add(Listener listener) {
        auto entry = std::make_shared<Entry>();
        entry->token = nextToken_++;
        entry->listener = std::move(listener);
        entries_.push_back(entry);
        return entry->token;
    }

    // False when the token is unknown or already removed.
    bool remove(EventToken token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->alive = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void clear() {
        for (auto& e : entries_) e->alive = false;
        entries_.clear();
    }

    void invoke(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->alive && e->listener) e->listener(args...);
    }

    void operator()(Args... args) const { invoke(std::forward<Args>(args)...); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        EventToken token = 0;
        Listener listener;
        bool alive = true;
    };

    std::vector<std::shared_ptr<Entry>> entries_;
    EventToken nextToken_ = 1;
};

}  // namespace engine
