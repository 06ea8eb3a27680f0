#pragma once

#include <cstdint>

namespace engine {

// Where the wall clock reads local time from, in 100-ns ticks since 0001-01-01 local time.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::int64_t nowTicks() const = 0;
};

}  // namespace engine
