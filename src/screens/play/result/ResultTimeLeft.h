#pragma once

#include <cstdint>
#include <string>

namespace Trelix6 {

// The time left until the daily rescue ladder renews, at the next local midnight.
class ResultTimeLeft {
public:
    // Whole seconds from `nowTicks` to the next local midnight (truncated).
    static std::int64_t SecondsToMidnight(std::int64_t nowTicks);
    // "HH:MM:SS" ("{0:D02}:{1:D02}:{2:D02}").
    static std::string Text(std::int64_t seconds);
    static std::string TextAt(std::int64_t nowTicks) { return Text(SecondsToMidnight(nowTicks)); }
};

}  // namespace Trelix6
