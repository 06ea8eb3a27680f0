#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Trelix6 {

// The time left until the next local midnight, as the daily screens show it. The midnight
// is the start of the next calendar day of the wall clock (engine::WallClock, which tests
// and --now replace), never a fixed 24 hours after some earlier moment.
class MidnightCountdown {
public:
    static constexpr std::string_view kFormat = "{0:D02}:{1:D02}:{2:D02}";

    // Whole seconds from `nowTicks` to the next midnight, truncated (86400 at midnight itself).
    static std::int64_t SecondsLeft(std::int64_t nowTicks);
    // "HH:MM:SS" of SecondsLeft: 23:59:30 gives "00:00:30".
    static std::string Text(std::int64_t nowTicks);
    // Both read from the wall clock.
    static std::int64_t SecondsLeft();
    static std::string Text();
};

}  // namespace Trelix6
