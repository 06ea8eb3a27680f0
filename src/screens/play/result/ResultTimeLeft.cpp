/*
 * Computes the countdown to the next local midnight in ticks and formats it for a label.
 */
#include "screens/play/result/ResultTimeLeft.h"

#include <array>

#include "engine/base/WallClock.h"
#include "framework/localization/CompositeFormat.h"

namespace Trelix6 {

std::int64_t ResultTimeLeft::SecondsToMidnight(std::int64_t nowTicks) {
    // Local ticks count calendar days, so tomorrow's midnight is one day after today's.
    const std::int64_t tomorrow = engine::WallClock::midnightOf(nowTicks) + engine::WallClock::kTicksPerDay;
    // Exactly at midnight this gives a whole day, shown as "24:00:00", not zero.
    return (tomorrow - nowTicks) / engine::WallClock::kTicksPerSecond;
}

std::string ResultTimeLeft::Text(std::int64_t s) {
    using Net::Orvane::Localization::FormatArg;
    // 7384 seconds give 2 hours, 123 - 120 = 3 minutes and 4 seconds: "02:03:04".
    const std::array<FormatArg, 3> args{FormatArg{s / 3600}, FormatArg{s / 60 - (s / 3600) * 60}, FormatArg{s % 60}};
    return Net::Orvane::Localization::CompositeFormat::Format("{0:D02}:{1:D02}:{2:D02}", args).value_or("");
}

}  // namespace Trelix6
