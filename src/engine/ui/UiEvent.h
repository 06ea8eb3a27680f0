#pragma once

#include <functional>

#include "engine/base/Event.h"

namespace engine {

// A widget's listener list (a button's click, a toggle's or slider's value change).
// Screens wire their handlers with removeAllListeners() then addListener().
template <typename... Args>
class UiEvent {
public:
    EventToken addListener(std::function<void(Args...)> fn) { return event_.add(std::move(fn)); }
    bool removeListener(EventToken token) { return event_.remove(token); }
    void removeAllListeners() { event_.clear(); }
    std::size_t listenerCount() const { return event_.size(); }
    void invoke(Args... args) const { event_.invoke(args...); }

private:
    Event<Args...> event_;
};

}  // namespace engine
