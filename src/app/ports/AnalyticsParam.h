#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Trelix6 {

// One named analytics parameter: a text, an integer or a real number.
struct AnalyticsParam {
    std::string Name;
    std::variant<std::string, std::int64_t, double> Value;

    bool operator==(const AnalyticsParam&) const = default;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

}  // namespace Trelix6
