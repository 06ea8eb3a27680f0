#pragma once

#include "engine/base/ClockSource.h"

namespace engine {

// The machine's local time (system clock shifted by the local zone of that moment).
class SystemClockSource final : public ClockSource {
public:
    std::int64_t nowTicks() const override;
};

}  // namespace engine
