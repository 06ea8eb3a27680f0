#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/localization/FormatArg.h"

namespace Net::Orvane::Localization {

// Composite formatting of texts: "{0}", "{1}", ... take the arguments in order; "{{" and
// "}}" stand for braces. After a colon: "D2" (zero-padded whole number), "N0" / "N2"
// (thousands separated by "," with 0 or 2 decimals), or a picture such as "#,##0",
// "#,##0;''" or "0.00" (see CustomNumberFormat). A placeholder past the arguments, an
// unclosed brace, an unknown one-letter specifier or a text given to a number picture is a
// failure (nullopt).
//   Format("+{0:#,##0;''}", {std::int64_t{1500}})  -> "+1,500"
//   Format("{0:D02}:{1:D02}", {std::int64_t{5}, std::int64_t{9}})  -> "05:09"
class CompositeFormat {
public:
    static std::optional<std::string> Format(std::string_view format, std::span<const FormatArg> args);
    static std::optional<std::string> Format(std::string_view format, std::initializer_list<FormatArg> args) {
        return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
    }
    // As Format, with the empty text for a failure (what a label shows then).
    static std::string Text(std::string_view format, std::initializer_list<FormatArg> args) {
        return Format(format, args).value_or(std::string());
    }
};

}  // namespace Net::Orvane::Localization
