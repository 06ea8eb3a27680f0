#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/localization/FormatArg.h"

namespace Net::Orvane::Localization {

// Picture formats of numbers, as the texts write them after the colon of a placeholder:
// "0" a digit always shown, "#" a digit shown when significant, "," between digits groups
// thousands, "." the decimal point, '...' and "..." literal text, \ escapes one character,
// anything else is copied. Up to three sections split by ";": for positive numbers (and
// zero), negative numbers (shown without their sign) and zero. An empty section falls back
// to the first. "#,##0;''" thus groups the digits of positive numbers and zero and shows
// nothing for negative ones.
class CustomNumberFormat {
public:
    // nullopt for text arguments, more than three sections or an unclosed quote.
    static std::optional<std::string> Apply(const FormatArg& arg, std::string_view picture);
};

}  // namespace Net::Orvane::Localization
