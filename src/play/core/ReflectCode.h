#pragma once

#include <cstdint>

namespace Trelix6 {

// How a brick answers a ball's contact (the in-out code of OnBallContact); any other value
// reflects too.
enum class ReflectCode : std::int32_t {
    Pass = 0,
    Reflect = 1,
    Fan = 2,
    Warp = 3,
    Rotator = 4,
};

constexpr std::int32_t ToInt(ReflectCode code) { return static_cast<std::int32_t>(code); }

// The code a brick answered, read by the ball: a value outside the known codes reflects.
constexpr ReflectCode ToReflectCode(std::int32_t code) {
    return code >= ToInt(ReflectCode::Pass) && code <= ToInt(ReflectCode::Rotator) ? static_cast<ReflectCode>(code)
                                                                                   : ReflectCode::Reflect;
}

}  // namespace Trelix6
