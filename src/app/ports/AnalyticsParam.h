#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Trelix6 {

// One named analytics parameter: a text or an integer.
struct AnalyticsParam {
    std::string Name;
    std::variant<std::string, std::int64_t> Value;

    bool operator==(const AnalyticsParam&) const = default;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

}  // namespace Trelix6
