#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Net::Orvane::Localization {

// One argument of a composite format: a whole number, a real number or a text.
using FormatArg = std::variant<std::int64_t, double, std::string>;

}  // namespace Net::Orvane::Localization
